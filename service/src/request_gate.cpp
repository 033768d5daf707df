/*
 * Vets a request's head before its body is read. The Host must name this machine's loopback with
 * the service port. Then the declared length is parsed strictly, and the method and headers decide
 * whether a body can exist. A body that does exist must be uncompressed and either JSON or
 * multipart. The returned cap lets the reader stop bodies whose size was not declared.
 */
#include "request_gate.h"

#include "api_error.h"
#include "validator.h"

#include <charconv>

namespace RequestGate {

std::string mediaType(const std::string &contentType)
{
    // When there is no ';', find gives npos and substr keeps the whole value; for example
    // "Application/JSON; charset=utf-8" becomes "application/json".
    return lowerAscii(trimmed(contentType.substr(0, contentType.find(';'))));
}

bool hostAllowed(const std::string &host, int port)
{
    const std::string value = lowerAscii(host);
    const std::string suffix = ":" + std::to_string(port);
    // With port 8080, "localhost:8080" passes and bare "localhost" fails. A bare name is accepted
    // only on port 80, where a client may leave the port out.
    for (const char *name : {"127.0.0.1", "localhost"}) {
        if (value == name + suffix || (port == 80 && value == name))
            return true;
    }
    return false;
}

size_t check(const httplib::Request &req, int port)
{
    if (!hostAllowed(req.get_header_value("Host"), port))
        throw ApiError(421, "Запрос адресован другому серверу.");

    const bool chunked = req.has_header("Transfer-Encoding");
    const bool sized = req.has_header("Content-Length");
    size_t length = 0;
    if (sized) {
        const std::string text = req.get_header_value("Content-Length");
        // from_chars accepts only digits here: a sign, a space or trailing text such as "12a"
        // leaves end short of the text's end, and an overflowing value sets ec. Both lead to 400.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (ec != std::errc() || end != text.data() + text.size())
            throw ApiError(400, "Некорректный запрос.");
    }
    // The HTTP layer reads a typed body of these methods without a length until the peer
    // closes its side; any other request without a length has no body.
    const bool untilClosed
        = !chunked && !sized && req.has_header("Content-Type")
          && (req.method == "POST" || req.method == "PUT" || req.method == "PATCH");
    // A declared length of 0 returns before the type checks, so an empty POST with any
    // Content-Type, or none, gets through.
    if (length == 0 && !chunked && !untilClosed)
        return 0;

    const std::string encoding = lowerAscii(trimmed(req.get_header_value("Content-Encoding")));
    if (!encoding.empty() && encoding != "identity")
        throw ApiError(415, "Сжатое тело запроса не принимается.");
    const std::string type = mediaType(req.get_header_value("Content-Type"));
    size_t limit = 0;
    if (type == "application/json")
        limit = kMaxJsonBytes;
    else if (type == "multipart/form-data")
        limit = kMaxMultipartBytes;
    else
        throw ApiError(415, "Тело запроса должно быть в формате JSON или multipart/form-data.");
    // Only a declared length can be checked here; a chunked or undeclared body has length 0 at
    // this point and is held to the returned limit while it is read.
    if (length > limit)
        throw ApiError(413, "Запрос слишком большой.");
    return limit;
}

} // namespace RequestGate
