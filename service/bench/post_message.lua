-- wrk script: sends a short text message with every request.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"body":"Привет! Как дела?"}'
