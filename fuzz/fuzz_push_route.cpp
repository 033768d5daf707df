// Push messages under a fuzzer. The first byte says whether the data keys come as a JSON object
// (typed values) or as "key=value" lines (texts, as push services deliver them), and whether
// the message carries a notification; lines without "=" are its title and body. The route of
// any message is one of the three a notification may open: a conversation is opened only for
// a matchup id that is a decimal number, and the router opens that route for a signed-in user.
#include "fuzz_support.h"

#include "core/push.h"
#include "router/route.h"
#include "router/router.h"

#include <QJsonObject>
#include <QList>

namespace {

PushMessage messageFrom(const uint8_t *data, size_t size)
{
    PushMessage message;
    message.hasNotification = data[0] & 1;
    const QByteArray rest = fuzz::bytes(data + 1, size - 1);
    if (data[0] & 2) {
        message.data = QJsonDocument::fromJson(rest).object().toVariantMap();
        return message;
    }
    QStringList texts;
    for (const QByteArray &line : rest.split('\n')) {
        const QString text = QString::fromUtf8(line);
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals >= 0)
            message.data.insert(text.left(equals), text.mid(equals + 1));
        else
            texts.append(text);
    }
    message.title = texts.value(0);
    message.body = texts.value(1);
    return message;
}

bool isDecimalId(const QString &text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

SessionState member()
{
    Me me;
    me.id = 1;
    me.profile.isOnboarded = true;
    return SessionState{SessionState::Authenticated, me, QString()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quietQt();
    if (size == 0)
        return 0;
    const PushMessage message = messageFrom(data, size);
    const QString path = Push::route(message);
    const Route route = Route::parse(path);

    const QString matchup = message.data.value(QStringLiteral("matchup_id")).toString();
    if (!matchup.isEmpty()) {
        FUZZ_REQUIRE(path == QStringLiteral("/chat/") + matchup);
        // The conversation named, or a page saying it is not there; never another screen.
        FUZZ_REQUIRE(route.name() == QLatin1String(isDecimalId(matchup) ? "chat" : "notFound"));
        if (isDecimalId(matchup))
            FUZZ_REQUIRE(route.id == matchup.toLongLong());
    } else {
        FUZZ_REQUIRE(route.name() == QLatin1String("likes")
                     || route.name() == QLatin1String("matchups"));
    }

    static const SessionState session = member();
    Router router([] { return session; });
    router.open(path);
    FUZZ_REQUIRE(router.location() == path);
    return 0;
}
