/*
 * Builds the scripted several-day conversation between the demo account and one demo person, as
 * `ChatLine` rows timed relative to a given moment. Fixed tables hold the phrases: a morning
 * greeting and a night farewell for each day, the topics each day brings up in `kDays`, and a
 * final exchange within the last hour. `coffeeShopTalk` walks the days from oldest to newest and
 * turns each phrase into a timestamped line. The pause before each line depends only on how many
 * lines came before it, so the same `now` always yields the same lines. The seeder stores the
 * result and checks its gifts and reactions against reference data.
 */
#include "photo_painter.h"
#include "seeder.h"

namespace Seeder {

namespace {

using PhotoPainter::Snapshot;

// `Me` is the demo account's side and maps to `ChatLine::mine`; `Her` is the other person's side.
enum Who { Me, Her };

// One scripted message. `gift` and `reaction` are reference keys that `insertConversation` checks
// before storing, so a key missing from the reference data stops the seed.
struct Phrase
{
    Who who;
    const char *text;
    const char *gift = nullptr;
    // `Snapshot(0)` means no picture. Any other value is cast to int for `ChatLine::picture` and
    // makes the seeder create a photo file name and a `chat_pictures` row.
    Snapshot picture = Snapshot(0);
    const char *reaction = nullptr;
};
using Exchange = std::vector<Phrase>;

// A morning hello and an evening goodbye of each day; every day takes a different one.
const std::vector<Exchange> kMornings = {
    {{Me, "Доброе утро! Как спалось?"}, {Her, "Доброе! Отлично, только будильник проспала 🙈"}},
    {{Her, "Доброе утро ☀️ Уже на работе?"},
     {Me, "Привет! Только доехал, пробки сегодня жуткие"}},
    {{Me, "Привет! Какие планы на сегодня?"},
     {Her, "Привет! Смена до шести, потом свободна 🙂"}},
    {{Her, "Утро! Ты жаворонок или сова?"},
     {Me, "Скорее сова, но работа сделала из меня жаворонка 😅"}},
    {{Me, "Доброе утро, Вера!"}, {Her, "Доброе! Уже вторую чашку допиваю ☕"}},
};
// Picked by `(d * 3 + 1) % 5`: days 0 to 4 get entries 1, 4, 2, 0, 3, so no farewell repeats.
const std::vector<Exchange> kNights = {
    {{Me, "Ладно, пойду спать. Спокойной ночи!"}, {Her, "Сладких снов 🌙"}},
    {{Her, "Всё, убегаю спать, завтра открываю кофейню в семь"},
     {Me, "Спокойной ночи! Не проспи 😉"}},
    {{Me, "Было приятно поболтать. До завтра?"}, {Her, "До завтра 😊"}},
    {{Her, "Спокойной ночи! Спасибо за вечер, было здорово 💛"}, {Me, "И тебе добрых снов"}},
    {{Me, "Уже почти полночь, а мы всё болтаем 😄"}, {Her, "И правда! Всё, спать. Спокойной ночи!"}},
};

// What the days are about, in the order they come up.
const std::vector<Exchange> kTopics = {
    // 0: work
    {{Her, "Как у тебя на работе, всё спокойно?"},
     {Me, "Сдаём проект, так что весело 😅 А у вас в кофейне много народу?"},
     {Her, "С утра очередь до двери, все спешат"},
     {Her, "Зато днём тихо, можно поболтать с постоянными гостями"},
     {Me, "Наверное, вы уже всех знаете по именам"},
     {Her, "Почти! Один дедушка каждый день берёт капучино и рассказывает про внуков 😊", nullptr,
      Snapshot(0), "❤️"}},
    // 1: coffee
    {{Me, "Слушай, а какой кофе пьёшь ты сама?"},
     {Her, "Фильтр, без сахара и молока. Профдеформация 😄"},
     {Her, "Вот сегодняшняя воронка, эфиопия с ягодными нотами", nullptr, Snapshot::Coffee, "🔥"},
     {Me, "Выглядит очень аппетитно"},
     {Me, "А я всю жизнь пил растворимый… теперь даже стыдно признаться"},
     {Her, "Ничего, исправим! Приходи как-нибудь, сварю тебе что-нибудь особенное"}},
    // 2: music
    {{Her, "Что сейчас слушаешь?"},
     {Me, "Много джаза, особенно в дороге. А ты?"},
     {Her, "Всё подряд, от Земфиры до Чета Бейкера"},
     {Me, "Отличный разброс 😄 Скину тебе пару своих любимых альбомов"},
     {Her, "Давай! Буду слушать на смене 🎧"}},
    // 3: cinema
    {{Me, "Посмотрел вчера вторую «Дюну». Ты видела?"},
     {Her, "Нет ещё! Стоит идти в кино?"},
     {Me, "Однозначно, на большом экране совсем другое впечатление"},
     {Her, "Тогда, может, сходим вместе? 🙂"},
     {Me, "С удовольствием!"}},
    // 4: pets
    {{Her, "Кстати, ты любишь животных?"},
     {Me, "Очень! В детстве у нас была лайка по имени Граф"},
     {Her, "Какое благородное имя 😄 А у меня кот Кекс"},
     {Me, "Кекс и Вера из кофейни — звучит как название детской книжки", nullptr, Snapshot(0), "😂"},
     {Her, "Только Кекс уверен, что главный в доме он 😼", nullptr, Snapshot(0), "😂"}},
    // 5: lunch
    {{Me, "Ты уже обедала?"},
     {Her, "Только собираюсь. Что посоветуешь?"},
     {Me, "Если рядом есть тайское кафе, возьми том ям"},
     {Her, "Хорошая идея, так и сделаю 🍜"}},
    // 6: travel
    {{Her, "Ты где-нибудь был этим летом?"},
     {Me, "На Алтае, неделю ходили с палатками"},
     {Me, "Вот вид с перевала", nullptr, Snapshot::Hills, "😮"},
     {Her, "Какая красота 😍"},
     {Her, "Давно мечтаю туда поехать, но одной страшновато"},
     {Me, "С хорошей компанией совсем не страшно 🙂"}},
    // 7: books
    {{Her, "А что ты сейчас читаешь?"},
     {Me, "Перечитываю Стругацких, «Пикник на обочине»"},
     {Her, "Обожаю их! А мне больше всего нравится «Понедельник начинается в субботу»"},
     {Me, "Классика. Надо будет тоже перечитать", nullptr, Snapshot(0), "👍"}},
    // 8: weekend
    {{Me, "Какие планы на выходные?"},
     {Her, "Хочу выбраться в Коломенское, пока стоит тёплая погода"},
     {Her, "А ты?"},
     {Me, "Думал прокатиться на велосипеде вдоль реки"},
     {Her, "Завидую! Я на велосипеде сто лет не каталась"},
     {Me, "Значит, надо исправлять 😉"}},
    // 9: board games
    {{Me, "Ты играешь в настолки?"},
     {Her, "Иногда, в «Каркассон» с друзьями"},
     {Me, "Я тоже его люблю! Сыграем как-нибудь?"},
     {Her, "Только учти, я играю на победу 😏"}},
    // 10: a gift
    {{Me, "", "coffee", Snapshot(0), "❤️"},
     {Her, "Ой, это мне? Спасибо, очень мило ☕"},
     {Me, "Должен же хоть раз я угостить тебя кофе, а не наоборот 😄"},
     {Her, "Засчитано 😄"}},
    // 11: sunset
    {{Me, "Видела, какой сегодня был закат?"},
     {Her, "Да! Весь город розовый, я даже остановилась посмотреть"},
     {Her, "Успела сфотографировать с набережной", nullptr, Snapshot::Sea},
     {Me, "Красота! А я всё пропустил на совещании"},
     {Her, "Ничего, закатов будет ещё много 🙂"}},
    // 12: a long day
    {{Her, "Сегодня такой длинный день, ноги гудят"},
     {Me, "Отдыхай! Может, плед и сериал?"},
     {Her, "Именно так и планирую 😌"}},
};

// The last words, within the hour: a date is agreed and her answer waits to be read.
const Exchange kToday = {
    {Me, "Слушай, а давай в субботу наконец встретимся вживую?"},
    {Her, "Давай! Я как раз не работаю 🙂"},
    {Me, "Может, погуляем по Патриаршим, а потом в кино на «Дюну»?"},
    {Her, "Отличный план! В шесть у «Маяковской»?"},
    {Her, "И с тебя хорошее настроение, с меня — термос кофе ☕"},
};

// Topics for one day, at most three. `coffeeShopTalk` indexes `kThreeSlots` when there are three
// and `kTwoSlots` otherwise.
struct Day
{
    std::vector<int> topics; // indexes into kTopics, at lunch, in the evening and late
};
// Five days whose topics run 0 to 12 in order, so each topic is used once. The number of entries
// sets how many days back the talk starts.
const Day kDays[] = {{{0, 1, 2}}, {{3, 4}}, {{5, 6, 7}}, {{8, 9}}, {{10, 11, 12}}};

// Minutes after midnight when each part of a day's talk starts: three topics, or two.
constexpr int kMorning = 8 * 60 + 20;
// 22:20 local time; each day's farewell starts here plus a small per-day offset.
constexpr int kNight = 22 * 60 + 20;
// 12:40, 18:50 and 21:10 for a three-topic day; 13:10 and 20:30 below for a two-topic day.
constexpr int kThreeSlots[] = {12 * 60 + 40, 18 * 60 + 50, 21 * 60 + 10};
constexpr int kTwoSlots[] = {13 * 60 + 10, 20 * 60 + 30};

// The demo people live in or around Moscow, three hours east of UTC, all year round.
constexpr int64_t kMoscowOffset = 3 * 3600;

} // namespace

// Lines come out in the order they are spoken. Within each day the slots grow, so the timestamps
// also rise from first line to last.
std::vector<ChatLine> coffeeShopTalk(int64_t now)
{
    std::vector<ChatLine> lines;
    // A pause of 50 s to about 5 min before each answer, varied but the same on every seed.
    auto pause = [&lines] { return static_cast<int64_t>(50 + (lines.size() * 7919 + 17) % 260); };
    // `say` places the first phrase at `start` and each later one `pause()` seconds after the
    // previous. `pause` reads `lines.size()` after the push, so the very first gap is 50 + (7936 %
    // 260) = 186 s, and every gap lies between 50 and 309 s.
    auto say = [&](const Exchange &exchange, int64_t start) {
        int64_t at = start;
        for (const Phrase &p : exchange) {
            lines.push_back(
                {p.who == Me, p.text, at, p.gift, static_cast<int>(p.picture), p.reaction});
            // The pause after an exchange's last phrase is computed but not used: the next
            // exchange starts at its own slot.
            at += pause();
        }
    };
    // Midnight of today in Moscow, in UTC seconds: shift by +3 h, cut to whole days, shift back.
    // For a `now` of 22:30 UTC, it is 01:30 the next day in Moscow, so `midnight` is 21:00 UTC on
    // `now`'s own date.
    const int64_t midnight = (now + kMoscowOffset) / 86400 * 86400 - kMoscowOffset;
    const int days = static_cast<int>(std::size(kDays));
    for (int d = 0; d < days; ++d) {
        // Day `d` starts `days - d` days before that midnight. With five days, day 0 is five days
        // back and day 4 is yesterday, so the scripted days never reach today.
        const int64_t dayStart = midnight - static_cast<int64_t>(days - d) * 86400;
        const auto minutes = [&](int m) { return dayStart + static_cast<int64_t>(m) * 60; };
        // Greetings `(d * 2) % 5` give entries 0, 2, 4, 1, 3, and the start moves 9 minutes later
        // each day.
        say(kMornings[(d * 2) % kMornings.size()], minutes(kMorning + d * 9));
        const std::vector<int> &topics = kDays[d].topics;
        for (size_t t = 0; t < topics.size(); ++t) {
            const int slot = topics.size() == 3 ? kThreeSlots[t] : kTwoSlots[t];
            // The offset `(d * 17 + 5) % 25` adds 5, 22, 14, 6 and 23 minutes for days 0 to 4, so
            // the slots differ a little from day to day.
            say(kTopics[static_cast<size_t>(topics[t])], minutes(slot + (d * 17 + 5) % 25));
        }
        // `(d * 7) % 15` moves the farewell by 0, 7, 14, 6 and 13 minutes.
        say(kNights[(d * 3 + 1) % kNights.size()], minutes(kNight + (d * 7) % 15));
    }
    // Starts 50 minutes ago. Four gaps of at most 309 s add up to about 21 minutes, so all five
    // lines fall before `now`. The last two are hers with nothing after them, which
    // `insertConversation` leaves unread.
    say(kToday, now - 50 * 60);
    return lines;
}

} // namespace Seeder
