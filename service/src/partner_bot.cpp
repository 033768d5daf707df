/*
 * Plays the demo accounts' side of chats and profile activity. Work arrives through run as a job
 * kind and a subject id. For reply, the code reads the matchup, the human's latest message and how
 * many messages the bot has sent, picks a canned phrase, marks the human's messages read and
 * inserts the answer. review settles a pending selfie check, and welcome has up to three demo
 * accounts visit a newcomer, with the first of them liking them back. Every phrase is picked by
 * arithmetic on ids and counts, so the same database state always gives the same phrase, and
 * likesBack decides liking back without touching the database.
 */
#include "partner_bot.h"

#include "clock.h"
#include "database.h"
#include "people.h"
#include "reference_data.h"

#include <string>
#include <vector>

namespace PartnerBot {

namespace {

// Used only while the bot has sent nothing in the matchup, and picked by the matchup id.
const std::vector<std::string> kGreetings = {
    "Привет! Рада познакомиться 😊 Как твой день?",
    "Привет-привет! Ты первым написал, это плюс 😉",
    "Привет! Давно хотелось с кем-то нормально поболтать. Чем занимаешься?",
};
// Used when the human's last message contains a '?', and picked by how many messages the bot has
// already sent.
const std::vector<std::string> kAnswers = {
    "Хороший вопрос! Дай подумать… пожалуй, да 🙂 А ты "
    "как "
    "считаешь?",
    "Сложно сказать однозначно, но мне нравится ход твоих мыслей.",
    "Честно? Ещё не решила. А у тебя какой вариант?",
};
// The gift's emoji goes between the two halves.
const std::vector<std::pair<std::string, std::string>> kThanks = {
    {"Ой, спасибо за подарок! ", " Очень приятно."},
    {"Это мне? ", " Спасибо, ты меня балуешь 😊"},
    {"Какой милый подарок ", " Спасибо!"},
};
// Picked by the id of the photo message being answered.
const std::vector<std::string> kPhotoReplies = {
    "Классное фото! 📸 Где это?",
    "Красиво! А где это снято? 📷",
    "Вау, вот это вид 😍 Хочу туда же!",
};
// Fallback chatter, rotated by the bot's message count plus the matchup id, so chats at the same
// point of a conversation need not get the same line.
const std::vector<std::string> kSmallTalk = {
    "Интересно! Расскажи подробнее 🙂",
    "Ха-ха, согласна 😄",
    "А я в выходные наконец выбралась за город. Ты любишь природу?",
    "Кстати, какую музыку слушаешь? Ищу, что бы новое включить 🎧",
    "Слушай, а давай как-нибудь выпьем кофе? ☕",
    "Ты смешной 😄 Мне нравится с тобой переписываться.",
};

// Fits the phrases to the speaker: the lists are written in a woman's voice.
std::string voice(const Person &bot, std::string text)
{
    if (bot.gender == "female")
        return text;
    // Each pair replaces only its first occurrence. The pairs change both the speaker's own forms
    // and the words addressed to the other person, chosen by the bot's gender alone, e.g. "Рада"
    // becomes "Рад" for a male bot.
    const std::pair<const char *, const char *> swaps[] = {
        {"Рада", "Рад"},
        {"рада", "рад"},
        {"решила", "решил"},
        {"выбралась", "выбрался"},
        {"согласна", "согласен"},
        {"Ты первым написал", "Ты первой написала"},
        {"Ты смешной", "Ты классная"},
    };
    for (const auto &[from, to] : swaps) {
        const auto at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, std::string(from).size(), to);
    }
    return text;
}

// Returns without writing when the matchup, either person or any human message is missing, or when
// the pair is not exactly one bot and one human.
void reply(Database &db, int64_t matchupId)
{
    int64_t a = 0, b = 0;
    {
        Query q = db.query("SELECT user_a, user_b FROM matchups WHERE id = ?", matchupId);
        if (!q.next())
            return;
        a = q.i64(0);
        b = q.i64(1);
    }
    const auto first = People::load(db, a);
    const auto second = People::load(db, b);
    if (!first || !second)
        return;
    // Takes whichever side is the bot; the check below drops pairs of two bots or two humans,
    // where this pick would be wrong.
    const Person &bot = first->isBot ? *first : *second;
    const Person &human = first->isBot ? *second : *first;
    if (!bot.isBot || human.isBot)
        return;

    struct Last
    {
        int64_t id = 0;
        std::string body;
        bool photo = false;
        std::string gift;
    };
    Last last;
    {
        Query q = db.query("SELECT id, body, photo_file IS NOT NULL, gift_key FROM messages"
                           " WHERE matchup_id = ? AND sender_id = ? ORDER BY id DESC LIMIT 1",
                           matchupId, human.id);
        // With no human message yet the bot never opens the conversation itself.
        if (!q.next())
            return;
        // The third column is the 0 or 1 of the IS NOT NULL test; a missing gift key becomes an
        // empty string, which means no gift.
        last = {q.i64(0), q.text(1), q.i64(2) != 0, q.optText(3).value_or("")};
    }
    // Zero here selects a greeting below.
    const int64_t said = db.scalar("SELECT COUNT(*) FROM messages WHERE matchup_id = ?"
                                   " AND sender_id = ?",
                                   matchupId, bot.id)
                             .value_or(0);
    std::string text;
    // Cases are tried in priority order: gift, photo, first reply, question, small talk. Example:
    // a gift in message 10 takes kThanks[10 % 3], the second pair; a gift key unknown to Reference
    // still gets a generic gift emoji.
    if (!last.gift.empty()) {
        const NamedEmoji *gift = Reference::findGift(last.gift);
        const auto &[before, after] = kThanks[static_cast<size_t>(last.id) % kThanks.size()];
        text = before + (gift ? gift->emoji : "🎁") + after;
    } else if (last.photo) {
        text = kPhotoReplies[static_cast<size_t>(last.id) % kPhotoReplies.size()];
    } else if (said == 0) {
        text = kGreetings[static_cast<size_t>(matchupId) % kGreetings.size()];
    } else if (last.body.find('?') != std::string::npos) {
        text = kAnswers[static_cast<size_t>(said) % kAnswers.size()];
    } else {
        // Example: said 2 in matchup 5 gives (2 + 5) % 6 = 1, the second small-talk line.
        text = kSmallTalk[static_cast<size_t>(said + matchupId) % kSmallTalk.size()];
    }

    const int64_t now = Clock::now();
    // Runs before the insert and filters on the human's id, so the answer about to be written is
    // never caught by it.
    db.run("UPDATE messages SET read_at = ? WHERE matchup_id = ? AND sender_id = ?"
           " AND read_at IS NULL",
           now, matchupId, human.id);
    // Messages whose id is a multiple of 3 get a heart, unless they already carry a reaction.
    if (last.id % 3 == 0)
        db.run("UPDATE messages SET reaction = ? WHERE id = ? AND reaction IS NULL", "❤️",
               last.id);
    // voice() is applied last, so text from any list matches the bot's gender.
    db.run("INSERT INTO messages (matchup_id, sender_id, body, created_at) VALUES (?, ?, ?, ?)",
           matchupId, bot.id, voice(bot, text), now);
}

// Ids that are unknown or no longer pending are left alone, so running the job a second time
// changes nothing.
void review(Database &db, int64_t verificationId, bool refuse)
{
    int64_t userId = 0;
    {
        Query q = db.query("SELECT user_id FROM verifications WHERE id = ? AND status = 'pending'",
                           verificationId);
        if (!q.next())
            return;
        userId = q.i64(0);
    }
    // The stand-in moderator approves a selfie when there are profile photos to compare it with,
    // unless the service was started to refuse every one.
    const bool approve
        = !refuse && db.scalar("SELECT 1 FROM photos WHERE user_id = ?", userId).has_value();
    // A refused or photo-less request is stored as rejected; only an approval touches the users
    // row.
    db.run("UPDATE verifications SET status = ?, reviewed_at = ? WHERE id = ?",
           approve ? "approved" : "rejected", Clock::now(), verificationId);
    if (approve)
        db.run("UPDATE users SET is_verified = 1 WHERE id = ?", userId);
}

// Does nothing for unknown users or for bots.
void welcome(Database &db, int64_t userId)
{
    const auto user = People::load(db, userId);
    if (!user || user->isBot)
        return;
    // ?1 is the user id and ?2 their gender. Eligible bots are unbanned, seek everyone or this
    // gender, have no block in either direction and have not visited yet. The modulo mixes bot and
    // user ids into a fixed order per user, e.g. bot 5 for user 2 sorts by (155 + 34) % 97 = 92.
    const std::vector<int64_t> bots = db.column(
        "SELECT u.id FROM users u WHERE u.is_bot = 1 AND u.is_banned = 0"
        " AND (u.seeking = 'everyone' OR u.seeking = ?2)"
        " AND NOT EXISTS (SELECT 1 FROM blocks b WHERE (b.user_id = ?1 AND b.blocked_id = u.id)"
        "   OR (b.user_id = u.id AND b.blocked_id = ?1))"
        " AND NOT EXISTS (SELECT 1 FROM visits v WHERE v.visitor_id = u.id AND v.visited_id = ?1)"
        " ORDER BY (u.id * 31 + ?1 * 17) % 97 LIMIT 3",
        userId, user->gender);
    const int64_t now = Clock::now();
    for (size_t i = 0; i < bots.size(); ++i) {
        // Visits are spaced two minutes apart going back: the first bot now, the second 120 s
        // earlier, the third 240 s earlier. OR REPLACE overwrites a clashing row instead of
        // failing.
        db.run(
            "INSERT OR REPLACE INTO visits (visitor_id, visited_id, visited_at) VALUES (?, ?, ?)",
            bots[i], userId, now - static_cast<int64_t>(i) * 120);
    }
    if (!bots.empty()) {
        // OR IGNORE skips the insert when it clashes with an existing row instead of failing.
        db.run("INSERT OR IGNORE INTO swipes (user_id, target_id, action, created_at)"
               " VALUES (?, ?, 'like', ?)",
               bots.front(), userId, now);
    }
}

} // namespace

void run(Database &db, const std::string &kind, int64_t subjectId)
{
    // Unknown kinds are ignored; "review" and "refuse" share one handler that differs only in the
    // refuse flag.
    if (kind == "reply")
        reply(db, subjectId);
    else if (kind == "review")
        review(db, subjectId, false);
    else if (kind == "refuse")
        review(db, subjectId, true);
    else if (kind == "welcome")
        welcome(db, subjectId);
}

bool likesBack(const Person &bot, int64_t userId, int64_t likesGiven)
{
    if (!bot.isBot)
        return false;
    // The first like and every fourth after it are always answered, so whoever tries the deck
    // gets a match within a few likes whatever order the cards come in; the rest is up to the
    // demo person's warmth, the same answer for the same pair every time.
    if (likesGiven % 4 == 0)
        return true;
    // For non-negative ids the roll is fixed per bot and user, in 0..99. Example: bot 3 and user
    // 10 give (23757 + 310) % 100 = 67, which is liked back when botWarmth is above 67; warmth 0
    // never passes here and warmth 100 always does.
    const int64_t roll = (bot.id * 7919 + userId * 31) % 100;
    return roll < bot.botWarmth;
}

} // namespace PartnerBot
