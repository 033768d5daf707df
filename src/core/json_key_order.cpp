/*
 * Scans a JSON text for structure only, to list the keys of one member object of the top-level
 * object in document order. The Scanner walks the top-level members and skips their values. When
 * the named member holds an object, it records that object's own keys and passes nested objects
 * over. Strings are decoded by wrapping the literal in brackets and parsing it with QJsonDocument.
 * Any syntax error calls fail(), which moves the position to the end, so every later consume or
 * peek fails and the whole call returns an empty list.
 */
#include "json_key_order.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// A small scanner over a JSON text that only tracks structure; strings are decoded through
// QJsonDocument so escapes come out exactly as Qt reads them.
class Scanner
{
public:
    explicit Scanner(const QByteArray &text)
        : m_text(text)
    {}

    bool ok() const { return m_ok; }

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos);
            // Only the four JSON whitespace bytes are skipped.
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_pos;
        }
    }

    bool consume(char c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    char peek()
    {
        skipSpace();
        return m_pos < m_text.size() ? m_text.at(m_pos) : '\0';
    }

    QString string()
    {
        skipSpace();
        if (peek() != '"')
            return fail();
        // The literal keeps its quotes, because start points at the opening quote.
        const qsizetype start = m_pos++;
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos++);
            // A backslash skips the next byte, so an escaped quote does not end the string.
            if (c == '\\')
                ++m_pos;
            else if (c == '"') {
                // Example: the literal "a\"b" is parsed as ["a\"b"] and yields a"b.
                const QByteArray literal = '[' + m_text.mid(start, m_pos - start) + ']';
                const QJsonDocument doc = QJsonDocument::fromJson(literal);
                return doc.isArray() ? doc.array().at(0).toString() : fail();
            }
        }
        return fail();
    }

    // Skips one value; with `keys` set and the value an object, collects its keys in order.
    void value(QStringList *keys = nullptr, int depth = 0)
    {
        // The depth limit bounds the recursion on deeply nested input.
        if (depth > 512) {
            fail();
            return;
        }
        const char c = peek();
        if (c == '{') {
            ++m_pos;
            if (consume('}'))
                return;
            do {
                const QString key = string();
                if (!m_ok || !consume(':')) {
                    fail();
                    return;
                }
                // Keys are collected at this level only; nested values are skipped with no list.
                if (keys)
                    keys->append(key);
                value(nullptr, depth + 1);
            } while (m_ok && consume(','));
            if (!consume('}'))
                fail();
        } else if (c == '[') {
            ++m_pos;
            if (consume(']'))
                return;
            do
                value(nullptr, depth + 1);
            while (m_ok && consume(','));
            if (!consume(']'))
                fail();
        } else if (c == '"') {
            string();
        } else {
            // number, true, false, null
            const qsizetype start = m_pos;
            // A number or literal is taken as any run of bytes up to a comma, a closing bracket or
            // whitespace; only an empty run fails.
            while (m_pos < m_text.size()
                   && !QByteArrayView(",]} \t\r\n").contains(m_text.at(m_pos)))
                ++m_pos;
            if (m_pos == start)
                fail();
        }
    }

    QString fail()
    {
        m_ok = false;
        // Jumping to the end makes peek() return '\0' and consume() return false from then on.
        m_pos = m_text.size();
        return QString();
    }

private:
    // A reference to the caller's bytes, so the scanner must not outlive `json`.
    const QByteArray &m_text;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace

QStringList jsonMemberKeysInOrder(const QByteArray &json, const QString &member)
{
    Scanner scan(json);
    // An empty top-level object yields an empty list.
    if (!scan.consume('{') || scan.consume('}'))
        return {};
    QStringList found;
    do {
        const QString key = scan.string();
        if (!scan.ok() || !scan.consume(':'))
            return {};
        // Example: {"errors":{"b":[],"a":[]}} with member "errors" gives ["b","a"]. A member that
        // is not an object is skipped, and `found` stays empty.
        if (key == member && scan.peek() == '{') {
            QStringList keys;
            scan.value(&keys);
            if (scan.ok())
                found = keys; // a later duplicate member wins, as it does for QJsonDocument
        } else {
            scan.value();
        }
    } while (scan.ok() && scan.consume(','));
    // A syntax error after the member was found still voids the result.
    return scan.ok() ? found : QStringList();
}
