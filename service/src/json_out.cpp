#include "json_out.h"

#include <charconv>
#include <cstring>

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// True when one of the eight bytes of `v` needs a closer look: not ASCII, a control character,
// a quote or a backslash.
bool special(uint64_t v)
{
    const auto hasZero = [](uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
    const bool control = ((v - kOnes * 0x20) & ~v & kHighs) != 0;
    return (v & kHighs) != 0 || control || hasZero(v ^ (kOnes * '"'))
           || hasZero(v ^ (kOnes * '\\'));
}

// True when `value` prints as itself between quotes: valid UTF-8 (no overlong forms, surrogates
// or code points past U+10FFFF) without quotes, backslashes or control characters.
bool printsVerbatim(std::string_view value)
{
    const auto *p = reinterpret_cast<const unsigned char *>(value.data());
    const auto *end = p + value.size();
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            // Plain ASCII eight bytes at a time.
            while (end - p >= 8) {
                uint64_t v;
                std::memcpy(&v, p, sizeof v);
                if (special(v))
                    break;
                p += 8;
            }
            if (p == end)
                break;
            c = *p;
            if (c < 0x80) {
                if (c < 0x20 || c == '"' || c == '\\')
                    return false;
                ++p;
                continue;
            }
        }
        const auto left = end - p;
        if (c >= 0xC2 && c <= 0xDF) {
            if (left < 2 || !continuation(p[1]))
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
            if (left < 3 || !continuation(p[1]) || !continuation(p[2]) || (c == 0xE0 && p[1] < 0xA0)
                || (c == 0xED && p[1] > 0x9F))
                return false;
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // No overlong forms (F0 80..8F) and nothing past U+10FFFF (F4 90..BF).
            if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])
                || (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::string dumpJson(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool JsonOut::isPlainName(std::string_view name)
{
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
              || c == '_'))
            return false;
    }
    return true;
}

void JsonOut::appendString(std::string &out, std::string_view value)
{
    if (printsVerbatim(value)) {
        const size_t at = out.size();
        out.resize(at + value.size() + 2);
        char *to = out.data() + at;
        to[0] = '"';
        std::memcpy(to + 1, value.data(), value.size());
        to[value.size() + 1] = '"';
        return;
    }
    // Escapes and broken UTF-8 are rare: the library prints them.
    out += dumpJson(Json(std::string(value)));
}

void JsonOut::put(std::string_view text)
{
    if (m_comma) {
        const size_t at = m_out.size();
        m_out.resize(at + text.size() + 1);
        m_out[at] = ',';
        std::memcpy(m_out.data() + at + 1, text.data(), text.size());
    } else {
        m_out.append(text);
    }
    m_comma = true;
}

JsonOut &JsonOut::beginObject()
{
    put("{");
    m_comma = false;
    return *this;
}

JsonOut &JsonOut::endObject()
{
    m_out += '}';
    m_comma = true;
    return *this;
}

JsonOut &JsonOut::beginArray()
{
    put("[");
    m_comma = false;
    return *this;
}

JsonOut &JsonOut::endArray()
{
    m_out += ']';
    m_comma = true;
    return *this;
}

JsonOut &JsonOut::key(std::string_view name)
{
    separate();
    appendString(m_out, name);
    m_out += ':';
    m_comma = false;
    return *this;
}

JsonOut &JsonOut::text(std::string_view value)
{
    separate();
    appendString(m_out, value);
    return *this;
}

JsonOut &JsonOut::number(int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    put(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
    return *this;
}

JsonOut &JsonOut::boolean(bool value)
{
    put(value ? std::string_view("true") : std::string_view("false"));
    return *this;
}

JsonOut &JsonOut::null()
{
    put("null");
    return *this;
}
