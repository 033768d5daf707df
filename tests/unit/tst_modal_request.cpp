// A controller awaits a sheet's or dialog's answer; the view here is a stand-in with the
// Popup's open()/close()/closed() surface, so the request is tested without a window.
#include "widgets/modal_request.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QJSEngine>
#include <QTest>
#include <QTimer>

#include <memory>

class FakeView : public QObject
{
    Q_OBJECT
public:
    int opens = 0;
    Q_INVOKABLE void open()
    {
        ++opens;
        emit aboutToShow();
    }
    Q_INVOKABLE void close() { emit closed(); }
signals:
    void aboutToShow();
    void closed();
};

class TestModalRequest : public QObject
{
    Q_OBJECT
private slots:
    void awaitsAnswerOrNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariant>("expected"); // invalid: nothing
        QTest::newRow("answered") << "answer" << QVariant(true);
        QTest::newRow("dismissed") << "dismiss" << QVariant();
        QTest::newRow("answer of another type") << "text" << QVariant();
    }
    void awaitsAnswerOrNothing()
    {
        QFETCH(QString, how);
        QFETCH(QVariant, expected);
        FakeView view;
        ModalRequest request;
        request.setView(&view);
        QTimer::singleShot(0, &view, [&] {
            QVERIFY(request.isPending());
            if (how == "answer")
                request.answer(true);
            else if (how == "text")
                request.answer(QStringLiteral("not a yes or no"));
            else
                view.close(); // Escape, a click outside
        });
        const std::optional<bool> answer = awaitTask(request.askFor<bool>());
        QCOMPARE(view.opens, 1);
        QVERIFY(!request.isPending());
        QCOMPARE(answer.has_value(), expected.isValid());
        if (answer)
            QCOMPARE(*answer, expected.toBool());
    }

    // QML hears `finished` with the answer, or the dismissed answer (null unless set).
    void finishedForQml()
    {
        FakeView view;
        ModalRequest request;
        request.setView(&view);
        QVariantList heard;
        connect(&request, &ModalRequest::finished, this,
                [&](const QVariant &result) { heard << result; });
        request.open();
        request.open(); // already open: nothing more
        QCOMPARE(view.opens, 1);
        view.close();
        request.setProperty("dismissedAnswer", false);
        request.open();
        view.close();
        request.open();
        request.answer(QStringLiteral("spam"));
        QCOMPARE(heard.size(), 3);
        QVERIFY(heard[0].isNull());
        QCOMPARE(heard[1], QVariant(false));
        QCOMPARE(heard[2], QVariant(QStringLiteral("spam")));
        // A close without an opening is not an answer.
        view.close();
        QCOMPARE(heard.size(), 3);
        // Opened by the view itself (the popup's own open()): answered all the same.
        view.open();
        request.answer(true);
        QCOMPARE(heard.size(), 4);
        QCOMPARE(heard[3], QVariant(true));
    }

    // A sheet's answer built in QML (a JS object) reaches C++ as a plain map.
    void answerFromQmlIsAMap()
    {
        FakeView view;
        ModalRequest request;
        request.setView(&view);
        QJSEngine engine;
        const QJSValue report = engine.evaluate(QStringLiteral("({reason: 'spam'})"));
        QTimer::singleShot(0, &view, [&] { request.answer(QVariant::fromValue(report)); });
        const auto answer = awaitTask(request.askFor<QVariantMap>());
        QVERIFY(answer);
        QCOMPARE(answer->value(QStringLiteral("reason")).toString(), QStringLiteral("spam"));
    }

    void noViewGivesNothingAtOnce()
    {
        ModalRequest request;
        QVERIFY(!awaitTask(request.ask()).has_value());
    }

    // A view built on first use: asking without one asks for it, and the view made then opens
    // with the same question.
    void viewBuiltWhenWanted()
    {
        ModalRequest request;
        std::unique_ptr<FakeView> view;
        int wanted = 0;
        QObject::connect(&request, &ModalRequest::viewWanted, &request, [&] {
            ++wanted;
            view = std::make_unique<FakeView>();
            request.setView(view.get());
        });
        QTimer::singleShot(0, &request, [&] { request.answer(true); });
        const std::optional<bool> answer = awaitTask(request.askFor<bool>());
        QCOMPARE(wanted, 1);
        QVERIFY(view);
        QCOMPARE(view->opens, 1);
        QCOMPARE(answer, std::optional<bool>(true));
        request.open(); // built once
        QCOMPARE(wanted, 1);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestModalRequest)
#include "tst_modal_request.moc"
