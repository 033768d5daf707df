#include "app/app_scope.h"
#include "app/window_drawing.h"
#include "core/push.h"
#include "core/secure_store.h"
#include "data/repositories/moderation_repository.h"
#include "models/chat.h"
#include "providers/deck_actions.h"
#include "providers/deck_filters_notifier.h"
#include "providers/matchups_notifier.h"
#include "providers/session_notifier.h"
#include "providers/theme_notifier.h"
#include "router/router.h"
#include "widgets/image_cache.h"
#include "widgets/toasts.h"

#include "support/await.h"
#include "support/quick_find.h"
#include "support/stored_token.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

// The client as the program builds it, against the local service with its demo data.
class TestEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    QProcess m_service;
    QString m_site;

    std::unique_ptr<Push> m_push;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    void shoot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(VELMORA_SCREENS_DIR));
        spin(400); // animations settle
        const QImage image = m_window->grabWindow();
        QVERIFY(!image.isNull());
        // A real screen has more than a background: count the colours of a sample.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 8, qPrintable(name));
        QVERIFY(image.save(QStringLiteral(VELMORA_SCREENS_DIR "/%1.png").arg(name)));
    }

    // A screen in both variants at the two widths every screen is looked at; back to light.
    void shootAll(const QString &name)
    {
        const QSize size = m_window->size();
        for (const auto mode : {ThemeNotifier::Light, ThemeNotifier::Dark}) {
            m_scope->themeProvider()->selectMode(mode);
            for (const int width : {800, 1280}) {
                m_window->resize(width, size.height());
                shoot(QStringLiteral("%1-%2-%3")
                          .arg(name, mode == ThemeNotifier::Dark ? "dark" : "light")
                          .arg(width));
            }
        }
        m_window->resize(size);
        m_scope->themeProvider()->selectMode(ThemeNotifier::Light);
    }

    QQuickItem *shown(const char *objectName)
    {
        return QuickFind::findShown(m_window->contentItem(), QLatin1String(objectName));
    }

    QQuickItem *find(const char *objectName)
    {
        return QuickFind::find(m_window->contentItem(), QLatin1String(objectName));
    }

    // A screen's sheet or dialog that is built on first use (by its "<name>Loader").
    static QObject *builtModal(QObject *screen, const QString &name)
    {
        QObject *lazy = screen->findChild<QObject *>(name + QLatin1String("Loader"));
        return lazy ? lazy->property("item").value<QObject *>() : nullptr;
    }

    Router *router() { return m_scope->routerProvider(); }

    static QFileDialog *openFileDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                return d;
        }
        return nullptr;
    }

    // Whether every page stack has finished its transition (a stack takes no input meanwhile).
    bool settled()
    {
        for (QQuickItem *item : m_window->contentItem()->findChildren<QQuickItem *>()) {
            if (item->inherits("QQuickStackView") && item->property("busy").toBool())
                return false;
        }
        return true;
    }

    // Starts the local service with demo data on a free port, its reviews quick (but slow enough
    // for "on review" to be seen on a busy machine); its address, or nothing when it did not
    // come up.
    static QString startService(QProcess &service, const QString &dataDir, QStringList extra)
    {
        service.setProgram(QStringLiteral(VELMORA_SERVICE_EXE));
        service.setArguments(QStringList{"--port", "0", "--data", dataDir, "--seed",
                                         "--hash-iterations", "1000", "--review-delay", "6000"}
                             + extra);
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.start();
        if (!service.waitForStarted())
            return {};
        const QRegularExpression listening("listening on (http://127\\.0\\.0\\.1:\\d+)");
        QString output;
        const bool listens = QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(service.readAll());
                return listening.match(output).hasMatch();
            },
            60000);
        return listens ? listening.match(output).captured(1) : QString();
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY2_WITH_TIMEOUT(settled(), "a page transition never ended", 5000);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Runs a button's action as its click would. After the system's file dialog has been
    // used, synthesised mouse clicks on the window are lost every other time (the test's mouse
    // state and the dialog disagree); the screen tests click these buttons for real.
    void activate(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(QMetaObject::invokeMethod(item, "clicked"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        m_site = startService(m_service, m_data.path(), {"--reply-delay", "500"});
        QVERIFY(!m_site.isEmpty());

        m_push = std::make_unique<Push>(std::make_unique<UnavailablePushBackend>());
    }

    // A fresh scope and view, as at the start of the program.
    void launch(const QString &apiBase, std::optional<QString> storedToken = std::nullopt)
    {
        m_engine.reset();
        auto store = std::make_unique<MemoryStore>();
        if (storedToken)
            keepToken(*store, *storedToken, apiBase);
        AppScope::Overrides o;
        o.secureStore = std::move(store);
        o.apiBaseUrl = apiBase;
        o.push = m_push.get();
        m_scope = std::make_unique<AppScope>(std::move(o));
        AppScope::setQmlInstance(m_scope.get());

        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        installImageCache(*m_engine, QUrl(m_scope->apiClient().baseUrl()));
        // Shown once set up to draw as the program's window does.
        m_engine->setInitialProperties({{QStringLiteral("visible"), false}});
        m_engine->load(QUrl(QStringLiteral("qrc:/Velmora/app/Main.qml")));
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        setUpWindowDrawing(m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // In front, as a window manager puts a new window: an open conversation is polled only
        // then. (This X server has no window manager.)
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void cleanupTestCase()
    {
        m_engine.reset();
        AppScope::setQmlInstance(nullptr);
        m_service.terminate();
        m_service.waitForFinished(10000);
    }

    void offlineSplash()
    {
        // A stored token and no service: the splash offers a retry, the token stays.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString closed = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
        probe.close();
        launch(closed, QStringLiteral("stored-token"));
        QCOMPARE(router()->location(), QStringLiteral("/"));
        QTRY_COMPARE_WITH_TIMEOUT(m_scope->sessionProvider()->status(), SessionNotifier::Offline,
                                  10000);
        shoot("splash-offline");
        shootAll("splash-offline");
        QCOMPARE(router()->location(), QStringLiteral("/"));
    }

    void signInScreens()
    {
        launch(m_site + "/api/v1");
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/login"), 10000);
        shoot("login-light");
        shootAll("login");

        // Wrong password: the service's message under the field, still on sign-in.
        QQuickItem *email = find("emailInput");
        QQuickItem *password = find("passwordInput");
        QVERIFY(email && password);
        email->setProperty("text", "demo@velmora.local");
        password->setProperty("text", "wrong-password");
        password->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return); // Enter in the password field submits
        QQuickItem *error = find("loginError");
        QVERIFY(error);
        QTRY_VERIFY_WITH_TIMEOUT(!error->property("text").toString().isEmpty(), 10000);
        QCOMPARE(router()->location(), QStringLiteral("/login"));

        router()->go("/register");
        QCOMPARE(router()->location(), QStringLiteral("/register"));
        shoot("register-light");
        shootAll("register");
        m_scope->themeProvider()->selectMode(ThemeNotifier::Dark);
        shoot("register-dark");
        router()->go("/login");
        QTRY_VERIFY(find("passwordInput"));
        shoot("login-dark");
        router()->go("/register");
        shoot("register-dark2");
        router()->go("/login");
        QTRY_VERIFY(find("passwordInput"));
        m_scope->themeProvider()->selectMode(ThemeNotifier::Light);

        find("emailInput")->setProperty("text", "  demo@velmora.local ");
        find("passwordInput")->setProperty("text", "velmora-demo");
        find("passwordInput")->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/discover"), 10000);
    }

    void deck()
    {
        // The first visit shows how to swipe, once.
        QTRY_VERIFY_WITH_TIMEOUT(find("hintOk") && find("hintOk")->isVisible(), 10000);
        shootAll("hint");
        click(find("hintOk"));
        QTRY_VERIFY(!find("hintOk") || !find("hintOk")->isVisible());

        // One pane at 800 px, the card and the whole profile side by side at 1280 px.
        QTRY_VERIFY_WITH_TIMEOUT(find("topCard") && find("topCard")->isVisible(), 10000);
        spin(1500); // photos arrive
        // Once the first photo shows, the deck has been drawn once the way a drag draws it, at
        // rest: the first drag does not wait for the rasteriser to build its programs.
        QTRY_VERIFY_WITH_TIMEOUT(find("cardStack")->property("warmed").toBool()
                                     && !find("cardStack")->property("warming").toBool(),
                                 5000);
        shootAll("deck");

        // Mid-drag to the right: the card tilts, "ЛАЙК" and the green glow grow.
        QQuickItem *top = find("topCard");
        const QPoint start
            = top->mapToScene(QPointF(top->width() / 2, top->height() / 2)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(m_window, start + QPoint(step * 10, -step));
        shootAll("deck-drag");
        // Meanwhile the cards are drawn from textures: the next card only where it shows, the
        // glow in the top card's own pass. Drawn plainly, the frame looks the same but for the
        // smoothing of the turned card's edges and letters.
        QQuickItem *stack = find("cardStack");
        QVERIFY(stack->property("moving").toBool());
        spin(400); // back in the light palette at the window's own size
        const QImage fast = m_window->grabWindow();
        stack->setProperty("layersWork", false);
        const QImage plain = m_window->grabWindow();
        stack->setProperty("layersWork", true);
        QVERIFY(stack->property("moving").toBool());
        QCOMPARE(fast.size(), plain.size());
        qsizetype apart = 0;
        for (int y = 0; y < fast.height(); ++y) {
            for (int x = 0; x < fast.width(); ++x) {
                const QRgb a = fast.pixel(x, y), b = plain.pixel(x, y);
                apart += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))})
                         > 24;
            }
        }
        QVERIFY2(apart < fast.width() * fast.height() / 100,
                 qPrintable(QStringLiteral("%1 pixels apart").arg(apart)));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, start + QPoint(100, -10));
        spin(400);

        // The filters sheet.
        click(find("filtersButton"));
        QTRY_VERIFY_WITH_TIMEOUT(find("filtersApply") && find("filtersApply")->isVisible(), 5000);
        shootAll("filters");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!find("filtersApply") || !find("filtersApply")->isVisible());

        // Nobody in an age range of 98 to 99: the empty deck, then with a quick filter on.
        QQuickItem *screen = find("discoverScreen");
        QObject *filters = builtModal(screen, QStringLiteral("filtersSheet"));
        QVERIFY(filters);
        click(find("filtersButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("filtersApply"), 5000);
        QObject *search = filters->findChild<QObject *>("searchSettings");
        QVERIFY(search);
        QMetaObject::invokeMethod(search, "setAgeRange", Q_ARG(double, 98), Q_ARG(double, 99));
        click(shown("filtersApply"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("deckEmpty"), 10000);
        spin(500);
        shootAll("deck-empty");
        m_scope->deckActions()->filters()->toggleOnline();
        QTRY_VERIFY_WITH_TIMEOUT(shown("deckEmpty")
                                     && shown("deckEmpty")->property("title").toString()
                                            == QStringLiteral("Под фильтры никто не подошёл"),
                                 10000);
        spin(500);
        shootAll("deck-empty-filters");
        click(shown("emptyMain")); // "Сбросить фильтры"
        QTRY_VERIFY_WITH_TIMEOUT(!m_scope->deckActions()->filters()->isActive(), 5000);

        // "Изменить параметры поиска" from the empty deck: the search settings sheet.
        QTRY_VERIFY_WITH_TIMEOUT(shown("emptyPreferences"), 10000);
        click(shown("emptyPreferences"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("preferencesSave"), 5000);
        shootAll("preferences");
        QObject *preferencesSheet = builtModal(screen, QStringLiteral("preferencesSheet"));
        QVERIFY(preferencesSheet);
        QObject *preferences = preferencesSheet->findChild<QObject *>("preferencesSettings");
        QVERIFY(preferences);
        QMetaObject::invokeMethod(preferences, "setAgeRange", Q_ARG(double, 20), Q_ARG(double, 40));
        click(shown("preferencesSave"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("topCard"), 10000);

        // A like from the deck, by the keyboard.
        QObject *controller = find("discoverScreen")->findChild<QObject *>("discoverController");
        QVERIFY(controller);
        const double firstId = controller->property("topId").toDouble();
        QTest::keyClick(m_window, Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(controller->property("topId").toDouble() != firstId, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->property("busy").toBool() || shown("matchSubtitle"),
                                 10000);
        if (shown("matchSubtitle")) {
            click(shown("matchContinue"));
            QTRY_VERIFY(!shown("matchSubtitle"));
        }
    }

    // The profile's edit sheets, each opened over the deck as the profile tab will open them.
    void editSheets_data()
    {
        QTest::addColumn<QString>("element"); // the sheet, named `editor`
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("ready"); // an item shown once the sheet has its content
        QTest::newRow("bio") << "EditBioDialog { id: editor }"
                             << "edit(\"Люблю горы и кофе.\")"
                             << "bioField";
        QTest::newRow("goal") << "EditGoalSheet { id: editor; options: scope.options }"
                              << "edit(\"long_term\")"
                              << "goal_long_term";
        QTest::newRow("height") << "EditHeightSheet { id: editor }"
                                << "edit(0)"
                                << "heightSave";
        QTest::newRow("city") << "EditCitySheet { id: editor; cities: scope.cities }"
                              << "edit(\"Москва\")"
                              << "cityList";
        QTest::newRow("interests")
            << "EditInterestsSheet { id: editor; interests: scope.interests }"
            << "edit([1, 3])"
            << "interestsSave";
    }
    void editSheets()
    {
        QFETCH(QString, element);
        QFETCH(QString, call);
        QFETCH(QString, ready);
        QQmlComponent component(m_engine.get());
        component.setData(
            QStringLiteral("import QtQuick\nimport Velmora\nimport Velmora.features.editors\n"
                           "Item { required property AppScope scope\n"
                           "  function show() { editor.%1 }\n"
                           "  %2 }")
                .arg(call, element)
                .toUtf8(),
            QUrl(QStringLiteral("qrc:/e2e/Editor.qml")));
        QObject *holder = component.beginCreate(m_engine->rootContext());
        QVERIFY2(holder, qPrintable(component.errorString()));
        std::unique_ptr<QObject> owner(holder);
        holder->setProperty("scope", QVariant::fromValue(m_scope.get()));
        qobject_cast<QQuickItem *>(holder)->setParentItem(m_window->contentItem());
        component.completeCreate();
        QMetaObject::invokeMethod(holder, "show");
        QTRY_VERIFY_WITH_TIMEOUT(shown(ready.toLatin1().constData()), 10000);
        spin(300);
        shootAll(QStringLiteral("edit-") + QLatin1String(QTest::currentDataTag()));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shown(ready.toLatin1().constData()));
    }

    void shellAndTabs()
    {
        // The badges come from the demo account's likes and unread messages.
        QQuickItem *shell = find("homeShell");
        QVERIFY(shell);
        QObject *badges = shell->findChild<QObject *>("shellBadges");
        QVERIFY(badges);
        QTRY_VERIFY_WITH_TIMEOUT(badges->property("likesCount").toInt() > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(badges->property("unreadCount").toInt() > 0, 10000);
        shoot("shell-light");
        shootAll("shell");

        router()->open("/chat/abc"); // not in the table
        QTRY_VERIFY(find("notFoundPage"));
        shoot("not-found");
        shootAll("not-found");
        router()->back();

        // The likes tab with the demo account's admirers.
        router()->selectTab(1);
        QTRY_VERIFY_WITH_TIMEOUT(
            find("likesGrid") && QuickFind::find(find("likesGrid"), "infoLine"), 10000);
        spin(1500); // photos arrive
        shootAll("likes");

        // A click on a tile opens that person's whole profile in a sheet; Escape closes it.
        QQuickItem *info = QuickFind::find(find("likesGrid"), "infoLine");
        const QPointF photo = info->mapToScene(QPointF(info->width() / 2, -60));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, photo.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(shown("detailsView"), 5000);
        shootAll("details");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shown("detailsView"));

        // The visitors, fetched once their tab is shown.
        click(find("visitorsTab"));
        QTRY_VERIFY_WITH_TIMEOUT(find("visitorsGrid")->isVisible()
                                     && QuickFind::find(find("visitorsGrid"), "infoLine"),
                                 10000);
        spin(1500);
        shootAll("visitors");

        // A like answered from its tile is mutual: the match dialog.
        click(find("likesTab"));
        QTRY_VERIFY(find("likesGrid")->isVisible());
        click(QuickFind::find(find("likesGrid"), "likeBackButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("matchSubtitle"), 10000);
        spin(1500);
        shootAll("match");
        click(shown("matchContinue"));
        QTRY_VERIFY(!shown("matchSubtitle"));

        router()->selectTab(2);
        QCOMPARE(router()->location(), QStringLiteral("/matches"));
        m_scope->themeProvider()->selectMode(ThemeNotifier::Dark);
        shoot("shell-dark");
        m_scope->themeProvider()->selectMode(ThemeNotifier::Light);
    }

    // The demo account's conversations: the tab, the long history loaded upwards, writing
    // and the partner's answer, a photo from disk through the file dialog, the sheets of a
    // message, gifts and the photo viewer.
    void conversations()
    {
        router()->selectTab(2);
        QTRY_VERIFY_WITH_TIMEOUT(shown("conversationList")
                                     && QuickFind::find(find("conversationList"), "preview"),
                                 10000);
        spin(1500); // photos arrive
        shootAll("chats");

        // The longest conversation is the first row with messages.
        qint64 longest = 0;
        for (const Matchup &m : m_scope->matchupsProvider()->list()->items()) {
            if (m.lastMessage) {
                longest = m.id;
                break;
            }
        }
        QVERIFY(longest > 0);
        router()->open(QStringLiteral("/chat/%1").arg(longest));
        QTRY_VERIFY_WITH_TIMEOUT(shown("messageList"), 10000);
        auto *list = shown("messageList");
        QTRY_VERIFY(list->property("count").toInt() > 0);
        const int firstPage = list->property("count").toInt();
        spin(1500);
        shootAll("chat");

        // Scrolled to the top, older pages come in above.
        for (int i = 0; i < 40 && list->property("count").toInt() <= firstPage; ++i) {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            spin(100);
        }
        QVERIFY(list->property("count").toInt() > firstPage);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");

        // Written and sent with Enter; the partner answers within seconds, unasked.
        auto *field = shown("messageField");
        QVERIFY(field);
        field->forceActiveFocus();
        const int before = list->property("count").toInt();
        for (const char c : QByteArray("Hi! How are you?"))
            QTest::keyClick(m_window, c);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), before + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() >= before + 2, 20000);

        // A photo from disk, through the system's file dialog.
        QTemporaryDir pictures;
        const QString picture = pictures.filePath("sunset.png");
        QImage image(2400, 1600, QImage::Format_RGB32);
        image.fill(QColor("#FF8C42"));
        QVERIFY(image.save(picture));
        const int beforePhoto = list->property("count").toInt();
        click(shown("photoButton"));
        QTRY_VERIFY(shown("galleryEntry"));
        click(shown("galleryEntry"));
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = openFileDialog()) != nullptr, 5000);
        // Typed into the dialog's file name field, as a user may do.
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        fileName->setText(picture);
        QTest::keyClick(fileName, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > beforePhoto, 15000);
        spin(1500);
        shootAll("chat-sent");

        // The newest own message's sheet, then the reactions.
        auto *bubble = QuickFind::find(list, "bubble");
        QVERIFY(bubble);
        const QPointF centre = bubble->mapToScene(QPointF(bubble->width() / 2, 20));
        QTest::mouseClick(m_window, Qt::RightButton, {}, centre.toPoint());
        QTRY_VERIFY(shown("action_react"));
        shootAll("chat-actions");
        click(shown("action_react"));
        QTRY_VERIFY_WITH_TIMEOUT(
            QuickFind::findShown(m_window->contentItem(), QStringLiteral("reaction_❤️")), 5000);
        shootAll("chat-reactions");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(
            !QuickFind::findShown(m_window->contentItem(), QStringLiteral("reaction_❤️")));
        spin(300);

        // The gift catalogue.
        click(shown("giftButton"));
        QTRY_VERIFY_WITH_TIMEOUT(
            QuickFind::findShown(m_window->contentItem(), QStringLiteral("gift_rose")), 5000);
        shootAll("chat-gifts");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!QuickFind::findShown(m_window->contentItem(), QStringLiteral("gift_rose")));
        spin(300);

        // A photo of the conversation over the whole window.
        // The photo just sent, at the bottom of the view.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        spin(300);
        QQuickItem *photo = nullptr;
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        for (QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems()) {
            QQuickItem *candidate = QuickFind::findShown(row, QStringLiteral("bubblePhoto"));
            if (candidate
                && view.contains(candidate->mapToScene(
                    QPointF(candidate->width() / 2, candidate->height() / 2)))) {
                photo = candidate;
                break;
            }
        }
        QVERIFY(photo);
        click(photo);
        QTRY_VERIFY(shown("viewerPhoto"));
        spin(1000);
        shootAll("chat-photo");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shown("viewerPhoto"));
        router()->back();
    }

    // Types `path` into the system's file dialog, as a user may do, and accepts it.
    void chooseInFileDialog(const QString &path)
    {
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = openFileDialog()) != nullptr, 5000);
        auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(fileName);
        fileName->setText(path);
        QTest::keyClick(fileName, Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
        // Back to the window, as after any dialog: its keys work again.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    // Presses F5 until the verification screen's status card reads `title`: the review ends
    // on the service's own time.
    bool refreshUntil(const char *title)
    {
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(m_window, Qt::Key_F5);
            if (QTest::qWaitFor([&] { return statusIs(title); }, 1000))
                return true;
        }
        QQuickItem *status = shown("statusTitle");
        qWarning() << "Still" << (status ? status->property("text").toString() : QString())
                   << "active:" << m_window->isActive();
        return false;
    }

    static QString writePicture(const QTemporaryDir &dir, const QString &name, QColor colour)
    {
        const QString path = dir.filePath(name);
        QImage image(1200, 1500, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setBrush(colour.lighter(150));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(600, 620), 330, 400);
        painter.end();
        return image.save(path, "JPEG", 85) ? path : QString();
    }

    // The verification screen's status card reads `title` (it is hidden while loading).
    bool statusIs(const char *title)
    {
        QQuickItem *item = shown("statusTitle");
        return item && item->property("text").toString() == QString::fromUtf8(title);
    }

    // The demo account's own profile: the tab, the own card, verification sent and approved.
    void ownProfile()
    {
        router()->selectTab(3);
        QTRY_VERIFY_WITH_TIMEOUT(shown("completeness"), 10000);
        QVERIFY(shown("completeness")->property("text").toString().contains("83%"));
        spin(1500); // photos arrive
        shootAll("profile");
        auto *list = shown("profileList");
        list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
        shootAll("profile-bottom");
        list->setProperty("contentY", 0);

        click(shown("previewButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("closePreview"), 5000);
        spin(1500);
        shootAll("profile-preview");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shown("closePreview"));

        click(shown("rowVerification"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("statusTitle"), 10000);
        QCOMPARE(shown("statusTitle")->property("text").toString(), "Анкета не подтверждена");
        shootAll("verification-none");

        QTemporaryDir pictures;
        click(shown("submitFromGallery"));
        chooseInFileDialog(writePicture(pictures, "selfie.jpg", QColor("#8EC5FC")));
        QTRY_VERIFY_WITH_TIMEOUT(statusIs("Селфи на проверке"), 10000);
        shootAll("verification-pending");
        // The review ends within moments here; F5 reads it again.
        QVERIFY(refreshUntil("Анкета подтверждена"));
        shootAll("verification-verified");
        router()->back();
        QTRY_VERIFY_WITH_TIMEOUT(shown("verifiedBadge"), 10000);
    }

    // Settings, its three dialogs (with the service's refusal inside) and the blocked list.
    void settingsAndBlocks()
    {
        router()->selectTab(3);
        QTRY_VERIFY_WITH_TIMEOUT(shown("settingsButton"), 10000);
        activate(shown("settingsButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("settingsScroller"), 10000);
        shootAll("settings");
        auto *scroller = shown("settingsScroller");
        scroller->setProperty("contentY",
                              scroller->property("contentHeight").toReal() - scroller->height());
        shootAll("settings-bottom");
        scroller->setProperty("contentY", 0);

        // A wrong password: the service's message inside the dialog.
        activate(shown("emailRow"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("newEmailField"), 5000);
        shown("newEmailField")->setProperty("text", " alexey@example.org ");
        shown("currentPasswordField")->setProperty("text", "not-my-password");
        activate(shown("dialogConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("dialogError"), 10000);
        shootAll("dialog-email");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shown("newEmailField"));

        // Empty fields: the checks under them.
        scroller->setProperty("contentY", 0);
        activate(shown("passwordRow"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("dialogConfirm"), 5000);
        activate(shown("dialogConfirm"));
        spin(300);
        shootAll("dialog-password");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shown("dialogConfirm"));

        scroller->setProperty("contentY",
                              scroller->property("contentHeight").toReal() - scroller->height());
        spin(200);
        activate(shown("deleteAccountButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("deletePasswordField"), 5000);
        shootAll("dialog-delete");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shown("deletePasswordField"));

        // Someone blocked, then taken back.
        qint64 partner = 0;
        for (const Matchup &m : m_scope->matchupsProvider()->list()->items()) {
            if (m.partner && !m.lastMessage) {
                partner = m.partner->id;
                break;
            }
        }
        QVERIFY(partner > 0);
        awaitTask(m_scope->moderationRepository().block(partner));
        m_scope->blocksProvider()->invalidate();
        router()->open("/blocks");
        QTRY_VERIFY_WITH_TIMEOUT(shown("unblockButton"), 10000);
        spin(1000);
        shootAll("blocks");
        activate(shown("unblockButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("confirmAccept"), 5000);
        shootAll("blocks-confirm");
        activate(shown("confirmAccept"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("blocksEmpty"), 10000);
        shootAll("blocks-empty");
        router()->back();
        router()->back();
    }

    void signOut()
    {
        // Signing out from above the shell goes back to sign-in.
        router()->open("/settings");
        awaitTask(m_scope->sessionProvider()->logout());
        QCOMPARE(router()->location(), QStringLiteral("/login"));
    }

    // A newcomer: registration, the onboarding page with photos from disk, the deck; then a
    // selfie that the service (started to refuse them) turns down.
    void newcomer()
    {
        QTemporaryDir data;
        QProcess refusing;
        const QString site = startService(refusing, data.path(), {"--reject-selfies"});
        QVERIFY(!site.isEmpty());
        auto stop = qScopeGuard([&] {
            m_engine.reset();
            refusing.terminate();
            refusing.waitForFinished(10000);
        });

        launch(site + "/api/v1");
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/login"), 10000);
        router()->go("/register");
        QTRY_VERIFY(find("nameField"));
        find("nameField")->setProperty("text", "Марина");
        find("registerEmailField")->setProperty("text", "marina@example.org");
        find("registerPasswordField")->setProperty("text", "marina-secret");
        find("confirmationField")->setProperty("text", "marina-secret");
        click(find("birthdateField"));
        QTRY_VERIFY(shown("pickerAccept"));
        click(shown("pickerAccept"));
        QTRY_VERIFY(!shown("pickerAccept"));
        click(find("mainButton"));
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/onboarding"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shown("goalField"), 10000);
        shootAll("onboarding-empty");

        // Two photos through the system's file dialog, one at a time.
        QTemporaryDir pictures;
        click(shown("addPhoto"));
        chooseInFileDialog(writePicture(pictures, "beach.jpg", QColor("#F9A870")));
        QTRY_VERIFY_WITH_TIMEOUT(shown("removePhoto0"), 10000);
        activate(shown("addPhoto"));
        chooseInFileDialog(writePicture(pictures, "park.jpg", QColor("#7FC8A9")));
        QTRY_VERIFY_WITH_TIMEOUT(shown("removePhoto1"), 10000);
        find("onboardingBio")->setProperty("text", "Люблю море, книги и долгие прогулки.");
        activate(shown("cityField"));
        QTRY_VERIFY(shown("cityFieldSearch"));
        shown("cityFieldSearch")->setProperty("text", "Каз");
        QTRY_COMPARE(shown("cityFieldList")->property("count").toInt(), 1);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!shown("cityFieldSearch"));
        for (const char *interest : {"interest_2", "interest_5", "interest_7"})
            activate(shown(interest));
        spin(500);
        shootAll("onboarding");

        activate(shown("finishOnboarding"));
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/discover"), 15000);
        // Her first visit of the deck explains swiping, once.
        QTRY_VERIFY_WITH_TIMEOUT(shown("hintOk"), 10000);
        activate(shown("hintOk"));
        QTRY_VERIFY(!shown("hintOk"));

        // Her profile: two photos, so not yet complete.
        router()->selectTab(3);
        QTRY_VERIFY_WITH_TIMEOUT(shown("completeness"), 10000);
        QVERIFY(shown("completeness")->property("text").toString().contains("67%"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("photo1"), 10000);
        spin(1500);
        shootAll("profile-newcomer");

        activate(shown("rowVerification"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("submitFromGallery"), 10000);
        spin(500); // the page has come in
        activate(shown("submitFromGallery"));
        chooseInFileDialog(writePicture(pictures, "me.jpg", QColor("#C3A6FF")));
        QTRY_VERIFY_WITH_TIMEOUT(statusIs("Селфи на проверке"), 10000);
        QVERIFY(refreshUntil("Заявка отклонена"));
        QCOMPARE(shown("submitSelfie")->property("text").toString(), "Отправить ещё раз");
        shootAll("verification-rejected");
    }

    // A toast asked for anywhere shows in the window's bar, once, and the next one takes its
    // place. The window makes the bar's host for its first toast.
    void toastsInTheWindow()
    {
        launch(m_site + "/api/v1");
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/login"), 10000);
        auto *toasts
            = m_engine->singletonInstance<Toasts *>(qmlTypeId("Velmora.Widgets", 1, 0, "Toasts"));
        QVERIFY(toasts);
        const auto hosts = [this] {
            const auto all = m_window->findChildren<QObject *>();
            return std::count_if(all.begin(), all.end(), [](const QObject *object) {
                return QByteArray(object->metaObject()->className()).startsWith("ToastHost");
            });
        };
        QCOMPARE(hosts(), 0);
        const auto barText = [this]() -> QString {
            QObject *bar = m_window->findChild<QObject *>(QStringLiteral("toastBar"));
            if (!bar || !bar->property("visible").toBool())
                return {};
            const auto *text = bar->property("contentItem").value<QQuickItem *>();
            return text ? text->property("text").toString() : QString();
        };
        toasts->show(QStringLiteral("Первое сообщение"));
        QTRY_COMPARE(barText(), QStringLiteral("Первое сообщение"));
        QObject *host = m_window->findChild<QObject *>(QStringLiteral("toastBar"))->parent();
        QVERIFY(host);
        // Shown once: a second delivery of the same toast would fade it out and in again.
        QSignalSpy changes(host, SIGNAL(messageChanged()));
        spin(400);
        QCOMPARE(changes.count(), 0);
        toasts->show(QStringLiteral("Второе сообщение"), true);
        QTRY_COMPARE(barText(), QStringLiteral("Второе сообщение"));
        QCOMPARE(hosts(), 1);
        shootAll("toast-error");
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
