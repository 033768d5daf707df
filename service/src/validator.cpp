/*
 * Reads typed fields out of a parsed request body and collects every refusal in one pass. Each
 * getter records a missing, null or wrong-type field under its key and returns nothing. A handler
 * can therefore read all its fields and then call check() once to throw a single 422 with every
 * message. The body is held by reference, so it must outlive the Validator. The free helpers check
 * raw bodies before parsing, and measure, trim, cut and classify text.
 */
#include "validator.h"

#include <algorithm>
#include <charconv>
#include <regex>

static const char *const kWrongType = "Неверный формат значения.";

const Json *Validator::value(const std::string &key) const
{
    // Returns a pointer into the held body, or null when the key is absent; has, isNull and the
    // getters all build on this.
    auto it = m_body.find(key);
    return it == m_body.end() ? nullptr : &*it;
}

bool Validator::has(const std::string &key) const
{
    const Json *v = value(key);
    return v && !v->is_null();
}

bool Validator::isNull(const std::string &key) const
{
    const Json *v = value(key);
    return v && v->is_null();
}

std::optional<std::string> Validator::text(const std::string &key, const std::string &missing)
{
    const Json *v = value(key);
    // An absent key and an explicit null both get the caller's `missing` message; a value of
    // another type gets the shared wrong-type message.
    if (!v || v->is_null()) {
        fail(key, missing);
        return std::nullopt;
    }
    if (!v->is_string()) {
        fail(key, kWrongType);
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<int64_t> Validator::integer(const std::string &key, const std::string &missing)
{
    const Json *v = value(key);
    if (!v || v->is_null()) {
        fail(key, missing);
        return std::nullopt;
    }
    if (v->is_number_integer())
        return v->get<int64_t>();
    if (v->is_number_unsigned()) {
        // Larger than any id we hand out; reported as not found by the caller.
        return INT64_MAX;
    }
    fail(key, kWrongType);
    return std::nullopt;
}

std::optional<bool> Validator::boolean(const std::string &key, const std::string &missing)
{
    const Json *v = value(key);
    if (!v || v->is_null()) {
        fail(key, missing);
        return std::nullopt;
    }
    if (!v->is_boolean()) {
        fail(key, kWrongType);
        return std::nullopt;
    }
    return v->get<bool>();
}

// Accepts only an array whose every element is an integer. One bad element fails the whole list
// with a single message, and an empty array gives an empty vector.
std::optional<std::vector<int64_t>> Validator::integers(const std::string &key,
                                                        const std::string &missing)
{
    const Json *v = value(key);
    if (!v || v->is_null()) {
        fail(key, missing);
        return std::nullopt;
    }
    if (!v->is_array()) {
        fail(key, kWrongType);
        return std::nullopt;
    }
    std::vector<int64_t> out;
    for (const Json &item : *v) {
        if (!item.is_number_integer()) {
            fail(key, kWrongType);
            return std::nullopt;
        }
        out.push_back(item.get<int64_t>());
    }
    return out;
}

void Validator::fail(const std::string &key, const std::string &message)
{
    // Several messages for the same key are appended in the order they were reported.
    if (!m_errors.contains(key))
        m_errors[key] = Json::array();
    m_errors[key].push_back(message);
}

bool Validator::failed(const std::string &key) const
{
    return m_errors.contains(key);
}

void Validator::check() const
{
    if (m_errors.empty())
        return;
    // The answer's top-level message is the first message of the first key in m_errors. The full
    // map goes along as the details.
    const std::string first = m_errors.begin().value().front().get<std::string>();
    throw ApiError(422, first, m_errors);
}

// Only counts brackets and does not validate. For `{"a":[1,"]"]}` the result is 2, because the
// bracket inside the string is skipped. A stray closer at depth 0 is ignored instead of going
// negative.
size_t jsonDepth(std::string_view text)
{
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth is raised on each opener, so `deepest` records the maximum reached, even if
            // the text never closes it.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

Json parseJsonObject(const std::string &body)
{
    // Deep nesting is refused before parsing: copying or printing such a value recurses once
    // per level and a small body would exhaust a worker's stack.
    if (jsonDepth(body) > kMaxJsonDepth)
        throw ApiError(400, "Слишком глубокая вложенность JSON.");
    // Parsing without exceptions marks bad text as discarded, so the 400 below replaces a parser
    // exception.
    Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded())
        throw ApiError(400, "Не удалось разобрать запрос: ожидается JSON.");
    if (!parsed.is_object())
        throw ApiError(400, "Тело запроса должно быть JSON-объектом.");
    return parsed;
}

// "42" gives 42. "0", "-5", "+5", "12a", "" and values past the int64 range all give nothing,
// because from_chars reports a leading '+' or an overflow through `ec`.
std::optional<int64_t> parsePositive(std::string_view text)
{
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The empty check comes first so that `front()` is never called on empty text.
    if (text.empty() || text.front() == '-' || ec != std::errc() || end != text.data() + text.size()
        || value <= 0)
        return std::nullopt;
    return value;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "Привет" is 12 bytes and
// counts as 6.
size_t textLength(const std::string &utf8)
{
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string trimmed(const std::string &text)
{
    // A text made only of these whitespace characters trims to an empty string.
    const char *space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Cuts just before the lead byte of code point number maxCodePoints + 1. "Привет" with 2 gives its
// first 4 bytes, "Пр". A limit of 0 gives an empty string, and text within the limit comes back
// whole.
std::string truncatedText(const std::string &utf8, size_t maxCodePoints)
{
    size_t seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == maxCodePoints)
            return utf8.substr(0, i);
    }
    return utf8;
}

// Flags C0 controls and DEL. Bytes 0x80 and above are never flagged, so multibyte UTF-8 passes.
// With allowNewlines set, only \n, \r and \t are let through.
bool hasControlChars(const std::string &text, bool allowNewlines)
{
    return std::any_of(text.begin(), text.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        if (allowNewlines && (c == '\n' || c == '\r' || c == '\t'))
            return false;
        return u < 0x20 || u == 0x7F;
    });
}

bool looksLikeEmail(const std::string &email)
{
    static const std::regex shape(R"(^[^\s@"(),:;<>\[\]\\]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$)");
    return email.size() <= 254 && std::regex_match(email, shape);
}

std::string lowerAscii(std::string text)
{
    // Only A–Z are changed, so non-ASCII letters such as Cyrillic keep their case.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return text;
}
