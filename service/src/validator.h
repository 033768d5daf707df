#pragma once

#include "api_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads fields of a JSON request body and collects refusals per field, in the order they were
// checked, so the first field of the form is the first one in the answer.
class Validator
{
public:
    explicit Validator(const Json &body)
        : m_body(body)
    {}

    bool has(const std::string &key) const;
    // Null counts as given (used by PATCH to clear a value).
    bool isNull(const std::string &key) const;

    std::optional<std::string> text(const std::string &key, const std::string &missing);
    std::optional<int64_t> integer(const std::string &key, const std::string &missing);
    std::optional<bool> boolean(const std::string &key, const std::string &missing);
    std::optional<std::vector<int64_t>> integers(const std::string &key,
                                                 const std::string &missing);

    void fail(const std::string &key, const std::string &message);
    bool failed(const std::string &key) const;
    bool ok() const { return m_errors.empty(); }
    // Throws a 422 with every collected refusal.
    void check() const;

private:
    const Json *value(const std::string &key) const;

    const Json &m_body;
    Json m_errors = Json::object();
};

// Parses a request body that must be a JSON object, nested no deeper than kMaxJsonDepth.
constexpr size_t kMaxJsonDepth = 32;
Json parseJsonObject(const std::string &body);
// How deeply arrays and objects nest in JSON text (brackets inside strings do not count).
size_t jsonDepth(std::string_view text);
// A decimal number of 1 or more, digits only; nothing for anything else or what does not fit.
std::optional<int64_t> parsePositive(std::string_view text);
// Number of Unicode code points in valid UTF-8.
size_t textLength(const std::string &utf8);
std::string trimmed(const std::string &text);
// The first `maxCodePoints` code points of UTF-8 text, never cutting one in half.
std::string truncatedText(const std::string &utf8, size_t maxCodePoints);
bool hasControlChars(const std::string &text, bool allowNewlines);
bool looksLikeEmail(const std::string &email);
std::string lowerAscii(std::string text);
