// The records read from the service's answers under a fuzzer. The first byte picks the reader,
// the rest is the answer: decoded as JSON as the client does, or handed on as text when it is
// not JSON (a server may send anything). A reader may refuse an answer only by throwing
// UnreadableAnswer or ApiException; what it accepts must keep the reading rules, and the texts
// built from a record must come out of any record.
#include "fuzz_support.h"

#include "models/chat.h"
#include "models/deck.h"
#include "models/json_read.h"
#include "models/me.h"
#include "models/options.h"
#include "models/people_texts.h"
#include "models/user_card.h"
#include "models/verification.h"

#include <QTimeZone>

#include <functional>
#include <iterator>

namespace {

constexpr qint64 kExactInts = 9007199254740992; // 2^53: larger ids would not be exact

// The bounds are inclusive; this applies to every record id and to a photo's position when it has
// one.
void checkId(qint64 id)
{
    FUZZ_REQUIRE(id >= -kExactInts && id <= kExactInts);
}

void checkDate(const std::optional<QDateTime> &date)
{
    FUZZ_REQUIRE(!date || date->isValid());
}

// The lenient list rule: every object element became a record, everything else was skipped.
template<typename T>
void checkLenient(const QList<T> &read, const QJsonValue &json)
{
    // A value that is not an array, such as a missing member, counts zero objects, so the read
    // list must then be empty. For [{}, 3, "x", {}] exactly two records are expected.
    qsizetype objects = 0;
    if (json.isArray()) {
        for (const QJsonValue &element : json.toArray())
            objects += element.isObject() ? 1 : 0;
    }
    FUZZ_REQUIRE(read.size() == objects);
}

QJsonObject objectOf(const QJsonValue &body, const char *record)
{
    // The record goes through JsonReader under its name, as the repositories read it, rather than
    // through QJsonValue::toObject.
    return JsonReader(body, record).object();
}

// A fixed "now" keeps the texts independent of the clock.
const QDateTime &now()
{
    // A function-local static is built once, so every text is measured against the same instant.
    static const QDateTime moment(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc());
    return moment;
}

void usePhoto(const Photo &photo)
{
    checkId(photo.id);
    if (photo.position)
        checkId(*photo.position);
}

void useInterest(const Interest &interest)
{
    checkId(interest.id);
    const QString label = interest.label();
    // The label must keep the interest's name as its final part, whatever comes before it.
    FUZZ_REQUIRE(label.endsWith(interest.name));
}

void useCard(const UserCard &card, const QJsonObject &json)
{
    checkId(card.id);
    checkDate(card.visitedAt);
    checkLenient(card.photos, json.value(QLatin1String("photos")));
    checkLenient(card.interests, json.value(QLatin1String("interests")));
    for (const Photo &photo : card.photos)
        usePhoto(photo);
    for (const Interest &interest : card.interests)
        useInterest(interest);
    // A primary photo URL exists exactly when at least one photo element was read.
    FUZZ_REQUIRE(card.primaryPhotoUrl().has_value() == !card.photos.isEmpty());
    // Both tab variants must be built without failing; the text itself is not checked.
    for (const bool likesTab : {true, false})
        (void)PeopleTexts::tileInfoLine(card, likesTab, now());
    FUZZ_REQUIRE(PeopleTexts::nameAndAge(card).startsWith(card.name));
    (void)PeopleTexts::detailChips(card);
    // A visit date, when there is one, always yields some "ago" text.
    if (card.visitedAt)
        FUZZ_REQUIRE(!PeopleTexts::ago(*card.visitedAt, now()).isEmpty());
}

void useProfile(const Profile &profile)
{
    checkDate(profile.boostedUntil);
}

// json is the object this Me was read from, so the lenient counts compare against the same photos
// and interests arrays.
void useMe(const Me &me, const QJsonObject &json)
{
    checkId(me.id);
    useProfile(me.profile);
    checkLenient(me.photos, json.value(QLatin1String("photos")));
    checkLenient(me.interests, json.value(QLatin1String("interests")));
    // The checklist has six entries whatever the record holds.
    FUZZ_REQUIRE(me.checklist().size() == 6);
    (void)PeopleTexts::detailChips(me.asCard());
}

void useMessage(const Message &message)
{
    checkId(message.id);
    checkDate(message.readAt);
    // createdAt must be valid, while readAt may be absent.
    FUZZ_REQUIRE(message.createdAt.isValid());
}

void useMatchup(const Matchup &matchup, const QJsonObject &json)
{
    checkId(matchup.id);
    checkDate(matchup.lastMessageAt);
    // A missing partner member turns into an empty object, which then counts zero photos and zero
    // interests.
    if (matchup.partner)
        useCard(*matchup.partner, json.value(QLatin1String("partner")).toObject());
    if (matchup.lastMessage)
        useMessage(*matchup.lastMessage);
}

void useVerification(const Verification &v)
{
    checkId(v.id);
    checkDate(v.reviewedAt);
    FUZZ_REQUIRE(v.createdAt.isValid());
    // A verification is never pending and rejected at once.
    FUZZ_REQUIRE(!(v.isPending() && v.isRejected()));
}

void useCards(const QList<UserCard> &cards, const QJsonValue &json)
{
    checkLenient(cards, json);
    const QJsonArray array = json.toArray();
    // i counts only object elements, so each card is paired with the element it came from: for
    // [{}, 5, {}], cards[0] goes with element 0 and cards[1] with element 2. checkLenient has
    // already shown the counts match, which keeps cards[i] in range.
    qsizetype i = 0;
    for (const QJsonValue &element : array) {
        if (element.isObject())
            useCard(cards[i++], element.toObject());
    }
}

QJsonValue member(const QJsonValue &body, const char *key)
{
    // A body that is not an object, or a key that is absent, gives an undefined value, which the
    // lenient check counts as no elements.
    return body.toObject().value(QLatin1String(key));
}

// Each reader as the repositories call it on an answer body.
const std::function<void(const QJsonValue &)> readers[] = {
    [](const QJsonValue &body) {
        const QJsonObject json = objectOf(body, "Me");
        useMe(Me::fromJson(json), json);
    },
    [](const QJsonValue &body) {
        const SignIn signIn = SignIn::fromJson(body);
        // The Me is checked against the body's "user" member, the object it was read from.
        useMe(signIn.me, member(body, "user").toObject());
    },
    [](const QJsonValue &body) { useProfile(Profile::fromJson(objectOf(body, "Profile"))); },
    [](const QJsonValue &body) { usePhoto(Photo::fromJson(objectOf(body, "Photo"))); },
    [](const QJsonValue &body) { useInterest(Interest::fromJson(objectOf(body, "Interest"))); },
    [](const QJsonValue &body) { (void)Gift::fromJson(objectOf(body, "Gift")); },
    [](const QJsonValue &body) { useMessage(Message::fromJson(objectOf(body, "Message"))); },
    [](const QJsonValue &body) {
        const QJsonObject json = objectOf(body, "Matchup");
        useMatchup(Matchup::fromJson(json), json);
    },
    [](const QJsonValue &body) {
        const MessagePage page = MessagePage::fromJson(body);
        const QJsonValue data = member(body, "data");
        checkLenient(page.messages, data);
        // Oldest first: the service's list reversed.
        QList<qint64> ids;
        // Prepending reverses the order: data with ids 1, 2, 3 gives ids 3, 2, 1, and the page's
        // messages must come in that order.
        for (const QJsonValue &element : data.toArray()) {
            if (element.isObject())
                ids.prepend(element.toObject().value(QLatin1String("id")).toInteger());
        }
        for (qsizetype i = 0; i < page.messages.size(); ++i) {
            useMessage(page.messages[i]);
            // ids has one entry per object element, which is as many as messages after
            // checkLenient, so ids[i] is in range.
            FUZZ_REQUIRE(page.messages[i].id == ids[i]);
        }
    },
    [](const QJsonValue &body) { (void)Option::fromJson(objectOf(body, "Option")); },
    [](const QJsonValue &body) {
        const Options options = Options::fromJson(body);
        checkLenient(options.genders, member(body, "genders"));
        checkLenient(options.reportReasons, member(body, "report_reasons"));
        // Each report reason gives exactly one item.
        FUZZ_REQUIRE(options.reportReasonItems().size() == options.reportReasons.size());
        const QJsonValue reactions = member(body, "reactions");
        // Every reaction element counts, not only objects, and only when the member is an array.
        if (reactions.isArray())
            FUZZ_REQUIRE(options.reactions.size() == reactions.toArray().size());
    },
    [](const QJsonValue &body) {
        useVerification(Verification::fromJson(objectOf(body, "Verification")));
    },
    [](const QJsonValue &body) {
        const VerificationState state = VerificationState::fromJson(body);
        if (state.data)
            useVerification(*state.data);
        (void)state.canSubmit();
    },
    [](const QJsonValue &body) {
        const QJsonObject json = objectOf(body, "UserCard");
        useCard(UserCard::fromJson(json), json);
    },
    [](const QJsonValue &body) { useCards(Deck::fromJson(body).cards, member(body, "data")); },
    [](const QJsonValue &body) {
        const SwipeResult result = SwipeResult::fromJson(body);
        // Each optional part is checked against the member it was read from.
        if (result.matchup)
            useMatchup(*result.matchup, member(body, "matchup").toObject());
        if (result.matchedUser)
            useCard(*result.matchedUser, member(body, "matched_user").toObject());
    },
    [](const QJsonValue &body) {
        const PeopleList list = PeopleList::fromJson(body);
        useCards(list.cards, member(body, "data"));
    },
    // The wrapped lists: `data` must be a list, and every element a record.
    [](const QJsonValue &body) {
        const auto matchups = JsonReader::strictListOf<Matchup>(
            dataOf(body, "Matchup"), "Matchup",
            [](const JsonReader &r) { return Matchup::fromJson(r.object()); });
        const QJsonArray data = member(body, "data").toArray();
        // A strict list keeps every element, so data[i] is the element that matchups[i] was read
        // from.
        FUZZ_REQUIRE(matchups.size() == data.size());
        for (qsizetype i = 0; i < matchups.size(); ++i)
            useMatchup(matchups[i], data[i].toObject());
    },
    [](const QJsonValue &body) {
        const auto cards = JsonReader::strictListOf<UserCard>(
            dataOf(body, "UserCard"), "UserCard",
            [](const JsonReader &r) { return UserCard::fromJson(r.object()); });
        // The count must match before useCards pairs cards with elements.
        FUZZ_REQUIRE(cards.size() == member(body, "data").toArray().size());
        useCards(cards, member(body, "data"));
    },
    [](const QJsonValue &body) {
        const auto interests = JsonReader::strictListOf<Interest>(
            dataOf(body, "Interest"), "Interest",
            [](const JsonReader &r) { return Interest::fromJson(r.object()); });
        for (const Interest &interest : interests)
            useInterest(interest);
    },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quietQt();
    // The first byte selects the reader, so an empty input gives nothing to run.
    if (size == 0)
        return 0;
    const QByteArray raw = fuzz::bytes(data + 1, size - 1);
    // value_or evaluates its argument first, so the text reading is made on every input and used
    // only when JSON decoding gives nothing.
    const QJsonValue body = fuzz::answerBody(raw, true).value_or(*fuzz::answerBody(raw, false));
    // There are 20 readers: byte 45 selects index 5, the Gift reader. Because 256 % 20 is 16,
    // readers 0 to 15 are picked by 13 byte values each and readers 16 to 19 by 12.
    const auto &read = readers[data[0] % std::size(readers)];
    // Only these two exceptions count as a refusal; any other escapes, and the fuzzer reports it
    // as a crash.
    try {
        read(body);
    } catch (const UnreadableAnswer &) {
    } catch (const ApiException &) {
    }
    return 0;
}
