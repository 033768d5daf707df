// The deck a newcomer meets on the demo account: who is in it, the photos, the first matches,
// and how the filters, search settings, rewind, reset and boost change it. Every case starts a
// freshly seeded service.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <set>

using namespace Fixture;

namespace {

// Every card the deck holds under `query`, page after page: each page is passed on and the
// passes are forgotten with a reset at the end, so the account is left as it was.
std::vector<Json> wholeDeck(Api &api, const std::string &token, const std::string &query = {})
{
    // Reads at most 10 pages; a failed or empty page ends the walk early. Passing each card is
    // what makes the next /discover call return the following cards.
    std::vector<Json> cards;
    for (int page = 0; page < 10; ++page) {
        const Reply r = api.get("/discover" + query, token);
        if (r.status != 200 || r.body["data"].empty())
            break;
        for (const Json &card : r.body["data"]) {
            cards.push_back(card);
            api.send("POST", "/swipes", {{"target_user_id", card["id"]}, {"action", "pass"}},
                     token);
        }
    }
    // The reset makes the passed cards come back, so the next wholeDeck call or a later check
    // starts from the full deck again.
    api.send("POST", "/discover/reset", nullptr, token);
    return cards;
}

// Keeps deck order, which the checks of order after a reset depend on.
std::vector<int64_t> idsOf(const std::vector<Json> &cards)
{
    std::vector<int64_t> ids;
    for (const Json &card : cards)
        ids.push_back(card["id"].get<int64_t>());
    return ids;
}

// A set of interest ids, used to test two people for overlapping interests.
std::set<int64_t> interestIds(const Json &list)
{
    std::set<int64_t> ids;
    for (const Json &interest : list)
        ids.insert(interest["id"].get<int64_t>());
    return ids;
}

// A photo shrunk to a few hundred pixels: enough to tell two pictures apart.
QImage thumbnail(Api &api, const std::string &url)
{
    // Returns a null QImage when the fetch fails, the type is not JPEG or the data does not
    // decode; callers test isNull().
    const Reply file = api.fetch(url);
    QImage image;
    if (file.status != 200 || file.contentType != "image/jpeg"
        || !image.loadFromData(QByteArray::fromStdString(file.raw)))
        return {};
    // Every thumbnail is 24×32 RGB32 whatever its source shape, so difference() can compare two of
    // them pixel by pixel.
    return image.scaled(24, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Mean difference of the colour channels, 0 (same picture) to 255.
double difference(const QImage &a, const QImage &b)
{
    // Expects both images to be the same size, as thumbnail() makes them. Example: a 1×1 pair that
    // differs by 30 in red only gives 30 / 3 = 10.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

class TestServiceDemoDeck : public QObject
{
    Q_OBJECT

    Api &api() { return *m_api; }

private slots:
    // Runs before each case and replaces the previous process with a freshly seeded one, so swipes
    // and settings from an earlier case never carry over.
    void init()
    {
        m_service = std::make_unique<ServiceProcess>();
        QVERIFY2(m_service->start({"--seed"}), qPrintable(m_service->output()));
        m_api = std::make_unique<Api>(m_service->port());
        const Reply login = api().send(
            "POST", "/auth/login", {{"email", "demo@velmora.local"}, {"password", "velmora-demo"}});
        QCOMPARE(login.status, 200);
        m_demo = login.body["token"];
    }

    void demoDeckIsFullOfDistinctPeople()
    {
        const std::vector<Json> deck = wholeDeck(api(), m_demo);
        const std::vector<int64_t> ids = idsOf(deck);
        // The deck must hold at least 40 cards with no id repeated.
        QVERIFY2(deck.size() >= 40, qPrintable(QString::number(deck.size())));
        QCOMPARE(std::set<int64_t>(ids.begin(), ids.end()).size(), ids.size());

        // Records each distinct photo count; afterwards the smallest must be 1 and the largest 6.
        std::set<size_t> photoCounts;
        int online = 0, verified = 0, boosted = 0;
        for (const Json &card : deck) {
            const std::string who = card["name"].get<std::string>();
            QVERIFY2(card["bio"].is_string() && !card["bio"].get<std::string>().empty(),
                     who.c_str());
            QVERIFY2(!card["interests"].empty(), who.c_str());
            QVERIFY2(card["relationship_goal_label"].is_string(), who.c_str());
            QVERIFY2(card["height"].is_number_integer(), who.c_str());
            QVERIFY2(card["zodiac"].is_string(), who.c_str());
            // Each flag adds 0 or 1.
            online += card["is_online"].get<bool>();
            verified += card["is_verified"].get<bool>();
            boosted += card["is_boosted"].get<bool>();

            const Json &photos = card["photos"];
            QVERIFY2(!photos.empty() && photos.size() <= 6, who.c_str());
            photoCounts.insert(photos.size());
            std::vector<QImage> seen;
            for (const Json &photo : photos) {
                const QImage image = thumbnail(api(), photo["url"]);
                QVERIFY2(!image.isNull(), photo["url"].get<std::string>().c_str());
                // Each photo is compared with the card's earlier photos; a mean channel difference
                // of 12 or less out of 255 counts as the same picture.
                for (const QImage &other : seen)
                    QVERIFY2(difference(image, other) > 12, who.c_str());
                seen.push_back(image);
            }
        }
        QCOMPARE(*photoCounts.begin(), 1u);
        QCOMPARE(*photoCounts.rbegin(), 6u);
        // Each flag must be true for some cards but not for all of them.
        for (const int count : {online, verified, boosted})
            QVERIFY2(count > 0 && count < static_cast<int>(deck.size()),
                     qPrintable(QStringLiteral("%1 %2 %3").arg(online).arg(verified).arg(boosted)));

        // The walk passed on everyone; the reset at its end brought them all back, in order.
        const Reply again = api().get("/discover", m_demo);
        // After the walk's reset, the first page must equal the start of the walk order, and there
        // must be nothing to rewind.
        const std::vector<int64_t> firstPage = dataIds(again);
        QVERIFY(!firstPage.empty());
        QCOMPARE(firstPage, std::vector<int64_t>(ids.begin(), ids.begin() + firstPage.size()));
        QCOMPARE(again.body["meta"]["can_rewind"], false);
    }

    void firstTenLikesMatch_data()
    {
        // "demo" uses the seeded account; the other rows register a new person of that sex.
        QTest::addColumn<QString>("who");
        QTest::newRow("demo account") << "demo";
        QTest::newRow("new man") << "male";
        QTest::newRow("new woman") << "female";
    }

    void firstTenLikesMatch()
    {
        QFETCH(QString, who);
        std::string token = m_demo;
        if (who != "demo") {
            const bool man = who == "male";
            // The new account seeks the opposite sex, so the deck it meets differs from the demo
            // one.
            token = person(api(), uniqueEmail("newcomer"), who.toStdString(), "1996-02-02",
                           {{"city", "Москва"},
                            {"seeking", man ? "female" : "male"},
                            {"relationship_goal", "dating"},
                            {"interests", Json::array({1, 2, 3})}})
                        .token;
        }
        // Like the top card ten times over, as the discover screen does.
        int matches = 0;
        // The deck is read again before every like, because a liked card leaves the deck and the
        // next card moves to the top.
        for (int like = 0; like < 10; ++like) {
            const std::vector<int64_t> deck = dataIds(api().get("/discover", token));
            QVERIFY2(!deck.empty(), qPrintable(QString::number(like)));
            const Reply r = api().send(
                "POST", "/swipes", {{"target_user_id", deck.front()}, {"action", "like"}}, token);
            QCOMPARE(r.status, 200);
            // A non-null matchup means the like made a match, and the matched user must be the
            // card just liked.
            if (!r.body["matchup"].is_null()) {
                QCOMPARE(r.body["matched_user"]["id"], deck.front());
                ++matches;
            }
        }
        // At least two of the ten likes must end in a match.
        QVERIFY2(matches >= 2, qPrintable(QString::number(matches)));
    }

    // Each quick filter and each search setting, alone or together, leaves exactly those people
    // of the widest deck who fit it, and fewer than the widest deck holds.
    void filtersNarrowTheDeck_data()
    {
        // query is appended to /discover; search is JSON laid over the widest settings, and "{}"
        // keeps them as they are.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("search");
        QTest::newRow("online") << "?online=true" << QByteArray("{}");
        QTest::newRow("verified") << "?verified=true" << QByteArray("{}");
        QTest::newRow("common interests") << "?common_interests=true" << QByteArray("{}");
        QTest::newRow("online and verified") << "?online=true&verified=true" << QByteArray("{}");
        QTest::newRow("aged 30 and over")
            << "" << QByteArray(R"({"min_age_preference": 30, "max_age_preference": 99})");
        QTest::newRow("aged up to 25")
            << "" << QByteArray(R"({"min_age_preference": 18, "max_age_preference": 25})");
        QTest::newRow("within 15 km") << "" << QByteArray(R"({"max_distance_preference": 15})");
        QTest::newRow("within 15 km, online")
            << "?online=true" << QByteArray(R"({"max_distance_preference": 15})");
    }

    void filtersNarrowTheDeck()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, search);
        // The widest settings: everyone, ages 18 to 99, up to 500 km. The deck read under them is
        // the reference set.
        const Json widest = {{"seeking", "everyone"},
                             {"min_age_preference", 18},
                             {"max_age_preference", 99},
                             {"max_distance_preference", 500}};
        QCOMPARE(api().send("PATCH", "/profile", widest, m_demo).status, 200);
        const std::vector<Json> all = wholeDeck(api(), m_demo);

        Json settings = widest;
        // update() overwrites only the keys present in search, so one row can change a single
        // setting.
        settings.update(Json::parse(search.toStdString()));
        QCOMPARE(api().send("PATCH", "/profile", settings, m_demo).status, 200);
        const std::vector<Json> narrowed = wholeDeck(api(), m_demo, query.toStdString());
        const std::vector<int64_t> kept = idsOf(narrowed);
        QVERIFY(!narrowed.empty());
        // The narrowed deck must be non-empty and strictly smaller than the reference set.
        QVERIFY2(narrowed.size() < all.size(),
                 qPrintable(QStringLiteral("%1 of %2").arg(narrowed.size()).arg(all.size())));

        const std::set<int64_t> mine
            = interestIds(api().get("/auth/me", m_demo).body["data"]["interests"]);
        const int minAge = settings["min_age_preference"].get<int>();
        const int maxAge = settings["max_age_preference"].get<int>();
        const int maxKm = settings["max_distance_preference"].get<int>();
        // `margin` leaves out those whose rounded distance may hide a few hundred metres more.
        const auto fits = [&](const Json &card, int margin) {
            // Checks only the filters this row's query names; ages always apply, and a null
            // distance passes the distance test.
            const std::set<int64_t> theirs = interestIds(card["interests"]);
            const bool shared = std::any_of(theirs.begin(), theirs.end(),
                                            [&](int64_t id) { return mine.count(id) > 0; });
            const int age = card["age"].get<int>();
            return (!query.contains("online") || card["is_online"].get<bool>())
                   && (!query.contains("verified") || card["is_verified"].get<bool>())
                   && (!query.contains("common_interests") || shared) && age >= minAge
                   && age <= maxAge
                   && (card["distance_km"].is_null()
                       || card["distance_km"].get<int>() <= maxKm - margin);
        };
        // Every narrowed card must fit with no margin. Every reference card that fits with a 1 km
        // margin must be kept: at a 15 km limit a card shown at 14 km must appear, but one shown
        // at 15 km need not.
        for (const Json &card : narrowed)
            QVERIFY2(fits(card, 0), card.dump().c_str());
        for (const Json &card : all) {
            const bool inNarrowed
                = std::find(kept.begin(), kept.end(), card["id"].get<int64_t>()) != kept.end();
            if (fits(card, 1))
                QVERIFY2(inNarrowed, card.dump().c_str());
        }
    }

    void seekingSplitsTheDeck()
    {
        // Saves the given seeking with a 500 km reach and returns the whole deck's ids, or an
        // empty list if the save fails.
        const auto deckSeeking = [&](const char *seeking) {
            const Reply saved
                = api().send("PATCH", "/profile",
                             {{"seeking", seeking}, {"max_distance_preference", 500}}, m_demo);
            return saved.status == 200 ? idsOf(wholeDeck(api(), m_demo)) : std::vector<int64_t>{};
        };
        std::vector<int64_t> women = deckSeeking("female");
        std::vector<int64_t> men = deckSeeking("male");
        std::vector<int64_t> everyone = deckSeeking("everyone");
        QVERIFY(!women.empty());
        QVERIFY(!men.empty());
        // After sorting, women merged with men must equal everyone. merge keeps duplicates, so a
        // person in both lists, or one missing, breaks the match.
        for (auto *ids : {&women, &men, &everyone})
            std::sort(ids->begin(), ids->end());
        std::vector<int64_t> both;
        std::merge(women.begin(), women.end(), men.begin(), men.end(), std::back_inserter(both));
        QCOMPARE(both, everyone);
    }

    void rewindBringsBackTheLastPassedCard()
    {
        const std::vector<int64_t> page = dataIds(api().get("/discover", m_demo));
        // Needs four cards: three are passed and the fourth must come to the top.
        QVERIFY(page.size() >= 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(api()
                         .send("POST", "/swipes", {{"target_user_id", page[i]}, {"action", "pass"}},
                               m_demo)
                         .status,
                     200);
        Reply deck = api().get("/discover", m_demo);
        QCOMPARE(dataIds(deck).front(), page[3]);
        QCOMPARE(deck.body["meta"]["can_rewind"], true);

        // The rewind returns the last passed card, which goes back on top, and can_rewind turns
        // false after that one rewind.
        const Reply rewind = api().send("POST", "/discover/rewind", nullptr, m_demo);
        QCOMPARE(rewind.status, 200);
        QCOMPARE(rewind.body["user"]["id"], page[2]);
        deck = api().get("/discover", m_demo);
        QCOMPARE(dataIds(deck).front(), page[2]);
        QCOMPARE(deck.body["meta"]["can_rewind"], false);
        // Only the last one comes back; a reset brings the rest.
        const std::vector<int64_t> after = dataIds(deck);
        // The earlier passed card stays out of the deck until the reset.
        QCOMPARE(std::count(after.begin(), after.end(), page[1]), 0);
        QCOMPARE(api().send("POST", "/discover/reset", nullptr, m_demo).status, 200);
        // After the reset, the first page equals the original page exactly, in order.
        QCOMPARE(dataIds(api().get("/discover", m_demo)), page);
    }

    void boostPutsTheDemoAccountOnTop()
    {
        // Before the boost, meta reports the demo account as not boosted; POST /discover/attention
        // starts the boost.
        QCOMPARE(api().get("/discover", m_demo).body["meta"]["attention"]["is_boosted"], false);
        QCOMPARE(api().send("POST", "/discover/attention", nullptr, m_demo).status, 200);
        const Reply mine = api().get("/discover", m_demo);
        QCOMPARE(mine.body["meta"]["attention"]["is_boosted"], true);
        QVERIFY(mine.body["meta"]["attention"]["boosted_until"].is_string());

        // A woman who seeks men finds the demo account among the boosted, above everyone else.
        const Account woman = person(api(), uniqueEmail("woman"), "female", "1994-04-04",
                                     {{"city", "Москва"}, {"seeking", "male"}});
        const Json cards = api().get("/discover", woman.token).body["data"];
        const int64_t demoId = api().get("/auth/me", m_demo).body["data"]["id"];
        bool found = false;
        // Every card up to and including the demo account's must be boosted; the loop stops at the
        // demo card.
        for (const Json &card : cards) {
            if (card["id"] == demoId) {
                QCOMPARE(card["is_boosted"], true);
                found = true;
                break;
            }
            QCOMPARE(card["is_boosted"], true);
        }
        QVERIFY(found);
    }

    // Boosts of demo people end like anyone's; a later start of the same data folder renews them.
    void demoBoostsOutliveARestart()
    {
        // The service must stop with exit code 0 before its database is edited. The SQL then sets
        // every non-null boosted_until to 1, so the demo people's boosts count as ended.
        QCOMPARE(m_service->stop(), 0);
        sqlite3 *db = nullptr;
        const QByteArray file = QFile::encodeName(m_service->dataDir() + "/velmora.sqlite3");
        QCOMPARE(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const int ended
            = sqlite3_exec(db, "UPDATE users SET boosted_until = 1 WHERE boosted_until IS NOT NULL",
                           nullptr, nullptr, nullptr);
        // The handle is closed before the result is checked, so a failing QCOMPARE does not leave
        // the database open.
        sqlite3_close(db);
        QCOMPARE(ended, SQLITE_OK);

        // Restarts on the same data folder with --seed, and builds a new Api from the port the
        // restarted process reports.
        QVERIFY2(m_service->start({"--seed"}), qPrintable(m_service->output()));
        m_api = std::make_unique<Api>(m_service->port());
        const Reply login = api().send(
            "POST", "/auth/login", {{"email", "demo@velmora.local"}, {"password", "velmora-demo"}});
        const Json cards = api().get("/discover", login.body["token"]).body["data"];
        QVERIFY(!cards.empty());
        // The top card must be boosted again after the restart.
        QCOMPARE(cards[0]["is_boosted"], true);
    }

    void deletedDemoPhotoIsNeverDrawn()
    {
        // The demo account starts with three photos; the first one is deleted.
        const Json photos = api().get("/auth/me", m_demo).body["data"]["photos"];
        QCOMPARE(photos.size(), 3u);
        const Reply removed = api().send(
            "DELETE", "/photos/" + std::to_string(photos[0]["id"].get<int64_t>()), nullptr, m_demo);
        QCOMPARE(removed.status, 200);
        // The deleted photo's URL returns 404, while another photo still loads.
        QCOMPARE(api().fetch(photos[0]["url"]).status, 404);
        QVERIFY(!thumbnail(api(), photos[1]["url"]).isNull());
        // Counts the files in the data folder's media directory directly; the case expects exactly
        // one.
        QCOMPARE(QDir(m_service->dataDir() + "/media").entryList(QDir::Files).size(), 1);
    }

private:
    // Held by pointer so init can replace the process before each case, and
    // demoBoostsOutliveARestart can stop and restart it.
    std::unique_ptr<ServiceProcess> m_service;
    std::unique_ptr<Api> m_api;
    std::string m_demo;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceDemoDeck)
#include "tst_service_demo_deck.moc"
