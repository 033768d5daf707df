#include "route.h"

#include <QHash>

Route Route::parse(const QString &path)
{
    static const QHash<QString, Page> fixed = {
        {QStringLiteral("/"), Splash},
        {QStringLiteral("/login"), Login},
        {QStringLiteral("/register"), Register},
        {QStringLiteral("/onboarding"), Onboarding},
        {QStringLiteral("/settings"), Settings},
        {QStringLiteral("/blocks"), Blocks},
        {QStringLiteral("/verification"), Verification},
        {QStringLiteral("/discover"), Discover},
        {QStringLiteral("/likes"), Likes},
        {QStringLiteral("/matches"), Matches},
        {QStringLiteral("/profile"), Profile},
    };
    Route route;
    route.path = path;
    if (const auto it = fixed.constFind(path); it != fixed.cend()) {
        route.page = *it;
        return route;
    }
    static const QString chat = QStringLiteral("/chat/");
    if (path.startsWith(chat)) {
        const QStringView id = QStringView(path).mid(chat.size());
        const bool digits
            = !id.isEmpty() && id.size() <= 18
              && std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits) {
            route.page = Chat;
            route.chatId = id.toLongLong();
        }
    }
    return route;
}

std::optional<int> Route::tab() const
{
    switch (page) {
    case Discover:
        return 0;
    case Likes:
        return 1;
    case Matches:
        return 2;
    case Profile:
        return 3;
    default:
        return std::nullopt;
    }
}

bool Route::isTopLevelBase() const
{
    return page == Splash || page == Login || page == Register || page == Onboarding;
}

QString Route::tabPath(int tab)
{
    static const char *const paths[] = {"/discover", "/likes", "/matches", "/profile"};
    return QString::fromLatin1(paths[qBound(0, tab, 3)]);
}

QString Route::title() const
{
    switch (page) {
    case Splash:
        return QStringLiteral("Вельмора");
    case Login:
        return QStringLiteral("Вход");
    case Register:
        return QStringLiteral("Создать анкету");
    case Onboarding:
        return QStringLiteral("Анкета");
    case Chat:
        return QStringLiteral("Чат");
    case Settings:
        return QStringLiteral("Настройки");
    case Blocks:
        return QStringLiteral("Заблокированные");
    case Verification:
        return QStringLiteral("Верификация");
    case Discover:
        return QStringLiteral("Знакомства");
    case Likes:
        return QStringLiteral("Симпатии");
    case Matches:
        return QStringLiteral("Чаты");
    case Profile:
        return QStringLiteral("Профиль");
    case NotFound:
        break;
    }
    return QStringLiteral("Страница не найдена");
}
