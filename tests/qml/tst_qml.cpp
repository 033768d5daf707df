// Qt Quick Tests of the shared controls and screens, offscreen, against a scope of fakes: the
// secure store in memory and the service played by a peer on 127.0.0.1. Screens get that scope
// through a context the test makes, never through the run's global scope.
#include "accessibility_audit.h"
#include "app/app_scope.h"
#include "app/qt_language.h"
#include "core/preferences.h"
#include "core/secure_store.h"
#include "core/token_storage.h"
#include "layout_audit.h"
#include "models/options.h"
#include "providers/async_value.h"
#include "providers/session_notifier.h"
#include "router/router.h"
#include "support/await.h"
#include "support/http_peer.h"
#include "widgets/button_keys.h"
#include "widgets/image_cache.h"
#include "widgets/secret_field_accessible.h"

#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// What the QML tests may change in the fake service, as the context property `testSupport`.
class TestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppScope *scope READ scope CONSTANT)

public:
    TestSupport(HttpPeer &peer, AppScope &scope)
        : m_peer(peer)
        , m_scope(scope)
    {}

    // GET /options answers with two report reasons, or fails with a 500.
    Q_INVOKABLE void serveOptions(bool ok)
    {
        const QByteArray body = R"({"genders":[],"seeking":[],"relationship_goals":[],
            "report_reasons":[{"value":"spam","label":"Спам или реклама"},
                              {"value":"fake","label":"Фейковая анкета"}],
            "reactions":[],"icebreakers":[]})";
        m_peer.answer("GET", "/api/v1/options",
                      ok ? HttpPeer::Answer(200, body)
                         : HttpPeer::Answer(500, R"({"message":"Сервер недоступен"})"));
    }
    AppScope *scope() const { return &m_scope; }

    // GET /likes answers with `count` people (ids 1…count) and a total of `total`.
    Q_INVOKABLE void serveLikes(int count, int total)
    {
        QByteArray people;
        for (int i = 1; i <= count; ++i) {
            if (i > 1)
                people += ',';
            people += QStringLiteral(R"({"id":%1,"name":"Человек %1","age":%2,"photos":[]})")
                          .arg(i)
                          .arg(20 + i)
                          .toUtf8();
        }
        m_peer.answer("GET", "/api/v1/likes",
                      HttpPeer::Answer(200, "{\"data\":[" + people + "],\"meta\":{\"total\":"
                                                + QByteArray::number(total) + "}}"));
    }
    // Any answer of the fake service: `path` is below the API base (e.g. "/swipes").
    Q_INVOKABLE void serve(const QString &method, const QString &path, int status,
                           const QString &body)
    {
        m_peer.answer(method.toLatin1(), QStringLiteral("/api/v1") + path,
                      HttpPeer::Answer(status, body.toUtf8()));
    }
    // The same, answered only after `delayMs` (to see what the screen shows meanwhile).
    Q_INVOKABLE void serveSlow(const QString &method, const QString &path, int status,
                               const QString &body, int delayMs)
    {
        m_peer.answer(method.toLatin1(), QStringLiteral("/api/v1") + path,
                      HttpPeer::Answer(status, body.toUtf8(), "application/json", delayMs));
    }
    // The signed-in user's account as the service would send it (a JSON object), applied to
    // the session at once.
    Q_INVOKABLE void applyAccount(const QString &json)
    {
        m_scope.sessionProvider()->apply(
            Me::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()));
    }
    // Whether the secure store holds an API token.
    Q_INVOKABLE bool hasStoredToken() const
    {
        auto &store = static_cast<MemoryStore &>(m_scope.secureStore());
        return store.values.contains(QString::fromLatin1(TokenStorage::key));
    }
    // How many requests reached `path` (below the API base) with `method` so far.
    Q_INVOKABLE int requestCount(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const auto &request : m_peer.requests())
            n += request.method == method.toLatin1()
                 && request.path == QStringLiteral("/api/v1") + path;
        return n;
    }
    // How many requests reached `path` of the peer itself (a photo's, as servePhoto takes it).
    Q_INVOKABLE int pathRequests(const QString &path) const
    {
        int n = 0;
        for (const auto &request : m_peer.requests())
            n += request.path == path;
        return n;
    }
    // The body of the last request to `path` with `method`, as text ("" when none came).
    Q_INVOKABLE QString lastBody(const QString &method, const QString &path) const
    {
        QString body;
        for (const auto &request : m_peer.requests()) {
            if (request.method == method.toLatin1()
                && request.path == QStringLiteral("/api/v1") + path)
                body = QString::fromUtf8(request.body);
        }
        return body;
    }
    // Signs in as an onboarded member, so member routes open.
    Q_INVOKABLE void signIn()
    {
        m_peer.answer("POST", "/api/v1/auth/login",
                      HttpPeer::Answer(200, R"({"token":"t","user":{"id":100,"name":"Я",
                          "email":"me@velmora.local","profile":{"gender":"female",
                          "birthdate":"2000-01-01","seeking":"male",
                          "relationship_goal":"dating","is_onboarded":true,
                          "min_age_preference":25,"max_age_preference":35,
                          "max_distance_preference":100}}})"));
        m_scope.sessionProvider()->login(QStringLiteral("me@velmora.local"),
                                         QStringLiteral("password"));
    }
    // Signs in as the account `user` (the JSON of the service's user record); returns once
    // the session holds it.
    Q_INVOKABLE void signInAs(const QString &user)
    {
        m_peer.answer("POST", "/api/v1/auth/login",
                      HttpPeer::Answer(200, R"({"token":"t","user":)" + user.toUtf8() + "}"));
        awaitTask(m_scope.sessionProvider()->login(QStringLiteral("me@velmora.local"),
                                                   QStringLiteral("password")));
    }
    // The raw query of the last request to `path` with `method` ("" when none came).
    Q_INVOKABLE QString lastQuery(const QString &method, const QString &path) const
    {
        QString query;
        for (const auto &request : m_peer.requests()) {
            if (request.method == method.toLatin1()
                && request.path == QStringLiteral("/api/v1") + path)
                query = QString::fromUtf8(request.rawQuery);
        }
        return query;
    }
    // What the secure store holds under `key` ("" when nothing).
    Q_INVOKABLE QString storedValue(const QString &key) const
    {
        auto &store = static_cast<MemoryStore &>(m_scope.secureStore());
        return store.values.value(key);
    }
    // Whether the deck's swipe hint counts as seen (kept in the secure store).
    Q_INVOKABLE void setSwipeHintSeen(bool seen)
    {
        const QString key = QString::fromLatin1(Preferences::swipeHintKey);
        if (seen)
            m_scope.secureStore().write(key, QStringLiteral("1"));
        else
            m_scope.secureStore().remove(key);
    }
    Q_INVOKABLE bool swipeHintSeen() const
    {
        auto &store = static_cast<MemoryStore &>(m_scope.secureStore());
        return store.values.contains(QString::fromLatin1(Preferences::swipeHintKey));
    }
    // Opens `path` on the scope's router (the screens under test follow it).
    Q_INVOKABLE void go(const QString &path) { m_scope.routerProvider()->go(path); }

    // Forgets the options read so far, so the next sheet starts from loading.
    Q_INVOKABLE void reloadOptions() { m_scope.optionsProvider()->reload(); }
    // The address of a photo on the peer: a small PNG, or a 404 when `ok` is false.
    Q_INVOKABLE QString servePhoto(const QString &path, bool ok, int width = 8, int height = 8)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_peer.answer("GET", path,
                      ok ? HttpPeer::Answer(200, png, "image/png")
                         : HttpPeer::Answer(404, "not found", "text/plain"));
        return m_peer.baseUrl() + path;
    }

    // What the file dialog "chooses" next: paths, or none as a cancel.
    Q_INVOKABLE void choosePhotos(const QStringList &paths) { m_chosen = paths; }
    Q_INVOKABLE int dialogsOpened() const { return m_dialogs; }
    // How many files the last file dialog allowed.
    Q_INVOKABLE int lastChooseLimit() const { return m_lastLimit; }
    // A picture on disk for the picker: a JPEG of that size, or bytes that are no image.
    Q_INVOKABLE QString writePicture(const QString &name, int width, int height)
    {
        const QString path = m_files.filePath(name);
        if (width > 0) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            // In the format its name says (a .png stays a PNG, re-encoded before it is sent).
            image.save(path, nullptr, 80);
        } else {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("this is not a picture");
        }
        return path;
    }
    // The parts of the last multipart request to `path`: [{name, fileName, contentType, size}].
    Q_INVOKABLE QVariantList lastParts(const QString &path) const
    {
        QVariantList parts;
        for (const auto &request : m_peer.requests()) {
            if (request.path != QStringLiteral("/api/v1") + path)
                continue;
            parts.clear();
            for (const auto &part : request.parts)
                parts << QVariantMap{{"name", part.name},
                                     {"fileName", part.fileName},
                                     {"contentType", part.contentType},
                                     {"size", part.content.size()}};
        }
        return parts;
    }
    // Prepared uploads still on disk (they must be gone once a send ended).
    Q_INVOKABLE int preparedUploads() const
    {
        return int(QDir::temp()
                       .entryList({QStringLiteral("velmora-*")}, QDir::Dirs | QDir::NoDotAndDotDot)
                       .size());
    }
    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

    // What an accessibility client (a screen reader, UI automation) is told about `item`.
    // What the layout audit finds under `root` (a page, or a sheet's popup item) and, with
    // `toast`, where that toast covers a control.
    Q_INVOKABLE QVariantMap auditLayout(QQuickItem *root, const QColor &windowColor,
                                        const QColor &brand, QQuickItem *toast = nullptr) const
    {
        const LayoutAudit audit = ::auditLayout(root, toast, windowColor, brand);
        return {{QStringLiteral("findings"), audit.findings},
                {QStringLiteral("texts"), audit.texts},
                {QStringLiteral("controls"), audit.controls}};
    }

    // What a screen reader is told about the items under `root` (a page, or a sheet's popup
    // item): see accessibility_audit.h.
    Q_INVOKABLE QVariantMap auditAccessibility(QQuickItem *root) const
    {
        const AccessibilityAudit audit = ::auditAccessibility(root);
        return {{QStringLiteral("findings"), audit.findings},
                {QStringLiteral("named"), audit.named},
                {QStringLiteral("unnamed"), audit.unnamed}};
    }
    // Where Tab goes under `root`; `modal` when focus must stay inside it.
    Q_INVOKABLE QStringList auditTabCycle(QQuickItem *root, bool modal) const
    {
        return ::auditTabCycle(root, modal);
    }

    Q_INVOKABLE QVariantMap accessibleOf(QObject *item) const
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        if (!face)
            return {};
        QAccessibleTextInterface *text = face->textInterface();
        QAccessibleInterface *parent = face->parent();
        return {{"role", int(face->role())},
                {"passwordEdit", bool(face->state().passwordEdit)},
                {"focusable", bool(face->state().focusable)},
                {"disabled", bool(face->state().disabled)},
                {"checked", bool(face->state().checked)},
                {"children", face->childCount()},
                {"actions",
                 face->actionInterface() ? face->actionInterface()->actionNames() : QStringList()},
                {"name", face->text(QAccessible::Name)},
                {"value", face->text(QAccessible::Value)},
                {"description", face->text(QAccessible::Description)},
                {"text", text ? text->text(0, text->characterCount()) : QString()},
                {"characters", text ? text->characterCount() : -1},
                // Still in its place in the tree, where a screen reader walks to it.
                {"inTree", parent && parent->indexOfChild(face) >= 0}};
    }

    QCoro::Task<QStringList> chooseFiles(int maxCount)
    {
        ++m_dialogs;
        m_lastLimit = maxCount;
        // A copy: QCoro's co_return moves from an lvalue it is given.
        co_return QStringList(m_chosen);
    }

private:
    HttpPeer &m_peer;
    AppScope &m_scope;
    QStringList m_chosen;
    int m_dialogs = 0;
    int m_lastLimit = 0;
    QTemporaryDir m_files;
};

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // One scope for the run, made once the application exists (the first engine).
        if (!m_scope) {
            makeScope();
            installSecretFieldAccessibility(); // as the program does, before any window
            installControlAccessibility();
            installButtonKeys();
            qt_language::installTranslations(*QCoreApplication::instance());
        }
        engine->addImportPath(QStringLiteral("qrc:/"));
        installImageCache(*engine, QUrl(m_peer->baseUrl()));
        engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), m_support.get());
    }

    void cleanupTestCase()
    {
        m_support.reset();
        m_scope.reset();
        m_peer.reset();
    }

private:
    void makeScope()
    {
        // Russian is the application's only locale (dates, the calendar).
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Retries would hide whether the sheet's own retry reloads the options.
        RetryPolicy::standard().maxRetries = 0;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome.path()));
        m_peer = std::make_unique<HttpPeer>();
        AppScope::Overrides overrides;
        overrides.secureStore = std::make_unique<MemoryStore>();
        overrides.apiBaseUrl = m_peer->baseUrl() + QStringLiteral("/api/v1");
        overrides.chooseFiles = [this](int maxCount) { return m_support->chooseFiles(maxCount); };
        m_scope = std::make_unique<AppScope>(std::move(overrides));
        m_support = std::make_unique<TestSupport>(*m_peer, *m_scope);
        m_support->serveOptions(true);
    }

    QTemporaryDir m_cacheHome;
    std::unique_ptr<HttpPeer> m_peer;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<TestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(qml, Setup)

#include "tst_qml.moc"
