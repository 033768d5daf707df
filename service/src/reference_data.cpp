/*
 * Serves the fixed lists that the forms offer, each built once as a function-local static on first
 * call and returned by reference. Because the lists live until the program ends, the lookup
 * helpers can return plain pointers into them. Each lookup scans its list in order and returns
 * nullptr when nothing matches.
 */
#include "reference_data.h"

#include <algorithm>

namespace Reference {

const std::vector<OptionEntry> &genders()
{
    // A static local is built once, and C++11 makes its first initialisation thread-safe; the
    // reference returned, and any pointer taken into the list, stays valid for the rest of the
    // program.
    static const std::vector<OptionEntry> list = {
        {"female", "Женщина", ""},
        {"male", "Мужчина", ""},
    };
    return list;
}

const std::vector<OptionEntry> &seeking()
{
    // This list shares the "female" and "male" values with genders() and adds "everyone", so a
    // value accepted by find on one list is not always accepted on the other.
    static const std::vector<OptionEntry> list = {
        {"female", "Женщин", ""},
        {"male", "Мужчин", ""},
        {"everyone", "Всех", ""},
    };
    return list;
}

const std::vector<OptionEntry> &relationshipGoals()
{
    // Unlike the gender and seeking lists, these entries fill the emoji field, which OptionEntry
    // allows to be empty elsewhere.
    static const std::vector<OptionEntry> list = {
        {"long_term", "Серьёзные отношения", "💞"},
        {"family", "Создать семью", "💍"},
        {"dating", "Свидания", "🥂"},
        {"friendship", "Дружба", "🤝"},
        {"chatting", "Общение", "💬"},
        {"undecided", "Пока не решил(а)", "🤔"},
    };
    return list;
}

const std::vector<OptionEntry> &reportReasons()
{
    // Each value is the key the client sends back, and the label is the text shown for it; find
    // matches on the value only.
    static const std::vector<OptionEntry> list = {
        {"fake", "Фейковая анкета", ""},
        {"spam", "Спам или реклама", ""},
        {"offensive", "Оскорбления", ""},
        {"inappropriate_photos", "Неприемлемые фото", ""},
        {"underage", "Похоже, нет 18 лет", ""},
        {"scam", "Мошенничество", ""},
        {"other", "Другое", ""},
    };
    return list;
}

const std::vector<std::string> &reactions()
{
    // Reactions are bare strings with no separate key or label, unlike the OptionEntry lists.
    static const std::vector<std::string> list = {"❤️", "😂", "😮", "😢", "🔥", "👍"};
    return list;
}

const std::vector<std::string> &icebreakers()
{
    static const std::vector<std::string> list = {
        "Привет! Как проходит твой день?",
        "Какое место в городе ты любишь больше всего?",
        "Кофе или чай? Это важно 😄",
        "Что слушаешь в последнее время?",
        "Куда мечтаешь поехать следующим летом?",
    };
    return list;
}

const std::vector<CityEntry> &cities()
{
    // Each entry carries a name with its lat and lon fields; findCity matches the name exactly, so
    // case and spelling must be as written here.
    static const std::vector<CityEntry> list = {
        {"Москва", 55.7558, 37.6173},       {"Санкт-Петербург", 59.9343, 30.3351},
        {"Новосибирск", 55.0084, 82.9357},  {"Екатеринбург", 56.8389, 60.6057},
        {"Казань", 55.7961, 49.1064},       {"Нижний Новгород", 56.2965, 43.9361},
        {"Челябинск", 55.1644, 61.4368},    {"Самара", 53.1959, 50.1002},
        {"Омск", 54.9885, 73.3242},         {"Ростов-на-Дону", 47.2357, 39.7015},
        {"Уфа", 54.7388, 55.9721},          {"Красноярск", 56.0153, 92.8932},
        {"Воронеж", 51.6720, 39.1843},      {"Пермь", 58.0105, 56.2502},
        {"Волгоград", 48.7080, 44.5133},    {"Краснодар", 45.0355, 38.9753},
        {"Сочи", 43.6028, 39.7342},         {"Калининград", 54.7104, 20.4522},
        {"Владивосток", 43.1155, 131.8855}, {"Ярославль", 57.6261, 39.8845},
        {"Тула", 54.1931, 37.6173},         {"Тверь", 56.8587, 35.9176},
        {"Химки", 55.8970, 37.4297},        {"Мытищи", 55.9116, 37.7308},
        {"Балашиха", 55.7963, 37.9381},     {"Подольск", 55.4312, 37.5458},
        {"Королёв", 55.9162, 37.8545},      {"Красногорск", 55.8204, 37.3302},
        {"Зеленоград", 55.9825, 37.1814},   {"Одинцово", 55.6789, 37.2784},
    };
    return list;
}

const std::vector<NamedEmoji> &interests()
{
    // The key field is left empty here because, per NamedEmoji, it is used only for gifts;
    // findGift searches only gifts() and never reaches these entries.
    static const std::vector<NamedEmoji> list = {
        {"", "✈️", "Путешествия"},
        {"", "🎬", "Кино"},
        {"", "🎵", "Музыка"},
        {"", "🏋️", "Спорт"},
        {"", "🧘", "Йога"},
        {"", "🏃", "Бег"},
        {"", "🍳", "Кулинария"},
        {"", "📚", "Книги"},
        {"", "📷", "Фотография"},
        {"", "🎨", "Искусство"},
        {"", "💃", "Танцы"},
        {"", "🎮", "Игры"},
        {"", "☕", "Кофе"},
        {"", "🍷", "Вино"},
        {"", "🌲", "Природа"},
        {"", "🏔️", "Горы"},
        {"", "🌊", "Море"},
        {"", "🐶", "Собаки"},
        {"", "🐱", "Кошки"},
        {"", "🎭", "Театр"},
        {"", "🎤", "Концерты"},
        {"", "🚴", "Велосипед"},
        {"", "🏊", "Плавание"},
        {"", "🏂", "Сноуборд"},
        {"", "🎲", "Настолки"},
        {"", "🔬", "Наука"},
        {"", "💻", "Технологии"},
        {"", "👗", "Мода"},
        {"", "🎙️", "Стендап"},
        {"", "🤲", "Волонтёрство"},
    };
    return list;
}

const std::vector<NamedEmoji> &gifts()
{
    // Gift keys are what findGift matches against; the emoji and name are only carried along with
    // the key.
    static const std::vector<NamedEmoji> list = {
        {"rose", "🌹", "Роза"},         {"coffee", "☕", "Кофе"},
        {"heart", "❤️", "Сердце"}, {"bouquet", "💐", "Букет"},
        {"teddy", "🧸", "Мишка"},    {"cake", "🍰", "Пирожное"},
        {"star", "⭐", "Звезда"},       {"champagne", "🍾", "Шампанское"},
    };
    return list;
}

// Works on any OptionEntry list; the std::string is compared with the const char* value by
// content. With duplicate values, the first entry wins.
const OptionEntry *find(const std::vector<OptionEntry> &list, const std::string &value)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const OptionEntry &e) { return value == e.value; });
    // The address points into the static list, so the caller may keep it without copying.
    return it == list.end() ? nullptr : &*it;
}

// A linear scan over 30 entries that compares the whole name, case-sensitively.
const CityEntry *findCity(const std::string &name)
{
    const auto &list = cities();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const CityEntry &c) { return name == c.name; });
    return it == list.end() ? nullptr : &*it;
}

// Looks only in gifts(), so a key from another list is not found and nullptr comes back.
const NamedEmoji *findGift(const std::string &key)
{
    const auto &list = gifts();
    auto it
        = std::find_if(list.begin(), list.end(), [&](const NamedEmoji &g) { return key == g.key; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace Reference
