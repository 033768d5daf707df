#pragma once

#include "api_error.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Writes JSON text straight into a string, for the answers that are large and frequent (the deck,
// a page of messages): no tree of values is built. What it prints is exactly what Json::dump
// prints for the same values with the settings of every answer (compact, UTF-8 kept as it is,
// invalid UTF-8 replaced). The caller writes keys and values in order; commas come by themselves.
class JsonOut
{
public:
    explicit JsonOut(std::string &out)
        : m_out(out)
    {}

    JsonOut &beginObject();
    JsonOut &endObject();
    JsonOut &beginArray();
    JsonOut &endArray();
    // The key of the next member of the open object.
    JsonOut &key(std::string_view name);
    // The same for a name written in the source, of letters, digits and underscores only.
    template<size_t N>
    JsonOut &key(const char (&name)[N])
    {
        assert(isPlainName(std::string_view(name, N - 1)));
        // ,"name": in one go
        char buffer[N + 3];
        buffer[0] = ',';
        buffer[1] = '"';
        for (size_t i = 0; i + 1 < N; ++i)
            buffer[i + 2] = name[i];
        buffer[N + 1] = '"';
        buffer[N + 2] = ':';
        const size_t skip = m_comma ? 0 : 1;
        m_out.append(buffer + skip, N + 3 - skip);
        m_comma = false;
        return *this;
    }

    JsonOut &text(std::string_view value);
    JsonOut &number(int64_t value);
    JsonOut &boolean(bool value);
    JsonOut &null();
    // The text to append one whole value to, printed by the caller as this class would.
    std::string &rawValue()
    {
        separate();
        return m_out;
    }

    JsonOut &optText(const std::optional<std::string> &value)
    {
        return value ? text(*value) : null();
    }
    JsonOut &optNumber(const std::optional<int64_t> &value)
    {
        return value ? number(*value) : null();
    }

    // The string as a quoted JSON string, as Json::dump prints it.
    static void appendString(std::string &out, std::string_view value);

private:
    static bool isPlainName(std::string_view name);
    // A value that needs no escaping, after a comma where one is due.
    void put(std::string_view text);
    void separate()
    {
        if (m_comma)
            m_out += ',';
        m_comma = true;
    }

    std::string &m_out;
    bool m_comma = false; // a value was written at this level: the next one needs a comma
};

// Compact JSON of a value, as every answer of the service prints it.
std::string dumpJson(const Json &value);
