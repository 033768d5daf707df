/*
 * Tests the chat list rules and message texts: previews, list times, spoken labels, splitting
 * matchups into new matches and conversations under a search query, send gating, per-message
 * actions, and photo preparation for upload. Helpers in the anonymous namespace build Message and
 * Matchup values with fixed fields, so each data row changes only what it checks. The image tests
 * write real files into a QTemporaryDir and read the result back with QImageReader. The last test
 * awaits ImagePicker::pick through awaitTask and then checks the prepared file's permissions and
 * lifetime.
 */
#include "core/image_picker.h"
#include "features/chats/chat_rules.h"
#include "models/chat_texts.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds a message with id 1 and a fixed creation time of 09:05, which is the time every
// spokenName row expects; mine defaults to false, so callers get a partner's message unless they
// ask otherwise.
Message message(QString body, bool mine = false)
{
    Message m;
    m.id = 1;
    m.body = std::move(body);
    m.isMine = mine;
    m.createdAt = QDateTime(QDate(2026, 12, 15), QTime(9, 5));
    return m;
}
// A null name leaves partner unset, which split lets through only for an empty query; the partner
// id is offset by 100 so the two ids differ. withMessage decides the section: in the rows below,
// matchups without a last message land among new matches and those with one among conversations.
Matchup matchup(qint64 id, std::optional<QString> name, bool withMessage)
{
    Matchup m;
    m.id = id;
    if (name) {
        UserCard partner;
        partner.id = id + 100;
        partner.name = *name;
        m.partner = partner;
    }
    if (withMessage)
        m.lastMessage = message(QStringLiteral("Привет"));
    return m;
}
// Reduces a list to ids so a failed QCOMPARE shows which matchups landed in a section and in what
// order.
QList<qint64> ids(const QList<Matchup> &list)
{
    QList<qint64> result;
    for (const Matchup &m : list)
        result << m.id;
    return result;
}
} // namespace

class TestChatRules : public QObject
{
    Q_OBJECT
private slots:
    // Rows vary ownership, photo, gift and body: a photo or gift label replaces the body entirely,
    // even when there is text, and the "Вы: " prefix appears only on own messages.
    void preview_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<bool>("gift");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("partner's text") << false << false << false << "Привет"
                                        << "Привет";
        QTest::newRow("own text") << true << false << false << "Привет"
                                  << "Вы: Привет";
        QTest::newRow("own photo") << true << true << false << ""
                                   << "Вы: 📷 Фото";
        QTest::newRow("photo with text") << false << true << false << "Смотри"
                                         << "📷 Фото";
        QTest::newRow("gift with a body") << false << false << true << "С праздником"
                                          << "🎁 Подарок";
    }
    void preview()
    {
        QFETCH(bool, mine);
        QFETCH(bool, photo);
        QFETCH(bool, gift);
        QFETCH(QString, body);
        Message m = message(body, mine);
        if (photo)
            m.photoUrl = QStringLiteral("https://x/p.jpg");
        if (gift)
            m.gift = Gift{QStringLiteral("rose"), QStringLiteral("🌹"), QStringLiteral("Роза")};
        m.reaction = QStringLiteral("🔥"); // never part of the preview
        QFETCH(QString, expected);
        QCOMPARE(ChatTexts::preview(m), expected);
    }

    // The fixed "now" is just past midnight, so a time twenty minutes earlier on the previous day
    // is under 24 hours old yet still shows as a date; a future time also gets a day and month,
    // not a clock time.
    void listTime_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("expected");
        // "Now" is 15 December 2026, 00:30.
        QTest::newRow("today") << QDateTime(QDate(2026, 12, 15), QTime(0, 10)) << "00:10";
        QTest::newRow("yesterday, under 24 hours")
            << QDateTime(QDate(2026, 12, 14), QTime(23, 50)) << "14 дек.";
        QTest::newRow("in March") << QDateTime(QDate(2026, 3, 2), QTime(8, 0)) << "2 мар.";
        QTest::newRow("in the future") << QDateTime(QDate(2027, 1, 1), QTime(8, 0)) << "1 янв.";
    }
    void listTime()
    {
        QFETCH(QDateTime, at);
        // now is passed in instead of read from the clock, which keeps every row reproducible.
        const QDateTime now(QDate(2026, 12, 15), QTime(0, 30));
        QFETCH(QString, expected);
        QCOMPARE(ChatTexts::listTime(at, now), expected);
    }

    void spokenName_data()
    {
        QTest::addColumn<Message>("said");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("expected");
        Message photo = message(QString());
        photo.photoUrl = QStringLiteral("https://x/p.jpg");
        Message gift = message(QString());
        gift.gift = Gift{QStringLiteral("rose"), QStringLiteral("🌹"), QStringLiteral("Роза")};
        // A readAt one minute after creation turns the sent status into the read status in the
        // label.
        Message read = message(QStringLiteral("Привет"), true);
        read.readAt = read.createdAt.addSecs(60);
        QTest::newRow("partner's photo") << photo << "Анна"
                                         << "Анна: Фото, 09:05";
        QTest::newRow("partner's gift") << gift << "Анна"
                                        << "Анна: Подарок, 09:05";
        // With an empty partner name the label drops the name and colon and starts with the text
        // itself.
        QTest::newRow("partner unknown yet") << message(QStringLiteral("Привет")) << ""
                                             << "Привет, 09:05";
        QTest::newRow("mine, sent") << message(QStringLiteral("Привет"), true) << "Анна"
                                    << "Вы: Привет, 09:05, Отправлено";
        QTest::newRow("mine, read") << read << "Анна"
                                    << "Вы: Привет, 09:05, Прочитано";
    }
    void spokenName()
    {
        QFETCH(Message, said);
        QFETCH(QString, partner);
        QFETCH(QString, expected);
        QCOMPARE(ChatTexts::spokenName(said, partner), expected);
    }

    // Each row gives the typed text, the ids expected in each section in their order, and the
    // closing line shown under the list, empty when none is shown.
    void split_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("newMatches");
        QTest::addColumn<QList<qint64>>("conversations");
        QTest::addColumn<QString>("closing");
        const QString firstToWrite = QStringLiteral("Напишите первым — это проще, чем кажется.");
        const QString nobody = QStringLiteral("Никого не нашли — попробуйте другое имя.");
        // With no query each section keeps the input order: ids 1, 3, 6 have no last message and
        // 2, 4, 5 have one.
        QTest::newRow("no query: the service's order")
            << "" << QList<qint64>{1, 3, 6} << QList<qint64>{2, 4, 5} << "";
        // Surrounding spaces are trimmed and case is ignored, so the query matches only matchup 2
        // among the six.
        QTest::newRow("trimmed, any case") << "  АН " << QList<qint64>{} << QList<qint64>{2} << "";
        QTest::newRow("only a new match")
            << "ольга" << QList<qint64>{1} << QList<qint64>{} << firstToWrite;
        QTest::newRow("nobody") << "зоя" << QList<qint64>{} << QList<qint64>{} << nobody;
        // A dash matches no named partner, and matchup 5 fails too because a missing partner
        // passes only an empty query.
        QTest::newRow("no partner passes only an empty query")
            << "—" << QList<qint64>{} << QList<qint64>{} << nobody;
    }
    void split()
    {
        QFETCH(QString, typed);
        const QList<Matchup> all{matchup(1, QStringLiteral("Ольга"), false),
                                 matchup(2, QStringLiteral("Анна"), true),
                                 matchup(3, QStringLiteral("Вера"), false),
                                 matchup(4, QStringLiteral("Мария"), true),
                                 matchup(5, std::nullopt, true),
                                 matchup(6, QStringLiteral("Дина"), false)};
        // The typed text goes through normalizedQuery first; split only ever sees the normalized
        // form.
        const auto result = ChatRules::split(all, ChatRules::normalizedQuery(typed));
        QFETCH(QList<qint64>, newMatches);
        QCOMPARE(ids(result.newMatches), newMatches);
        QFETCH(QList<qint64>, conversations);
        QCOMPARE(ids(result.conversations), conversations);
        QFETCH(QString, closing);
        QCOMPARE(result.closingLine, closing);
    }

    void onlyNewMatchesInviteToWrite()
    {
        // An empty query still yields the invitation when every matchup is a new match.
        const auto result = ChatRules::split({matchup(1, QStringLiteral("Ольга"), false)}, {});
        QCOMPARE(result.closingLine, QStringLiteral("Напишите первым — это проще, чем кажется."));
        // showsSearch takes the number of matchups: the field is hidden at five and shown at six.
        QVERIFY(!ChatRules::showsSearch(5));
        QVERIFY(ChatRules::showsSearch(6));
    }

    void canSend_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("expected");
        QTest::newRow("text") << "Привет" << false << true;
        // Any whitespace, newlines and tabs included, counts as empty text.
        QTest::newRow("spaces and breaks") << "  \n\t " << false << false;
        // A send already in progress blocks another one even when the text is valid.
        QTest::newRow("while sending") << "Привет" << true << false;
    }
    void canSend()
    {
        QFETCH(QString, text);
        QFETCH(bool, sending);
        QFETCH(bool, expected);
        QCOMPARE(ChatRules::canSend(text, sending), expected);
    }

    void actions_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected");
        // The list is ordered; copy appears only when there is a body, and delete only on own
        // messages.
        QTest::newRow("own text") << true << "Привет" << QStringList{"react", "copy", "delete"};
        QTest::newRow("own photo") << true << "" << QStringList{"react", "delete"};
        QTest::newRow("partner's text") << false << "Привет" << QStringList{"react", "copy"};
        QTest::newRow("partner's gift") << false << "" << QStringList{"react"};
    }
    void actions()
    {
        QFETCH(bool, mine);
        QFETCH(QString, body);
        QFETCH(QStringList, expected);
        QCOMPARE(ChatRules::actionsFor(message(body, mine)), expected);
    }

    void scaledSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expected");
        // Only the width is bounded, keeping the aspect ratio: 3000x4000 becomes 1600 wide and
        // 4000 * 1600 / 3000 = 2133.33 high, which lands on 2133.
        QTest::newRow("large") << QSize(4000, 3000) << QSize(1600, 1200);
        QTest::newRow("portrait") << QSize(3000, 4000) << QSize(1600, 2133);
        QTest::newRow("small keeps its size") << QSize(800, 600) << QSize(800, 600);
        // A width equal to the limit is not larger than it, so the size is kept.
        QTest::newRow("exactly the width") << QSize(1600, 900) << QSize(1600, 900);
    }
    void scaledSize()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, expected);
        QCOMPARE(ImagePicker::scaledSize(size, 1600), expected);
    }

    // What reaches the upload: a JPEG at most the asked width, or a refusal that names the file.
    void prepare_data()
    {
        // kind selects how the source file is made; an invalid written size marks the rows that
        // must fail with a message containing refusal.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("written");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("large PNG with transparency") << "png" << QSize(1600, 1200) << "";
        QTest::newRow("text file") << "text" << QSize() << "не изображение";
        // The missing kind creates no file, so prepare receives a path that does not exist.
        QTest::newRow("missing") << "missing" << QSize() << "Не удалось открыть";
        QTest::newRow("over 50 MB") << "huge" << QSize() << "больше 50 МБ";
    }
    void prepare()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // The extension is the kind, so every source name contains "picked.", which each refusal
        // must quote.
        const QString source = dir.filePath(QStringLiteral("picked.") + kind);
        if (kind == QLatin1String("png")) {
            // A fully transparent 4000x3000 PNG, expected to come out 1600x1200 like the large
            // scaledSize row.
            QImage image(4000, 3000, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QVERIFY(image.save(source, "PNG"));
        } else if (kind == QLatin1String("text")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        } else if (kind == QLatin1String("huge")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over ImagePicker::maxFileBytes checks the limit exactly at its edge.
            QVERIFY(f.resize(ImagePicker::maxFileBytes + 1)); // sparse: nothing is written
        }
        const QString target = dir.filePath(QStringLiteral("out.jpg"));
        // prepare returns an empty string on success and otherwise a refusal text.
        const QString problem = ImagePicker::prepare(source, target, 1600, 88);
        QFETCH(QSize, written);
        if (written.isValid()) {
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QImageReader reader(target);
            // The output is JPEG whatever the source format was.
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), written);
            // Transparency becomes white, not black.
            QCOMPARE(reader.read().pixelColor(10, 10), QColor(Qt::white));
        } else {
            QFETCH(QString, refusal);
            QVERIFY2(problem.contains(refusal), qPrintable(problem));
            // Every refusal names the source file, so the user can tell which pick failed.
            QVERIFY(problem.contains(QStringLiteral("picked.")));
        }
    }

    // A photo waiting for its upload sits in the shared temp folder: only the user may read it,
    // and it is gone once nobody holds it.
    void pickedPhotoIsTheUsersAlone()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("holiday.jpg"));
        QImage image(2400, 1800, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(source, "JPEG"));
        // The chooser coroutine yields the one saved file whatever int it receives, so pick has
        // exactly one path to prepare.
        ImagePicker picker([source](int) -> QCoro::Task<QStringList> { co_return {source}; });

        // An empty problem together with one image means the file was accepted and prepared.
        PickResult result = awaitTask(picker.pick({}));
        QCOMPARE(result.problem, QString());
        QCOMPARE(result.images.size(), 1);
        const QString prepared = result.images.first().path();
        QVERIFY(QFileInfo(prepared).size() > 0);
        constexpr QFileDevice::Permissions modeBits(0x7077);
        // The masked permissions must equal owner read and write alone; any further bit the mask
        // keeps fails the test.
        QCOMPARE(QFileInfo(prepared).permissions() & modeBits,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // Clearing the list releases the last holder; the check follows at once, without spinning
        // the event loop, so deletion must happen when the holder goes.
        result.images.clear();
        QVERIFY(!QFileInfo::exists(prepared));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestChatRules)
#include "tst_chat_rules.moc"
