/*
 * Serves a fixed set of static HTML pages from the kPages table, registering one GET route per
 * entry. Each page's full HTML is built once by pageHtml and captured in its handler, so a request
 * only hands over the prepared string.
 */
#include "service.h"

#include <array>
#include <string_view>

namespace {

// Describes one page of kPages: path is the exact route it is registered under, and title is used
// both for the window title and the heading.
struct SitePage
{
    std::string_view path;
    std::string_view title;
    std::string_view body; // HTML paragraphs
};

// The site pages the client links to, so that its links lead somewhere locally.
constexpr std::array<SitePage, 5> kPages{{
    {"/", "Вельмора",
     "<p>Это локальный стенд сервиса знакомств «Вельмора» для разработки клиента.</p>"
     "<ul><li><a href=\"/terms\">Условия использования</a></li>"
     "<li><a href=\"/privacy\">Политика конфиденциальности</a></li>"
     "<li><a href=\"/rules\">Правила сообщества</a></li>"
     "<li><a href=\"/forgot-password\">Восстановление пароля</a></li></ul>"},
    {"/terms", "Условия использования",
     "<p>Сервис предназначен для совершеннолетних. Создавая анкету, вы подтверждаете, что вам "
     "уже есть 18 лет, и соглашаетесь указывать о себе правдивые сведения.</p>"
     "<p>Это пример страницы локального стенда: настоящие условия публикует сервис.</p>"},
    {"/privacy", "Политика конфиденциальности",
     "<p>Локальный стенд хранит данные только на этом компьютере, в своей папке данных, и "
     "никуда их не передаёт.</p>"
     "<p>Это пример страницы локального стенда: настоящую политику публикует сервис.</p>"},
    {"/rules", "Правила сообщества",
     "<p>Уважайте собеседников, не публикуйте чужие фотографии и не просите деньги. Нарушения "
     "можно отправить на проверку кнопкой «Пожаловаться» в анкете.</p>"},
    {"/forgot-password", "Восстановление пароля",
     "<p>Локальный стенд не отправляет писем. Чтобы начать заново, остановите стенд и удалите "
     "его папку данных: при следующем запуске с демо-данными учётная запись демо будет создана "
     "снова.</p>"},
}};

// Wraps title and body in a fixed document with inline styles, inserting both as they are, without
// escaping, so entries must already be valid HTML. Every page except the root gets a link back to
// it.
std::string pageHtml(const SitePage &page)
{
    std::string html = "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>";
    html += page.title;
    html += " — Вельмора</title><style>body{font-family:sans-serif;max-width:640px;"
            "margin:40px auto;padding:0 16px;line-height:1.5;color:#1d1b1e}"
            "h1{color:#f43f6e}a{color:#f43f6e}</style></head><body><h1>";
    html += page.title;
    html += "</h1>";
    html += page.body;
    if (page.path != "/")
        html += "<p><a href=\"/\">На главную</a></p>";
    html += "</body></html>";
    return html;
}

} // namespace

void Service::routesSite()
{
    // Adding a page means adding a kPages entry and keeping the array's declared size equal to the
    // number of entries.
    for (const SitePage &page : kPages) {
        const std::string html = pageHtml(page);
        route(Method::Get, std::string(page.path),
              [html](const httplib::Request &, httplib::Response &res) {
                  res.set_content(html, "text/html; charset=utf-8");
              });
    }
}
