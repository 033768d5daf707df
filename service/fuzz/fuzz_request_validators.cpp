// The local service's readers of request input under a fuzzer. The first byte picks what reads
// the rest: a JSON body through every form's field checks, a request head through the gate, a
// path or query number with the text helpers, or uploaded bytes through the picture checks.
// Besides not crashing, each reader has to keep its promise about what it accepts. The quick
// writers of answers ride along with the text: they have to print what the slow ways print.
#include "api_error.h"
#include "clock.h"
#include "field_rules.h"
#include "json_out.h"
#include "media_store.h"
#include "reference_data.h"
#include "request_gate.h"
#include "validator.h"

#include <QDate>
#include <QRegularExpression>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

void require(bool promise)
{
    if (!promise)
        std::abort();
}

void answerOf(const ApiError &e)
{
    require(e.status() >= 400 && e.status() < 500);
    const Json body = e.body();
    require(body.contains("message") && !body["message"].get<std::string>().empty());
    (void)body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void jsonBody(const std::string &text)
{
    Json body;
    try {
        body = parseJsonObject(text);
    } catch (const ApiError &e) {
        answerOf(e);
        return;
    }
    require(body.is_object() && jsonDepth(text) <= kMaxJsonDepth);
    Validator v(body);
    if (const auto name = AccountRules::name(v, "name"))
        require(!name->empty() && textLength(*name) <= 50);
    if (const auto email = AccountRules::email(v, "email"))
        require(looksLikeEmail(*email) && lowerAscii(*email) == *email);
    if (const auto password = AccountRules::newPassword(v, "password", body))
        require(textLength(*password) >= 8 && textLength(*password) <= 128);
    for (const bool required : {true, false}) {
        if (const auto text = ChatRules::messageText(v, required ? "body" : "caption", required))
            require(textLength(*text) <= ChatRules::kMaxMessageLength
                    && !hasControlChars(*text, true) && (!required || !text->empty()));
    }
    for (const auto &[key, value] : body.items()) {
        if (const auto text = v.text(key, "-"))
            require(value.is_string());
        if (v.integer(key, "-"))
            require(value.is_number_integer());
        if (v.boolean(key, "-"))
            require(value.is_boolean());
        if (const auto ids = v.integers(key, "-"))
            require(value.is_array() && ids->size() == value.size());
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            if (Clock::isValidDate(s))
                (void)Clock::ageOn(s);
            (void)Reference::find(Reference::genders(), s);
            (void)Reference::findCity(s);
            (void)Reference::findGift(s);
        }
    }
    try {
        v.check();
        require(v.ok());
    } catch (const ApiError &e) {
        require(e.status() == 422 && !e.body()["errors"].empty());
        answerOf(e);
    }
}

// "METHOD path" and then "Name: value" lines.
void requestHead(const std::string &text)
{
    httplib::Request req;
    size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (first) {
            req.method = line.substr(0, line.find(' '));
            first = false;
        } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
            req.headers.emplace(line.substr(0, colon), trimmed(line.substr(colon + 1)));
        }
        start = end + 1;
    }
    try {
        const size_t limit = RequestGate::check(req, 8080);
        require(RequestGate::hostAllowed(req.get_header_value("Host"), 8080));
        const std::string length = req.get_header_value("Content-Length");
        const bool noBody = length.find_first_not_of('0') == std::string::npos;
        if (limit == 0) {
            require(!req.has_header("Transfer-Encoding") && noBody);
            return;
        }
        const std::string type = RequestGate::mediaType(req.get_header_value("Content-Type"));
        require(limit
                == (type == "application/json"      ? RequestGate::kMaxJsonBytes
                    : type == "multipart/form-data" ? RequestGate::kMaxMultipartBytes
                                                    : 0));
    } catch (const ApiError &e) {
        answerOf(e);
    }
}

void textHelpers(const std::string &text)
{
    if (const auto n = parsePositive(text)) {
        require(*n > 0 && !text.empty());
        for (const char c : text)
            require(c >= '0' && c <= '9');
    }
    const std::string cut = truncatedText(text, 10);
    require(text.compare(0, cut.size(), cut) == 0 && textLength(cut) <= 10);
    require(cut.size() == text.size()
            || (static_cast<unsigned char>(text[cut.size()]) & 0xC0) != 0x80);
    const std::string t = trimmed(text);
    require(t.size() <= text.size());
    require(textLength(text) <= text.size());
    (void)hasControlChars(text, true);
    if (text.size() <= 300)
        (void)looksLikeEmail(text);
    (void)jsonDepth(text);

    // Text in an answer: as the JSON library prints it, escapes and broken UTF-8 included.
    std::string printed;
    JsonOut::appendString(printed, text);
    require(printed == Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));

    // A birth date: read as Qt reads "yyyy-MM-dd".
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString qtText = QString::fromStdString(text);
    const QDate date
        = shape.match(qtText).hasMatch() ? QDate::fromString(qtText, Qt::ISODate) : QDate();
    int year = 0;
    int month = 0;
    int day = 0;
    const bool valid = Clock::parseDate(text, year, month, day);
    require(valid == date.isValid());
    require(!valid || (year == date.year() && month == date.month() && day == date.day()));

    // A time, from the first eight bytes: as the C library prints it.
    if (text.size() >= sizeof(int64_t)) {
        int64_t seconds = 0;
        std::memcpy(&seconds, text.data(), sizeof seconds);
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char expected[64];
        const size_t length = std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%SZ", &tm);
        require(Clock::iso(seconds) == std::string(expected, length));
    }
}

void picture(const std::string &bytes)
{
    const MediaStore::Decoded decoded = MediaStore::decode(bytes);
    if (!decoded.error.empty())
        return;
    const QImage &image = decoded.image;
    // At least 64 × 64 as uploaded; a very long strip may come out thinner once scaled down.
    require(!image.isNull() && image.width() >= 1 && image.height() >= 1);
    require(image.width() <= MediaStore::kStoredSide && image.height() <= MediaStore::kStoredSide);
    require(image.width() == MediaStore::kStoredSide || image.height() == MediaStore::kStoredSide
            || (image.width() >= 64 && image.height() >= 64));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The image decoders complain about every broken file; millions of lines help nobody.
    static const bool quiet = (qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &,
                                                         const QString &text) {
                                   if (type == QtCriticalMsg || type == QtFatalMsg)
                                       std::fprintf(stderr, "%s\n", qPrintable(text));
                               }),
                               true);
    (void)quiet;
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char *>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        jsonBody(input);
        break;
    case 1:
        requestHead(input);
        break;
    case 2:
        textHelpers(input);
        break;
    default:
        picture(input);
        break;
    }
    return 0;
}
