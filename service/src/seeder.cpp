/*
 * Fills an empty database with demo people, their photos and interests, and a demo account that
 * already has matches, conversations, likes and visitors, all in one transaction. `seed` draws
 * each person's attributes from a fixed-seed generator, inserts the rows, then hands the people
 * list to `seedDemoLife` for the demo account's history. Photos get only a file name and a row
 * that describes the image (`portraits` or `chat_pictures`); the image itself is painted when it
 * is first requested. `isEmpty` lets the caller decide whether to seed, and `keepDemoBoosts` later
 * pushes forward the boosts that `seed` handed out.
 */
#include "seeder.h"

#include "clock.h"
#include "database.h"
#include "media_store.h"
#include "passwords.h"
#include "photo_painter.h"
#include "reference_data.h"
#include "settings.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace Seeder {

namespace {

// How long the demo people who are boosted stay so, from the service's start.
constexpr int64_t kDemoBoostSeconds = 3 * 3600;

// What `seedDemoLife` needs of each inserted person: the row id, the name used to look people up,
// and gender and seeking to pick partners for the demo account.
struct Seeded
{
    int64_t id;
    std::string name;
    std::string gender;
    std::string seeking;
};

// Returns an ISO date `age` years and 20 to 340 days before Qt's current local date. Because the
// extra days stay under a year, the person turns out exactly `age` years old: at age 30 and 100
// days back, the birthday was 100 days ago.
std::string birthdateFor(int age, std::mt19937 &rng)
{
    const int daysBack = std::uniform_int_distribution<int>(20, 340)(rng);
    return QDate::currentDate()
        .addYears(-age)
        .addDays(-daysBack)
        .toString(Qt::ISODate)
        .toStdString();
}

// Photos are drawn when they are first asked for (see Service::routesMedia): the seed only
// says what each one shows, which keeps a fresh start quick.
void addPhotos(Database &db, int64_t userId, const std::string &name, int count, int64_t now)
{
    // Each photo gets a new file name and positions 0, 1, 2…, in the order they are inserted.
    for (int i = 0; i < count; ++i) {
        db.run("INSERT INTO photos (user_id, file, position, created_at) VALUES (?, ?, ?, ?)",
               userId, MediaStore::newName(), i, now);
        // Must follow the photos insert directly, since `lastInsertId` then holds that photo's id.
        // The user id serves as the painting seed and the position as the scene, so each photo of
        // a person shows a different scene.
        db.run("INSERT INTO portraits (photo_id, name, seed, scene) VALUES (?, ?, ?, ?)",
               db.lastInsertId(), name, userId, i);
    }
}

// Positions follow the order of `ids`. `OR IGNORE` drops a repeated id, keeping the position of
// its first occurrence.
void addInterests(Database &db, int64_t userId, std::vector<int64_t> ids)
{
    for (size_t i = 0; i < ids.size(); ++i)
        db.run("INSERT OR IGNORE INTO user_interests (user_id, interest_id, position)"
               " VALUES (?, ?, ?)",
               userId, ids[i], static_cast<int64_t>(i));
}

// Picks 3 to 7 distinct interest ids from 1 to N, the same numbering that `Schema::apply` gives
// the reference list. It shuffles all ids and keeps the first few.
std::vector<int64_t> randomInterests(std::mt19937 &rng)
{
    std::vector<int64_t> all(Reference::interests().size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int64_t>(i + 1);
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(std::uniform_int_distribution<size_t>(3, 7)(rng));
    return all;
}

// A text-only message. An empty `readAt` is stored as NULL, which leaves the message unread.
int64_t insertMessage(Database &db, int64_t matchup, int64_t sender, const std::string &body,
                      int64_t at, std::optional<int64_t> readAt)
{
    db.run("INSERT INTO messages (matchup_id, sender_id, body, read_at, created_at)"
           " VALUES (?, ?, ?, ?, ?)",
           matchup, sender, body, readAt, at);
    return db.lastInsertId();
}

// Stores the smaller id in `user_a`, so a couple maps to one row under `UNIQUE(user_a, user_b)`
// whichever side is passed first. It also records a like in each direction; `OR IGNORE` keeps any
// swipe already stored for that pair.
int64_t insertMatchup(Database &db, int64_t a, int64_t b, int64_t at)
{
    db.run("INSERT INTO matchups (user_a, user_b, created_at) VALUES (?, ?, ?)", std::min(a, b),
           std::max(a, b), at);
    // Read before the swipes insert, which would replace the last insert id.
    const int64_t id = db.lastInsertId();
    db.run("INSERT OR IGNORE INTO swipes (user_id, target_id, action, created_at)"
           " VALUES (?, ?, 'like', ?), (?, ?, 'like', ?)",
           a, b, at, b, a, at);
    return id;
}

// Stores a conversation, oldest line first. Each side reads the other's messages shortly before
// answering; what has no answer yet stays unread. Photos are drawn when first asked for.
void insertConversation(Database &db, int64_t matchup, int64_t demo, int64_t partner,
                        const std::vector<ChatLine> &lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const ChatLine &line = lines[i];
        std::optional<int64_t> readAt;
        // A line counts as read 40 s before the other side's next line, but never before it was
        // sent. For a line sent at 1000 and answered at 1020, `max(1000, 980)` gives 1000. Lines
        // with no later answer keep NULL and stay unread.
        for (size_t j = i + 1; j < lines.size(); ++j) {
            if (lines[j].mine != line.mine) {
                readAt = std::max(line.at, lines[j].at - 40);
                break;
            }
        }
        // A slip in the scripts would show as a message the client cannot draw.
        if (line.gift && !Reference::findGift(line.gift))
            throw std::logic_error(std::string("unknown gift in a seeded chat: ") + line.gift);
        // The reaction has to be one of the reference reactions, compared as strings.
        if (line.reaction
            && std::find(Reference::reactions().begin(), Reference::reactions().end(),
                         line.reaction)
                   == Reference::reactions().end())
            throw std::logic_error(std::string("unknown reaction in a seeded chat: ")
                                   + line.reaction);
        // Only a new file name is stored; the picture is painted on its first request from the
        // `chat_pictures` row below.
        const std::optional<std::string> photo
            = line.picture ? std::optional<std::string>(MediaStore::newName()) : std::nullopt;
        db.run("INSERT INTO messages (matchup_id, sender_id, body, photo_file, gift_key, reaction,"
               " read_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               matchup, line.mine ? demo : partner, line.body, photo,
               line.gift ? std::optional<std::string>(line.gift) : std::nullopt,
               line.reaction ? std::optional<std::string>(line.reaction) : std::nullopt, readAt,
               line.at);
        // `lastInsertId` is the message just inserted. The painting seed comes from the matchup id
        // and the line index, so each message keeps the same picture.
        if (line.picture)
            db.run("INSERT INTO chat_pictures (message_id, seed, scene) VALUES (?, ?, ?)",
                   db.lastInsertId(), matchup * 31 + static_cast<int64_t>(i), line.picture);
    }
}

// The demo account's first conversations, likes and guests, so every screen has content.
void seedDemoLife(Database &db, int64_t demo, const std::vector<Seeded> &people, int64_t now)
{
    // Women who would see the demo account, kept in `demoPeople` order. The fixed indexes below go
    // up to 15, so at least 16 such people are needed, or `at()` throws and the whole seed fails.
    std::vector<int64_t> women;
    for (const Seeded &p : people) {
        if (p.gender == "female" && (p.seeking == "male" || p.seeking == "everyone"))
            women.push_back(p.id);
    }
    // Matchups: with a conversation that waits for an answer, a read one, and a fresh match; more
    // conversations and matches below.
    const int64_t chatA = insertMatchup(db, demo, women.at(1), now - 3 * 86400);
    // Timeline of this chat: both greetings three days ago, the demo account's question two days
    // ago, and her two answers within the last hour. Her answers have no read time, so the chat
    // waits for the demo account.
    insertMessage(db, chatA, demo, "Привет! Классные фото с крыш, где это?", now - 3 * 86400 + 600,
                  now - 3 * 86400 + 900);
    insertMessage(db, chatA, women.at(1), "Привет! Это на Китай-городе, могу показать 😊",
                  now - 3 * 86400 + 1200, now - 3 * 86400 + 1500);
    insertMessage(db, chatA, demo, "Давай! В субботу свободна?", now - 2 * 86400,
                  now - 2 * 86400 + 60);
    // Her last two messages are stored without a read time, so they count as unread.
    insertMessage(db, chatA, women.at(1), "Суббота отлично подходит!", now - 3600, std::nullopt);
    insertMessage(
        db, chatA, women.at(1),
        "Только возьми тёплую куртку, наверху ветрено 🙂",
        now - 3500, std::nullopt);

    // Here the demo account answered last and she read it, so this chat needs no reply from him.
    const int64_t chatB = insertMatchup(db, demo, women.at(6), now - 86400);
    insertMessage(db, chatB, women.at(6),
                  "Привет! Видела, ты тоже любишь горы ⛰️",
                  now - 80000, now - 79000);
    insertMessage(db, chatB, demo, "Да! Прошлым летом был на Алтае. А ты?", now - 78000,
                  now - 70000);

    // A match from two hours ago with no messages.
    insertMatchup(db, demo, women.at(9), now - 7200);

    // Finds a person by exact name. A name missing from `demoPeople` throws and stops the whole
    // seed.
    const auto named = [&people](const char *name) {
        const auto it = std::find_if(people.begin(), people.end(),
                                     [name](const Seeded &p) { return p.name == name; });
        if (it == people.end())
            throw std::logic_error(std::string("no demo person named ") + name);
        return it->id;
    };
    // A long talk over several days, with photos, a gift and reactions; her last words unread.
    const int64_t vera = named("Вера");
    // The matchup is dated six days back, before the first line of `coffeeShopTalk`, which starts
    // five days before today's midnight.
    insertConversation(db, insertMatchup(db, demo, vera, now - 6 * 86400), demo, vera,
                       coffeeShopTalk(now));

    // She gave a gift for the first message and asked a question; his answer is not read yet.
    const int64_t svetlana = named("Светлана");
    // Two days ago. His last line is dated one day ago and nothing follows it, so it stays unread.
    const int64_t evening = now - 2 * 86400;
    insertConversation(
        db, insertMatchup(db, demo, svetlana, now - 3 * 86400), demo, svetlana,
        {{true,
          "Привет, Светлана! Психолог и настолки — опасное сочетание, ты же всех видишь насквозь 😄",
          evening},
         {false, "Ха-ха, только по выходным 😄 Привет!", evening + 780},
         {false, "Это тебе за лучшее первое сообщение за неделю", evening + 840, "star"},
         {true, "Спасибо, очень приятно! ⭐", evening + 2400, nullptr, 0, "❤️"},
         {false, "А в какие игры любишь играть?", evening + 3900},
         {true, "«Кодовые имена» и «Эволюцию». А ты?", now - 86400 + 600}});

    // She wrote first, with a rose and a question, a few hours ago.
    const int64_t inna = named("Инна");
    // A gift with an empty body, then her question. No line of his follows, so both stay unread.
    insertConversation(db, insertMatchup(db, demo, inna, now - 30 * 3600), demo, inna,
                       {{false, "", now - 3 * 3600 - 60, "rose"},
                        {false, "Привет! Давай делиться музыкой? Что у тебя сейчас в плейлисте? 🎧",
                         now - 3 * 3600}});

    // New matches without a word yet. Like Инна, they live too far or are too young for the
    // account's search settings (matched before these were narrowed), so the deck keeps its size.
    insertMatchup(db, demo, named("Татьяна"), now - 40 * 60);
    insertMatchup(db, demo, named("Евгения"), now - 5 * 3600);
    insertMatchup(db, demo, named("Майя"), now - 26 * 3600);

    // People who already like the demo account, three of them with a super-like.
    const std::vector<size_t> likers = {0, 2, 3, 5, 10, 13, 7, 12, 14};
    // The first three entries send super-likes, and each liker is 90 minutes (5400 s) earlier than
    // the previous one. `OR IGNORE` keeps a swipe already stored for the pair, such as the like
    // from a matchup.
    for (size_t i = 0; i < likers.size(); ++i) {
        db.run("INSERT OR IGNORE INTO swipes (user_id, target_id, action, created_at)"
               " VALUES (?, ?, ?, ?)",
               women.at(likers[i]), demo, i < 3 ? "superlike" : "like",
               now - static_cast<int64_t>(i) * 5400);
    }
    // Guests of the last days.
    const int64_t ago[]
        = {300, 600, 2400, 3 * 3600, 5 * 3600, 20 * 3600, 36 * 3600, 3 * 86400, 6 * 86400};
    const std::vector<size_t> guests = {4, 3, 0, 7, 5, 11, 14, 2, 15};
    // `ago[i]` goes with `guests[i]`. `INSERT OR REPLACE` on the (visitor, visited) key keeps only
    // the latest visit of a repeated guest.
    for (size_t i = 0; i < guests.size(); ++i)
        db.run(
            "INSERT OR REPLACE INTO visits (visitor_id, visited_id, visited_at) VALUES (?, ?, ?)",
            women.at(guests[i]), demo, now - ago[i]);
}

} // namespace

// True when the `users` table has no row at all, whoever created it.
bool isEmpty(Database &db)
{
    ReadLock lock(db);
    return !lock->scalar("SELECT 1 FROM users LIMIT 1").has_value();
}

void seed(Database &db, const Settings &settings)
{
    // A fixed seed, so the attribute draws come out the same on every run with the same people
    // list and standard library.
    std::mt19937 rng(20240917);
    const int64_t now = Clock::now();
    // The password is hashed before the transaction opens, so the transaction is not held during
    // hashing.
    const std::string demoHash = Passwords::hash(settings.demoPassword, settings.hashIterations);

    Transaction tx(db);
    std::vector<Seeded> people;
    for (const DemoPerson &p : demoPeople()) {
        const CityEntry *city = Reference::findCity(p.city);
        // Scatters each person up to 0.08 degrees around the centre of their city. `findCity` has
        // to know every city in `demoPeople`, because `city` is used without a check.
        std::uniform_real_distribution<double> jitter(-0.08, 0.08);
        const bool female = std::string(p.gender) == "female";
        // Women get a height of 158 to 178 and men 172 to 194.
        const int height
            = std::uniform_int_distribution<int>(female ? 158 : 172, female ? 178 : 194)(rng);
        // About 40 % of people show as online and about 45 % as verified.
        const bool online = std::uniform_int_distribution<int>(0, 99)(rng) < 40;
        const int warmth = std::uniform_int_distribution<int>(35, 85)(rng);
        const bool verified = std::uniform_int_distribution<int>(0, 99)(rng) < 45;
        const int64_t lastSeen = now - std::uniform_int_distribution<int>(600, 4 * 86400)(rng);
        // Boosts the people at indexes 4, 15, 26… of the list.
        const bool boosted = people.size() % 11 == 4;
        // `is_onboarded` and `is_bot` are written as literal 1. The age range is age − 8 (at least
        // 18) to age + 10, so a person of 22 seeks ages 18 to 32.
        tx->run("INSERT INTO users (name, gender, birthdate, bio, city, lat, lon, height, seeking,"
                " relationship_goal, min_age, max_age, is_verified, boosted_until, is_onboarded,"
                " is_bot, bot_online, bot_warmth, last_seen_at, created_at)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, ?)",
                p.name, p.gender, birthdateFor(p.age, rng), p.bio, p.city, city->lat + jitter(rng),
                city->lon + jitter(rng), height, p.seeking, p.goal, std::max(18, p.age - 8),
                p.age + 10, verified,
                boosted ? std::optional<int64_t>(now + kDemoBoostSeconds) : std::nullopt, online,
                warmth, lastSeen, now - 30 * 86400);
        const int64_t id = tx->lastInsertId();
        // Each person gets between one photo and one per scene the painter offers.
        addPhotos(tx.db(), id, p.name,
                  std::uniform_int_distribution<int>(1, PhotoPainter::kScenes)(rng), now);
        addInterests(tx.db(), id, randomInterests(rng));
        people.push_back({id, p.name, p.gender, p.seeking});
    }

    // `moscow` is used without a null check, so the reference cities must include it.
    const CityEntry *moscow = Reference::findCity("Москва");
    tx->run("INSERT INTO users (email, password_hash, name, gender, birthdate, bio, city, lat, lon,"
            " height, seeking, relationship_goal, min_age, max_age, max_distance, is_onboarded,"
            " last_seen_at, created_at)"
            " VALUES (?, ?, ?, 'male', ?, ?, ?, ?, ?, 182, 'female', 'long_term', 20, 40, 100, 1,"
            " ?, ?)",
            settings.demoEmail, demoHash, "Алексей", birthdateFor(29, rng),
            "Инженер, люблю горы, кофе и хорошее кино. Ищу человека, с которым интересно и легко.",
            moscow->name, moscow->lat, moscow->lon, now, now - 60 * 86400);
    const int64_t demo = tx->lastInsertId();
    addPhotos(tx.db(), demo, "Алексей", 3, now);
    // Fixed reference positions. They rely on the id numbering in `Schema::apply` and on the
    // reference list holding at least 16 interests.
    addInterests(tx.db(), demo, {1, 15, 16, 13, 2});
    // Runs in the same transaction, so the people and the demo account's history are committed
    // together or not at all.
    seedDemoLife(tx.db(), demo, people, now);
    tx.commit();
}

// Only seeded people (`is_bot`) with a boost are touched. A boost that ends within half its length
// (1.5 h), or has already ended, is reset to a full 3 h from now; rows with NULL, never boosted,
// stay as they are.
void keepDemoBoosts(Database &db)
{
    const int64_t now = Clock::now();
    Transaction tx(db);
    tx->run("UPDATE users SET boosted_until = ? WHERE is_bot = 1 AND boosted_until IS NOT NULL"
            " AND boosted_until < ?",
            now + kDemoBoostSeconds, now + kDemoBoostSeconds / 2);
    tx.commit();
}

} // namespace Seeder
