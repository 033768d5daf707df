// The desktop's news watcher against a service played by a peer on 127.0.0.1 whose answers change
// over time, with a notifier that records what would be shown, and the main window hidden,
// minimised or in front as the test decides.
#include "app/app_scope.h"
#include "app/velmora_app.h"
#include "core/desktop_push_backend.h"
#include "core/desktop_window.h"
#include "core/preferences.h"
#include "core/push.h"
#include "providers/async_value.h"
#include "providers/matchups_notifier.h"
#include "providers/news_watcher.h"
#include "providers/session_notifier.h"
#include "router/router.h"

#include "support/await.h"
#include "support/fake_notifier.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

const QByteArray meBody = R"({"data":{"id":1,"name":"Я","email":"me@b","profile":{"gender":"f",
    "birthdate":"2000-01-01","seeking":"m","relationship_goal":"g","is_onboarded":true}}})";

QByteArray person(int id, const char *name)
{
    return QStringLiteral(R"({"id":%1,"name":"%2","photos":[]})")
        .arg(id)
        .arg(QString::fromUtf8(name))
        .toUtf8();
}

// A message of matchup `matchup`; `extra` adds members (a photo, a gift).
QByteArray message(int id, int matchup, bool mine, const char *body, const char *extra = "")
{
    return QStringLiteral(R"({"id":%1,"matchup_id":%2,"sender_id":%3,"body":"%4","is_mine":%5,
        "created_at":"2024-05-01T10:%6:00Z"%7})")
        .arg(id)
        .arg(matchup)
        .arg(mine ? 1 : 50)
        .arg(QString::fromUtf8(body))
        .arg(mine ? "true" : "false")
        .arg(id % 60, 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(extra))
        .toUtf8();
}

const char photoMember[] = ",\"photo_url\":\"http://127.0.0.1/p.jpg\"";

QByteArray matchup(int id, const char *name, int unread, const QByteArray &last = {})
{
    return QStringLiteral(R"({"id":%1,"partner":%2,"unread_count":%3%4})")
        .arg(id)
        .arg(QString::fromUtf8(person(id + 100, name)))
        .arg(unread)
        .arg(last.isEmpty() ? QString() : QStringLiteral(",\"last_message\":") + last)
        .toUtf8();
}

QByteArray list(const QList<QByteArray> &items)
{
    QByteArray body = "{\"data\":[";
    for (int i = 0; i < items.size(); ++i)
        body += (i ? "," : "") + items[i];
    return body + "]}";
}

QByteArray likes(int total)
{
    return "{\"data\":[" + person(300, "Вера")
           + "],\"meta\":{\"total\":" + QByteArray::number(total) + "}}";
}

// A signed-in client whose window is in front, its watcher looking only when told to.
struct Fixture
{
    HttpPeer peer;
    FakeNotifier *notifier = new FakeNotifier;
    int raised = 0;
    QWindow window;
    std::unique_ptr<Push> push;
    std::unique_ptr<AppScope> scope;
    NewsWatcher *watcher = nullptr;

    explicit Fixture(std::unique_ptr<MemoryStore> store = std::make_unique<MemoryStore>())
    {
        peer.answer("GET", "/api/v1/auth/me", {200, meBody});
        serve({matchup(7, "Анна", 0, message(1, 7, true, "Привет"))}, 2);
        std::vector<std::unique_ptr<DesktopNotifier>> notifiers;
        notifiers.emplace_back(notifier);
        push = std::make_unique<Push>(
            std::make_unique<DesktopPushBackend>(std::move(notifiers), [this] { ++raised; }));
        awaitTask(push->init());
        keepToken(*store, QStringLiteral("t"), peer.baseUrl());
        AppScope::Overrides overrides;
        overrides.secureStore = std::move(store);
        overrides.apiBaseUrl = peer.baseUrl() + QStringLiteral("/api/v1");
        overrides.push = push.get();
        scope = std::make_unique<AppScope>(std::move(overrides));
        window.resize(400, 300);
        bringBack();
        watcher = scope->newsWatcher();
        // Looks only when the test asks, unless a test sets its own interval.
        watcher->setInterval(1h);
        watcher->setWindow(&window);
    }

    // Tagged by their bytes, as the service does: an unchanged answer asked for again is a 304.
    void serve(const QList<QByteArray> &matchups, int likesTotal)
    {
        const auto tagged = [](const QByteArray &body) {
            HttpPeer::Answer answer(200, body);
            answer.headers.insert("ETag", "W/\"" + QByteArray::number(qHash(body), 16) + '"');
            return answer;
        };
        peer.answer("GET", "/api/v1/matchups", tagged(list(matchups)));
        peer.answer("GET", "/api/v1/likes", tagged(likes(likesTotal)));
    }
    // Whether the last look asked for `path` with the tag of the answer before.
    bool askedWithTag(const char *path) const
    {
        const auto all = peer.requests();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->path == QStringLiteral("/api/v1") + QLatin1String(path))
                return it->hasHeader("If-None-Match");
        return false;
    }
    void fail()
    {
        peer.answer("GET", "/api/v1/matchups", {500, R"({"message":"Сервер недоступен"})"});
        peer.answer("GET", "/api/v1/likes", {503, "down", "text/plain"});
    }
    bool signedIn() const { return scope->sessionProvider()->me().has_value(); }
    void bringBack()
    {
        window.show();
        window.requestActivate();
        (void)QTest::qWaitFor([this] { return window.isActive(); }, 5000);
    }
    int requests(const char *path) const
    {
        int n = 0;
        for (const auto &request : peer.requests())
            n += request.path == QStringLiteral("/api/v1") + QLatin1String(path);
        return n;
    }
    // Hides the window and waits for the first look, which only records.
    bool hideAndSettle()
    {
        QSignalSpy looked(watcher, &NewsWatcher::checked);
        window.hide();
        return watcher->isWatching() && (looked.count() > 0 || looked.wait(5000));
    }
    QStringList shownSince(qsizetype from) const
    {
        QStringList lines;
        for (qsizetype i = from; i < notifier->shown.size(); ++i) {
            const auto &s = notifier->shown.at(i);
            lines << s.title + " | " + s.body + " | " + s.payload;
        }
        return lines;
    }
};

} // namespace

class TestNewsWatcher : public QObject
{
    Q_OBJECT
private slots:
    void init() { RetryPolicy::standard().maxRetries = 0; }
    void cleanup() { RetryPolicy::standard() = RetryPolicy(); }

    // New matchups, messages arriving, likes rising and a failure in between, each told once;
    // the messages of one conversation replace each other.
    void newsOverTime()
    {
        Fixture f;
        QTRY_VERIFY(f.signedIn());
        QVERIFY(f.hideAndSettle());
        // What was there before is not news.
        QVERIFY(f.notifier->shown.isEmpty());
        QCOMPARE(f.requests("/matchups"), 1);
        QCOMPARE(f.requests("/likes"), 1);

        const QByteArray anna = message(1, 7, true, "Привет");
        f.serve({matchup(9, "Борис", 0), matchup(7, "Анна", 0, anna)}, 2);
        awaitTask(f.watcher->check());
        QCOMPARE(f.shownSince(0),
                 QStringList{"Новая пара: Борис | Вы понравились друг другу | /chat/9"});

        f.serve({matchup(9, "Борис", 0),
                 matchup(7, "Анна", 1, message(2, 7, false, "Как дела?\\nЯ в кино"))},
                2);
        awaitTask(f.watcher->check());
        QCOMPARE(f.shownSince(1), QStringList{"Анна | Как дела? Я в кино | /chat/7"});

        // A failed look is silent and changes nothing.
        f.fail();
        awaitTask(f.watcher->check());
        QCOMPARE(f.notifier->shown.size(), 2);

        f.serve(
            {matchup(9, "Борис", 0), matchup(7, "Анна", 3, message(4, 7, false, "", photoMember))},
            5);
        awaitTask(f.watcher->check());
        QCOMPARE(f.shownSince(2), (QStringList{"Анна | 📷 Фото | /chat/7",
                                               "3 новые симпатии | Посмотрите, кто вас лайкнул | "
                                               "/likes"}));
        // Anna's second notification takes the place of her first; Boris has his own.
        QCOMPARE(f.notifier->shown.at(2).id, f.notifier->shown.at(1).id);
        QVERIFY(f.notifier->shown.at(0).id != f.notifier->shown.at(1).id);

        // Nothing new: nothing shown, and the unchanged answers were not sent again (304).
        // Likes keep counting until the window is back.
        awaitTask(f.watcher->check());
        QCOMPARE(f.notifier->shown.size(), 4);
        QVERIFY(f.askedWithTag("/matchups"));
        QVERIFY(f.askedWithTag("/likes"));
        f.serve(
            {matchup(9, "Борис", 1, message(5, 9, false, "", R"(,"gift":{"key":"rose","emoji":"🌹",
                             "name":"Роза"})")),
             matchup(7, "Анна", 0, message(4, 7, false, "", photoMember))},
            6);
        awaitTask(f.watcher->check());
        QCOMPARE(f.shownSince(4), (QStringList{"Борис | 🎁 Подарок | /chat/9",
                                               "4 новые симпатии | Посмотрите, кто вас лайкнул | "
                                               "/likes"}));
        QCOMPARE(f.notifier->shown.at(5).id, f.notifier->shown.at(3).id);
        // Anna read on her phone, then writes again: rising from 0 is news again.
        f.serve({matchup(9, "Борис", 1), matchup(7, "Анна", 1, message(6, 7, false, "Ау"))}, 6);
        awaitTask(f.watcher->check());
        QCOMPARE(f.shownSince(6), QStringList{"Анна | Ау | /chat/7"});
        // The token went only to the service.
        for (const auto &request : f.peer.requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer t"));
    }

    // Looks every interval while the window is hidden, minimised or behind another window, never
    // while it is in front.
    void watchesOnlyOutOfSight()
    {
        Fixture f;
        QTRY_VERIFY(f.signedIn());
        f.watcher->setInterval(100ms);
        QVERIFY(f.window.isActive());
        QTest::qWait(400);
        QCOMPARE(f.requests("/matchups"), 0);
        QVERIFY(!f.watcher->isWatching());

        f.window.hide();
        QTRY_VERIFY(f.requests("/matchups") >= 3);
        f.bringBack();
        QVERIFY(!f.watcher->isWatching());
        const int seen = f.requests("/matchups");
        QTest::qWait(400);
        QVERIFY(f.requests("/matchups") <= seen + 1); // one may have been on its way

        f.window.showMinimized();
        QTRY_VERIFY(f.watcher->isWatching());
        QTRY_VERIFY(f.requests("/matchups") >= seen + 3);

        // Shown, but behind another program's window: out of sight too.
        f.bringBack();
        QVERIFY(!f.watcher->isWatching());
        QWindow other;
        other.resize(200, 200);
        other.show();
        other.requestActivate();
        QTRY_VERIFY(!f.window.isActive());
        QVERIFY(f.window.isVisible());
        QVERIFY(f.watcher->isWatching());
    }

    // The switch: off stops at once, a look under way included, and is kept for the next run;
    // on again starts with a look that only records.
    void turningOffStopsAtOnce()
    {
        const QString key = QString::fromLatin1(Preferences::desktopNoticesKey);
        QHash<QString, QString> kept;
        {
            Fixture f;
            QTRY_VERIFY(f.signedIn());
            QVERIFY(f.watcher->isEnabled());
            QVERIFY(f.hideAndSettle());
            // News on its way while the user turns it off.
            f.peer.answer("GET", "/api/v1/matchups",
                          {200, list({matchup(9, "Борис", 0)}), "application/json", 300});
            f.watcher->check();
            QTest::qWait(50);
            f.watcher->setEnabled(false);
            QVERIFY(!f.watcher->isWatching());
            QTest::qWait(600);
            QVERIFY(f.notifier->shown.isEmpty());
            auto &store = static_cast<MemoryStore &>(f.scope->secureStore());
            QTRY_COMPARE(store.values.value(key), QStringLiteral("off"));
            kept = store.values;
        }
        auto store = std::make_unique<MemoryStore>();
        store->values = kept;
        Fixture f(std::move(store));
        QTRY_VERIFY(f.signedIn());
        QTRY_VERIFY(!f.watcher->isEnabled());
        f.window.hide();
        QTest::qWait(300);
        QVERIFY(!f.watcher->isWatching());
        QCOMPARE(f.requests("/matchups"), 0);

        f.serve({matchup(9, "Борис", 0), matchup(7, "Анна", 2, message(3, 7, false, "Эй"))}, 4);
        QSignalSpy looked(f.watcher, &NewsWatcher::checked);
        f.watcher->setEnabled(true);
        QVERIFY(f.watcher->isWatching());
        QVERIFY(looked.wait(5000));
        QVERIFY(f.notifier->shown.isEmpty());
        auto &stored = static_cast<MemoryStore &>(f.scope->secureStore());
        QTRY_COMPARE(stored.values.value(key), QStringLiteral("on"));
    }

    // Signing out stops the watching and takes that account's notifications away; the next
    // sign-in starts again, its first look only recording.
    void followsTheSession()
    {
        Fixture f;
        QTRY_VERIFY(f.signedIn());
        QVERIFY(f.hideAndSettle());
        f.serve({matchup(9, "Борис", 0)}, 2);
        awaitTask(f.watcher->check());
        QCOMPARE(f.notifier->shown.size(), 1);

        f.peer.answer("POST", "/api/v1/auth/logout", {200, "{}"});
        awaitTask(f.scope->sessionProvider()->logout());
        QVERIFY(!f.watcher->isWatching());
        QCOMPARE(f.notifier->closeAlls, 1);
        const int seen = f.requests("/matchups");

        f.serve({matchup(9, "Борис", 0), matchup(11, "Галя", 0)}, 9);
        f.peer.answer("POST", "/api/v1/auth/login",
                      {200, R"({"token":"t2","user":{"id":2,"name":"Ты","email":"you@b",
                          "profile":{"gender":"m","birthdate":"2000-01-01","seeking":"f",
                          "relationship_goal":"g","is_onboarded":true}}})"});
        QSignalSpy looked(f.watcher, &NewsWatcher::checked);
        awaitTask(f.scope->sessionProvider()->login(QStringLiteral("you@b"), QStringLiteral("pw")));
        QVERIFY(f.watcher->isWatching());
        QVERIFY(looked.count() > 0 || looked.wait(5000));
        QCOMPARE(f.requests("/matchups"), seen + 1);
        QCOMPARE(f.notifier->shown.size(), 1);
    }

    // What the watcher finds out of date is marked stale, and fetched when the window is back.
    void staleHoldersFetchedWhenBack()
    {
        Fixture f;
        QTRY_VERIFY(f.signedIn());
        AsyncHolder *likesHolder = f.scope->likesProvider();
        AsyncHolder *matchupsHolder = f.scope->matchupsProvider()->stateHolder();
        QTRY_VERIFY(likesHolder->hasValue() && matchupsHolder->hasValue());
        QVERIFY(f.hideAndSettle());
        QVERIFY(!likesHolder->isStale() && !matchupsHolder->isStale());

        f.serve({matchup(9, "Борис", 0), matchup(7, "Анна", 0, message(1, 7, true, "Привет"))}, 3);
        awaitTask(f.watcher->check());
        QVERIFY(likesHolder->isStale() && matchupsHolder->isStale());
        // Nothing fetched for them while the window is away.
        QTest::qWait(200);
        QCOMPARE(f.scope->likesProvider()->value()->total, 2);

        f.bringBack();
        QTRY_COMPARE(f.scope->likesProvider()->value()->total, 3);
        QTRY_COMPARE(f.scope->matchupsProvider()->state().value()->size(), 2);
        QVERIFY(!likesHolder->isStale() && !matchupsHolder->isStale());
    }

    // A click on a notification brings the hidden window to the front, then opens the
    // conversation through the facade's route handling.
    void clickOpensTheConversation()
    {
        HttpPeer peer;
        peer.answer("GET", "/api/v1/auth/me", {200, meBody});
        peer.answer("GET", "/api/v1/matchups", {200, list({matchup(7, "Анна", 0)})});
        peer.answer("GET", "/api/v1/likes", {200, likes(0)});
        DesktopWindowService desktop(std::make_unique<MemoryStore>(),
                                     QStringLiteral("velmora_news_click_test"));
        std::vector<std::unique_ptr<DesktopNotifier>> notifiers;
        auto *notifier = new FakeNotifier;
        notifiers.emplace_back(notifier);
        Push push{std::make_unique<DesktopPushBackend>(std::move(notifiers),
                                                       [&desktop] { desktop.bringToFront(); })};
        awaitTask(push.init());
        auto store = std::make_unique<MemoryStore>();
        keepToken(*store, QStringLiteral("t"), peer.baseUrl());
        AppScope::Overrides overrides;
        overrides.secureStore = std::move(store);
        overrides.apiBaseUrl = peer.baseUrl() + QStringLiteral("/api/v1");
        overrides.push = &push;
        AppScope scope(std::move(overrides));
        Router *router = scope.routerProvider();
        VelmoraApp root(*scope.sessionProvider(), push, *router);
        QTRY_VERIFY(scope.sessionProvider()->me().has_value());

        QWindow window;
        awaitTask(desktop.attachWindow(&window));
        window.hide();
        QStringList order;
        connect(&window, &QWindow::visibleChanged, this, [&] {
            if (window.isVisible())
                order << "shown";
        });
        connect(router, &Router::navigated, this, [&] { order << router->location(); });
        notifier->click(QStringLiteral("/chat/7"));
        QTRY_COMPARE(router->location(), QStringLiteral("/chat/7"));
        QVERIFY(window.isVisible());
        QCOMPARE(order.value(0), QStringLiteral("shown"));
        QVERIFY(order.contains(QStringLiteral("/chat/7")));
    }
};

VELMORA_TEST_MAIN(TestNewsWatcher)
#include "tst_news_watcher.moc"
