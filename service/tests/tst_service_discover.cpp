// The deck, swipes, matching, likes and visitors, over HTTP.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QTest>

#include <algorithm>

using namespace Fixture;

namespace {

// Linear membership check, used where only presence in the deck matters and not its order.
bool contains(const std::vector<int64_t> &ids, int64_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Profile body for the fixture's person(): a city and whom the person seeks, with a fixed goal and
// two interests that the deck test later expects on every card.
Json profile(const std::string &city, const std::string &seeking)
{
    return {{"city", city},
            {"seeking", seeking},
            {"relationship_goal", "dating"},
            {"interests", Json::array({1, 2})}};
}

} // namespace

// Runs the discovery scenarios against two service processes: a plain one, where each test creates
// its own accounts, and one started with --seed, whose fixed demo data the seeded tests count on.
// Accounts on the plain service pile up across tests, so later tests check only positions or their
// own ids, not whole lists.
class TestServiceDiscover : public QObject
{
    Q_OBJECT

private slots:
    // Both services must be running before any test. The seeded one is logged in once, and its
    // token is kept in m_demo for the tests that only read demo data.
    void initTestCase()
    {
        QVERIFY2(m_plain.start(), qPrintable(m_plain.output()));
        QVERIFY2(m_seeded.start({"--seed"}), qPrintable(m_seeded.output()));
        m_api = std::make_unique<Api>(m_plain.port());
        m_demoApi = std::make_unique<Api>(m_seeded.port());
        // Every test using m_demo depends on this login returning 200 and a token.
        const Reply login = m_demoApi->send(
            "POST", "/auth/login", {{"email", "demo@velmora.local"}, {"password", "velmora-demo"}});
        QCOMPARE(login.status, 200);
        m_demo = login.body["token"];
    }

    // The exact-set comparison below holds only because this is the first test on the plain
    // service: QTest runs slots in declaration order, so any account created earlier on m_api
    // would also show up in this viewer's deck.
    void deckFollowsPreferencesAndExclusions()
    {
        Api &api = *m_api;
        // With this birth date, each woman falls inside the viewer's 25–35 range. The 2005 one is
        // younger than 25 until the minimum is lowered to 18.
        const std::string born = "1996-03-03";
        // The viewer is male, seeks women aged 25 to 35 and allows at most 50 km; every other
        // account below is shaped to fail exactly one of these rules or a rule of its own.
        const Account viewer = person(api, uniqueEmail("viewer"), "male", "1994-01-01",
                                      {{"city", "Москва"},
                                       {"seeking", "female"},
                                       {"min_age_preference", 25},
                                       {"max_age_preference", 35},
                                       {"max_distance_preference", 50}});
        const Account near
            = person(api, uniqueEmail("near"), "female", born, profile("Москва", "male"));
        // A different city but seeking everyone, so she suits a male viewer. The card check below
        // also requires her distance to be at most 50 km.
        const Account khimki
            = person(api, uniqueEmail("khimki"), "female", born, profile("Химки", "everyone"));
        // Excluded only by distance, until the limit is widened to 500.
        const Account far
            = person(api, uniqueEmail("far"), "female", born, profile("Тверь", "male"));
        const Account young
            = person(api, uniqueEmail("young"), "female", "2005-01-01", profile("Москва", "male"));
        // Excluded by gender, since the viewer seeks women.
        const Account man
            = person(api, uniqueEmail("man"), "male", born, profile("Москва", "female"));
        // She is a woman but seeks women, so the viewer, a man, does not match her preference and
        // she stays out.
        const Account seeksWomen
            = person(api, uniqueEmail("sw"), "female", born, profile("Москва", "female"));
        // Otherwise identical to near, so is_hidden alone keeps her out.
        Json hiddenProfile = profile("Москва", "male");
        hiddenProfile["is_hidden"] = true;
        const Account hidden = person(api, uniqueEmail("hidden"), "female", born, hiddenProfile);
        // Made with signUp instead of person and expected absent from the deck; what distinguishes
        // the two is only what the fixture sets.
        const Account noPhoto = signUp(api, uniqueEmail("nophoto"), "female", born);
        // Blocks run in both directions: one the viewer made, one made against the viewer, and
        // both must hide the other person.
        const Account blocked
            = person(api, uniqueEmail("blocked"), "female", born, profile("Москва", "male"));
        const Account blocker
            = person(api, uniqueEmail("blocker"), "female", born, profile("Москва", "male"));
        QCOMPARE(api.send("POST", "/blocks", {{"user_id", blocked.id}}, viewer.token).status, 201);
        QCOMPARE(api.send("POST", "/blocks", {{"user_id", viewer.id}}, blocker.token).status, 201);

        // Ids are sorted because this check is about which people appear, not in what order.
        Reply deck = api.get("/discover", viewer.token);
        QCOMPARE(deck.status, 200);
        std::vector<int64_t> ids = dataIds(deck);
        std::sort(ids.begin(), ids.end());
        // Only near and khimki pass every rule. can_rewind starts false because there is no swipe
        // yet.
        QCOMPARE(ids, (std::vector<int64_t>{near.id, khimki.id}));
        QCOMPARE(deck.body["meta"]["can_rewind"], false);
        QCOMPARE(deck.body["meta"]["attention"]["is_boosted"], false);
        // Each card must be within the distance limit and carry one photo and both interests from
        // profile().
        for (const Json &card : deck.body["data"]) {
            QVERIFY(card["distance_km"].get<int>() <= 50);
            QCOMPARE(card["photos"].size(), 1u);
            QCOMPARE(card["interests"].size(), 2u);
        }
        // These accounts matter only by their absence from the deck, so they are never read.
        Q_UNUSED(far);
        Q_UNUSED(young);
        Q_UNUSED(man);
        Q_UNUSED(seeksWomen);
        Q_UNUSED(hidden);
        Q_UNUSED(noPhoto);

        // A swipe takes the card out; a rewind brings it back once; a reset forgets swipes.
        QCOMPARE(api.send("POST", "/swipes", {{"target_user_id", near.id}, {"action", "pass"}},
                          viewer.token)
                     .status,
                 200);
        // After the pass, only khimki is left, and the pass becomes rewindable.
        deck = api.get("/discover", viewer.token);
        QCOMPARE(dataIds(deck), std::vector<int64_t>{khimki.id});
        QCOMPARE(deck.body["meta"]["can_rewind"], true);

        // The rewind answers with the user it restored. Afterwards can_rewind is false, and a
        // second rewind returns a null user, so only one step back is kept.
        const Reply rewind = api.send("POST", "/discover/rewind", nullptr, viewer.token);
        QCOMPARE(rewind.status, 200);
        QCOMPARE(rewind.body["user"]["id"], near.id);
        deck = api.get("/discover", viewer.token);
        QVERIFY(contains(dataIds(deck), near.id));
        QCOMPARE(deck.body["meta"]["can_rewind"], false);
        QVERIFY(api.send("POST", "/discover/rewind", nullptr, viewer.token).body["user"].is_null());

        // Passing both cards empties the deck. After the reset, its count of 2 shows that both
        // swipes, including the one rewound earlier, were forgotten.
        for (int64_t id : {near.id, khimki.id})
            api.send("POST", "/swipes", {{"target_user_id", id}, {"action", "pass"}}, viewer.token);
        QVERIFY(dataIds(api.get("/discover", viewer.token)).empty());
        const Reply reset = api.send("POST", "/discover/reset", nullptr, viewer.token);
        QCOMPARE(reset.status, 200);
        QVERIFY(!reset.message().empty());
        QCOMPARE(dataIds(api.get("/discover", viewer.token)).size(), 2u);

        // Widening the search brings the far and the young person in.
        QCOMPARE(api.send("PATCH", "/profile",
                          {{"max_distance_preference", 500}, {"min_age_preference", 18}},
                          viewer.token)
                     .status,
                 200);
        // With 500 km and 18 as the new limits, far and young join. The viewer's own id must still
        // never appear.
        ids = dataIds(api.get("/discover", viewer.token));
        QVERIFY(contains(ids, far.id));
        QVERIFY(contains(ids, young.id));
        QVERIFY(!contains(ids, viewer.id));
    }

    // a super-likes b first, which yields no matchup. b then sees a in likes and at the front of
    // the deck. b's like back creates one matchup on both sides and removes a from b's likes.
    void mutualLikeMakesMatchup()
    {
        Api &api = *m_api;
        const Account a
            = person(api, uniqueEmail("a"), "male", "1993-05-05", profile("Москва", "female"));
        const Account b
            = person(api, uniqueEmail("b"), "female", "1995-05-05", profile("Москва", "male"));

        // A one-sided swipe: the reply still has the matchup and matched_user keys, but both are
        // null.
        Reply first = api.send("POST", "/swipes",
                               {{"target_user_id", b.id}, {"action", "superlike"}}, a.token);
        QCOMPARE(first.status, 200);
        QVERIFY(first.body["matchup"].is_null());
        QVERIFY(first.body["matched_user"].is_null());

        // The likes list marks the entry both as a super-like and as someone who liked you. Its
        // total counts only this one like.
        const Reply likes = api.get("/likes", b.token);
        QCOMPARE(dataIds(likes), std::vector<int64_t>{a.id});
        QCOMPARE(likes.body["meta"]["total"], 1);
        QCOMPARE(likes.body["data"][0]["super_liked"], true);
        QCOMPARE(likes.body["data"][0]["liked_you"], true);
        // Asked again with its tag, an unchanged list is "304 Not Modified" without a body.
        QVERIFY(!likes.etag.empty());
        // Sends a raw GET with an If-None-Match header, so that both the status and the raw body
        // of a conditional request can be checked.
        const auto askAgain = [&](const std::string &tag) {
            return api.custom("GET", "/likes", "",
                              {{"Authorization", "Bearer " + b.token}, {"If-None-Match", tag}});
        };
        // The tag taken from the first answer, sent back while nothing has changed, gives 304 with
        // an empty raw body.
        const Reply unchanged = askAgain(likes.etag);
        QCOMPARE(unchanged.status, 304);
        QVERIFY(unchanged.raw.empty());
        // A tag that matches no current list gets the full 200 answer.
        QCOMPARE(askAgain("W/\"0\"").status, 200);
        // The person who liked comes first in the deck.
        QCOMPARE(dataIds(api.get("/discover", b.token)).front(), a.id);

        // b likes back. The reply holds the new matchup, with partner a, no messages and no unread
        // count, and matched_user describes a.
        const Reply second
            = api.send("POST", "/swipes", {{"target_user_id", a.id}, {"action", "like"}}, b.token);
        QCOMPARE(second.status, 200);
        const Json &matchup = second.body["matchup"];
        QVERIFY(matchup["id"].is_number_integer());
        QCOMPARE(matchup["partner"]["id"], a.id);
        QVERIFY(matchup["last_message"].is_null());
        QCOMPARE(matchup["unread_count"], 0);
        QCOMPARE(second.body["matched_user"]["id"], a.id);
        QCOMPARE(second.body["matched_user"]["name"], "Вера");

        // Both partners see the same single matchup id.
        QCOMPARE(dataIds(api.get("/matchups", a.token)), std::vector<int64_t>{matchup["id"]});
        QCOMPARE(dataIds(api.get("/matchups", b.token)), std::vector<int64_t>{matchup["id"]});
        // Once matched, a's like no longer counts in b's likes.
        QCOMPARE(api.get("/likes", b.token).body["meta"]["total"], 0);
        // The list changed: the old tag gets the new list.
        const Reply changed = askAgain(likes.etag);
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.body["meta"]["total"], 0);
        // The new answer carries a different tag from the old one.
        QVERIFY(changed.etag != likes.etag);
        // A match cannot be undone by a rewind.
        QCOMPARE(api.get("/discover", b.token).body["meta"]["can_rewind"], false);
    }

    // A super-like is seen first: before plain likes, whatever else orders the deck.
    void superLikeComesBeforeLike_data()
    {
        // Two rows, so that sign-up order cannot explain the result: the super-liker is created
        // first in one row and last in the other.
        QTest::addColumn<bool>("superLikerFirst");
        QTest::newRow("super-liker signed up first") << true;
        QTest::newRow("super-liker signed up last") << false;
    }

    // The plain like is sent before the super-like, so the order of arrival also runs against the
    // expected deck order.
    void superLikeComesBeforeLike()
    {
        QFETCH(bool, superLikerFirst);
        const Account admired = person(*m_api, uniqueEmail("admired"), "female", "1995-01-01",
                                       profile("Москва", "male"));
        const Account first
            = person(*m_api, uniqueEmail("fan"), "male", "1993-01-01", profile("Москва", "female"));
        const Account second
            = person(*m_api, uniqueEmail("fan"), "male", "1993-01-01", profile("Москва", "female"));
        // Picks which of the two identical fans super-likes, according to the row.
        const Account &superLiker = superLikerFirst ? first : second;
        const Account &liker = superLikerFirst ? second : first;
        QCOMPARE(m_api
                     ->send("POST", "/swipes", {{"target_user_id", admired.id}, {"action", "like"}},
                            liker.token)
                     .status,
                 200);
        QCOMPARE(m_api
                     ->send("POST", "/swipes",
                            {{"target_user_id", admired.id}, {"action", "superlike"}},
                            superLiker.token)
                     .status,
                 200);
        // At least 2 because earlier tests have left other accounts on the plain service; only the
        // first two positions are checked.
        const std::vector<int64_t> deck = dataIds(m_api->get("/discover", admired.token));
        QVERIFY(deck.size() >= 2);
        QCOMPARE(deck[0], superLiker.id);
        QCOMPARE(deck[1], liker.id);
    }

    void swipeRefusals_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        // SELF is replaced by the swiper's own id at run time, since the id is not known when the
        // rows are built.
        QTest::newRow("self") << "{\"target_user_id\": SELF, \"action\": \"like\"}" << 422;
        // An id taken to be absent from the plain service, which is expected to answer 404 rather
        // than 422.
        QTest::newRow("unknown person")
            << "{\"target_user_id\": 987654, \"action\": \"like\"}" << 404;
        // A numeric id sent as a string is refused as invalid, with 422.
        QTest::newRow("id as text") << "{\"target_user_id\": \"5\", \"action\": \"like\"}" << 422;
        QTest::newRow("bad action") << "{\"target_user_id\": 1, \"action\": \"love\"}" << 422;
        QTest::newRow("no action") << "{\"target_user_id\": 1}" << 422;
    }

    void swipeRefusals()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        // A fresh account per row, so a swipe recorded by one row cannot affect another.
        const Account a = signUp(*m_api, uniqueEmail("swiper"));
        body.replace("SELF", QString::number(a.id));
        const Reply r
            = m_api->sendRaw("POST", "/swipes", body.toStdString(), "application/json", a.token);
        QCOMPARE(r.status, status);
        // Every refusal carries a message. can_rewind staying false shows that the refused swipe
        // left nothing behind.
        QVERIFY(!r.message().empty());
        QCOMPARE(m_api->get("/discover", a.token).body["meta"]["can_rewind"], false);
    }

    void attentionBoostsForHalfAnHour()
    {
        const Account a = person(*m_api, uniqueEmail("boost"), "female", "1995-01-01",
                                 profile("Москва", "male"));
        // One boost is allowed at a time. A second request while the boost is active is refused
        // with 422, as checked below.
        const Reply on = m_api->send("POST", "/discover/attention", nullptr, a.token);
        QCOMPARE(on.status, 200);
        QCOMPARE(m_api->get("/discover", a.token).body["meta"]["attention"]["is_boosted"], true);
        const Json me = m_api->get("/auth/me", a.token).body["data"]["profile"];
        QCOMPARE(me["is_boosted"], true);
        // boosted_until is parsed as ISO date. The window from 29 to 30 minutes allows a minute
        // for the calls in between: a boost set just now leaves about 1799 seconds, which passes.
        const QDateTime until = QDateTime::fromString(
            QString::fromStdString(me["boosted_until"].get<std::string>()), Qt::ISODate);
        const qint64 left = QDateTime::currentDateTimeUtc().secsTo(until);
        QVERIFY2(left > 29 * 60 && left <= 30 * 60, qPrintable(QString::number(left)));
        QCOMPARE(m_api->send("POST", "/discover/attention", nullptr, a.token).status, 422);

        // A viewer of the sex she seeks, created after the boost, sees the boosted account before
        // every other matching card on the plain service.
        const Account viewer = person(*m_api, uniqueEmail("boostviewer"), "male", "1995-01-01",
                                      profile("Москва", "female"));
        QCOMPARE(dataIds(m_api->get("/discover", viewer.token)).front(), a.id);
    }

    void quickFilterRefusesOtherValues()
    {
        // The verified filter accepts only certain values. Any other value gives 422, with the
        // first error naming the field verified.
        const Reply r = m_demoApi->get("/discover?verified=maybe", m_demo);
        QCOMPARE(r.status, 422);
        QCOMPARE(r.firstErrorField(), "verified");
    }

    void seededLikesAndVisitors()
    {
        // These counts come from the seeded demo data. Its likes hold 9 entries, and the switch
        // from super-likes to plain likes falls between index 2 and index 3.
        const Reply likes = m_demoApi->get("/likes", m_demo);
        QCOMPARE(likes.status, 200);
        QCOMPARE(likes.body["meta"]["total"], 9);
        QCOMPARE(likes.body["data"][2]["super_liked"], true);
        QCOMPARE(likes.body["data"][3]["super_liked"], false);

        const Reply visitors = m_demoApi->get("/visitors", m_demo);
        QCOMPARE(visitors.body["meta"]["total"], 9);
        // "9999" sorts after any timestamp that starts with a four-digit year, so the first card
        // passes. The strict < then requires the newest visit first and no two equal times.
        // Same-format UTC strings ending in Z compare in time order as text.
        QString previous = "9999";
        for (const Json &card : visitors.body["data"]) {
            const QString at = QString::fromStdString(card["visited_at"].get<std::string>());
            QVERIFY(at.endsWith('Z'));
            QVERIFY(at < previous);
            previous = at;
            QVERIFY(!card["photos"].empty());
        }
        const Reply matchups = m_demoApi->get("/matchups", m_demo);
        // The demo account has 9 matchups, and the first one has 2 unread messages.
        QCOMPARE(matchups.body["data"].size(), 9u);
        QCOMPARE(matchups.body["data"][0]["unread_count"], 2);
    }

    void demoPeopleLikeBack()
    {
        // A newcomer on the seeded service likes every card in their deck. Demo people who like
        // back at once show up as a matchup in the swipe reply.
        const Account newcomer = person(*m_demoApi, uniqueEmail("newcomer"), "male", "1995-06-06",
                                        profile("Москва", "female"));
        const std::vector<int64_t> deck = dataIds(m_demoApi->get("/discover", newcomer.token));
        // At least 5 cards make it meaningful to ask that some, but not all, like back.
        QVERIFY(deck.size() >= 5);
        int matches = 0;
        for (int64_t id : deck) {
            const Reply r = m_demoApi->send(
                "POST", "/swipes", {{"target_user_id", id}, {"action", "like"}}, newcomer.token);
            QCOMPARE(r.status, 200);
            if (!r.body["matchup"].is_null()) {
                ++matches;
                QCOMPARE(r.body["matched_user"]["id"], id);
            }
        }
        // Some like back at once, not everyone does.
        QVERIFY(matches > 0);
        QVERIFY(matches < static_cast<int>(deck.size()));
        // Each matchup reported by a swipe appears once in the newcomer's list.
        QCOMPARE(m_demoApi->get("/matchups", newcomer.token).body["data"].size(),
                 static_cast<size_t>(matches));
    }

    // The deck and the lists of people show a person as they are now: a change of their profile
    // or photos shows in the next answer.
    void cardsShowProfileChangesAtOnce()
    {
        Api &api = *m_api;
        const Account viewer = person(api, uniqueEmail("watcher"), "male", "1990-06-06",
                                      profile("Москва", "female"));
        const Account shown
            = person(api, uniqueEmail("shown"), "female", "1991-06-06", profile("Москва", "male"));
        // shown likes the viewer first, so she appears both in the viewer's deck and in the
        // viewer's likes.
        QCOMPARE(api.send("POST", "/swipes", {{"target_user_id", viewer.id}, {"action", "like"}},
                          shown.token)
                     .status,
                 200);
        // The person's card in the deck and in the likes.
        const auto cards = [&] {
            // Collects shown's card from each of the two lists. A size of 2 therefore means one
            // card in each.
            std::vector<Json> found;
            for (const char *list : {"/discover", "/likes"}) {
                const Reply r = api.get(list, viewer.token);
                for (const Json &card : r.body["data"]) {
                    if (card["id"] == shown.id)
                        found.push_back(card);
                }
            }
            return found;
        };
        std::vector<Json> seen = cards();
        QCOMPARE(seen.size(), 2u);
        for (const Json &card : seen) {
            // The bio starts out null because profile() sets none.
            QVERIFY(card["bio"].is_null());
            QCOMPARE(card["city"], "Москва");
            QCOMPARE(card["photos"].size(), 1u);
        }

        // Changes bio, city and interests in one PATCH, where interests become only id 3. Both
        // cards must reflect the change on the next read.
        QCOMPARE(api.send("PATCH", "/profile",
                          {{"bio", "Теперь с рассказом"},
                           {"city", "Химки"},
                           {"interests", Json::array({3})}},
                          shown.token)
                     .status,
                 200);
        // Adds a second photo, which the cards should show alongside the first.
        const Reply added = api.upload(
            "/photos", {{"photos[]", image(300, 300), "second.png", "image/png"}}, shown.token);
        QCOMPARE(added.status, 201);
        seen = cards();
        QCOMPARE(seen.size(), 2u);
        for (const Json &card : seen) {
            QCOMPARE(card["bio"], "Теперь с рассказом");
            QCOMPARE(card["city"], "Химки");
            QCOMPARE(card["interests"].size(), 1u);
            QCOMPARE(card["interests"][0]["id"], 3);
            QCOMPARE(card["photos"].size(), 2u);
        }

        // Deletes the first photo listed in the upload reply. The one photo left must be a
        // different one, and it must now be marked primary.
        const int64_t firstPhoto = added.body["data"][0]["id"];
        QCOMPARE(api.send("DELETE", "/photos/" + std::to_string(firstPhoto), nullptr, shown.token)
                     .status,
                 200);
        for (const Json &card : cards()) {
            QCOMPARE(card["photos"].size(), 1u);
            QVERIFY(card["photos"][0]["id"] != firstPhoto);
            QCOMPARE(card["photos"][0]["is_primary"], true);
        }
    }

    // Reading another person's details records a visit, which shows on their visitors list with a
    // visited_at string. A non-numeric id is answered with 404.
    void viewingDetailsIsAVisit()
    {
        const Account a = person(*m_api, uniqueEmail("visitor"), "male", "1990-01-01",
                                 profile("Москва", "female"));
        const Account b = person(*m_api, uniqueEmail("visited"), "female", "1990-01-01",
                                 profile("Москва", "male"));
        QCOMPARE(m_api->get("/users/" + std::to_string(b.id), a.token).status, 200);
        const Reply visitors = m_api->get("/visitors", b.token);
        QCOMPARE(dataIds(visitors), std::vector<int64_t>{a.id});
        QVERIFY(visitors.body["data"][0]["visited_at"].is_string());
        QCOMPARE(m_api->get("/users/abc", a.token).status, 404);
    }

    void hiddenProfileIsNotReadableAndRecordsNoVisit()
    {
        const Account a = person(*m_api, uniqueEmail("seeker"), "male", "1990-01-01",
                                 profile("Москва", "female"));
        const Account hidden = person(*m_api, uniqueEmail("hidden"), "female", "1990-01-01",
                                      profile("Москва", "male"));
        // While hidden, the profile reads as 404 with a message to others, stays readable to its
        // owner, and records no visit.
        QCOMPARE(m_api->send("PATCH", "/profile", {{"is_hidden", true}}, hidden.token).status, 200);
        const std::string path = "/users/" + std::to_string(hidden.id);
        const Reply r = m_api->get(path, a.token);
        QCOMPARE(r.status, 404);
        QVERIFY(!r.message().empty());
        QCOMPARE(m_api->get(path, hidden.token).status, 200);
        QCOMPARE(m_api->get("/visitors", hidden.token).body["data"].size(), 0u);

        QCOMPARE(m_api->send("PATCH", "/profile", {{"is_hidden", false}}, hidden.token).status,
                 200);
        // Once the profile is visible again, the same read counts. Visitors then holds exactly one
        // entry for a, proving the blocked read earlier left no trace.
        QCOMPARE(m_api->get(path, a.token).status, 200);
        QCOMPARE(dataIds(m_api->get("/visitors", hidden.token)), std::vector<int64_t>{a.id});
    }

    // Someone who hid their profile is seen by nobody new: not among the likes or the visitors
    // of the people they liked and visited; a partner they already have keeps the conversation.
    void hiddenProfileIsOutOfLikesAndVisitors()
    {
        // seen is only liked and visited by hiding, while partner becomes a mutual match with her.
        const Account seen = person(*m_api, uniqueEmail("seen"), "male", "1990-01-01",
                                    profile("Москва", "female"));
        const Account partner = person(*m_api, uniqueEmail("partner"), "male", "1990-01-01",
                                       profile("Москва", "female"));
        const Account hiding = person(*m_api, uniqueEmail("hiding"), "female", "1990-01-01",
                                      profile("Москва", "male"));
        auto like = [&](const Account &from, const Account &to) {
            return m_api
                ->send("POST", "/swipes", {{"target_user_id", to.id}, {"action", "like"}},
                       from.token)
                .status;
        };
        // hiding visits and likes seen, then partner and hiding like each other, which produces
        // exactly one matchup.
        QCOMPARE(m_api->get("/users/" + std::to_string(seen.id), hiding.token).status, 200);
        QCOMPARE(like(hiding, seen), 200);
        QCOMPARE(like(hiding, partner), 200);
        QCOMPARE(like(partner, hiding), 200);
        const std::vector<int64_t> conversation = dataIds(m_api->get("/matchups", partner.token));
        QCOMPARE(conversation.size(), 1u);

        const std::vector<int64_t> hidingOnly{hiding.id};
        // Before hiding, seen finds her in both likes and visitors.
        QCOMPARE(dataIds(m_api->get("/likes", seen.token)), hidingOnly);
        QCOMPARE(dataIds(m_api->get("/visitors", seen.token)), hidingOnly);

        // Hiding empties both lists and their totals for seen, while partner keeps the same
        // matchup with hiding as its partner.
        QCOMPARE(m_api->send("PATCH", "/profile", {{"is_hidden", true}}, hiding.token).status, 200);
        for (const char *list : {"/likes", "/visitors"}) {
            const Reply r = m_api->get(list, seen.token);
            QCOMPARE(r.status, 200);
            QVERIFY2(r.body["data"].empty(), r.raw.c_str());
            QCOMPARE(r.body["meta"]["total"], 0);
        }
        const Reply chats = m_api->get("/matchups", partner.token);
        QCOMPARE(dataIds(chats), conversation);
        QCOMPARE(chats.body["data"][0]["partner"]["id"], hiding.id);

        // Unhiding restores both entries, so hiding filtered them out without deleting them.
        QCOMPARE(m_api->send("PATCH", "/profile", {{"is_hidden", false}}, hiding.token).status,
                 200);
        QCOMPARE(dataIds(m_api->get("/likes", seen.token)), hidingOnly);
        QCOMPARE(dataIds(m_api->get("/visitors", seen.token)), hidingOnly);
    }

private:
    // Started plainly; each test adds its own accounts here.
    ServiceProcess m_plain;
    // Started with --seed; tests read its demo data through m_demoApi with the token m_demo.
    ServiceProcess m_seeded;
    std::unique_ptr<Api> m_api;
    std::unique_ptr<Api> m_demoApi;
    std::string m_demo;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceDiscover)
#include "tst_service_discover.moc"
