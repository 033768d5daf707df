#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

using Json = nlohmann::ordered_json;

// A refusal that reaches the client as a JSON body: `message`, optionally `errors`
// (field -> list of messages, in the order of the form) and `code`.
class ApiError : public std::runtime_error
{
public:
    ApiError(int status, std::string message, Json errors = Json(), std::string code = {})
        : std::runtime_error(message)
        , m_status(status)
        , m_message(std::move(message))
        , m_errors(std::move(errors))
        , m_code(std::move(code))
    {}

    static ApiError notFound() { return ApiError(404, "Не найдено."); }
    static ApiError unauthenticated() { return ApiError(401, "Нужно войти заново."); }
    static ApiError banned()
    {
        return ApiError(403, "Аккаунт заблокирован за нарушение правил.", Json(), "account_banned");
    }
    // Too busy for the request now: the client may try again after `retryAfter` seconds.
    static ApiError busy(std::string message, int retryAfter)
    {
        ApiError e(503, std::move(message));
        e.m_retryAfter = retryAfter;
        return e;
    }
    // A single-field refusal.
    static ApiError field(const std::string &key, const std::string &message)
    {
        Json errors = Json::object();
        errors[key] = Json::array({message});
        return ApiError(422, message, std::move(errors));
    }

    int status() const { return m_status; }
    // Seconds for a Retry-After header; 0 for none.
    int retryAfter() const { return m_retryAfter; }
    Json body() const
    {
        Json body = Json::object();
        body["message"] = m_message;
        if (m_errors.is_object() && !m_errors.empty())
            body["errors"] = m_errors;
        if (!m_code.empty())
            body["code"] = m_code;
        return body;
    }

private:
    int m_status;
    std::string m_message;
    Json m_errors;
    std::string m_code;
    int m_retryAfter = 0;
};
