/*
 * Tests ProfileRules, a set of static rules for the profile screens. They cover the completeness
 * percentage and missing titles from a checklist, photo reordering and the photo limit, and the
 * JSON bodies for onboarding and height. They also cover the verification status card with its
 * submit label, and the search subtitle. The checklist helper pairs each done flag with a fixed
 * title by position, so test rows list at most six flags in that title order.
 */
#include "features/profile/profile_rules.h"
#include "support/test_registry.h"

#include <QTest>

namespace {
// Pairs done[i] with titles[i], so done may hold at most six entries.
QList<ChecklistItem> checklist(const QList<bool> &done)
{
    const QStringList titles{"Фото",          "Три фото и больше",    "Написать о себе",
                             "Указать город", "Выбрать три интереса", "Пройти верификацию"};
    QList<ChecklistItem> items;
    for (int i = 0; i < done.size(); ++i)
        items << ChecklistItem{done[i], titles[i]};
    return items;
}
} // namespace

class TestProfileRules : public QObject
{
    Q_OBJECT
private slots:
    void completeness_data()
    {
        QTest::addColumn<QList<bool>>("done");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QStringList>("missing");
        // Three of the six items are done, so 3/6 gives 50 %.
        QTest::newRow("one photo, bio, city (50 %)")
            << QList<bool>{true, false, true, true, false, false} << 50
            << QStringList{"Три фото и больше", "Выбрать три интереса", "Пройти верификацию"};
        QTest::newRow("all done") << QList<bool>{true, true, true, true, true, true} << 100
                                  << QStringList{};
        // 1/6 is 16.67 %, which rounds to the nearest whole number, 17, rather than being
        // truncated.
        QTest::newRow("one of six: 16.7 rounds up")
            << QList<bool>{true, false, false, false, false, false} << 17
            << QStringList{"Три фото и больше", "Написать о себе", "Указать город",
                           "Выбрать три интереса", "Пройти верификацию"};
        // 5/6 is 83.33 %, which rounds to 83.
        QTest::newRow("five of six: 83.3 rounds down")
            << QList<bool>{true, true, true, true, true, false} << 83
            << QStringList{"Пройти верификацию"};
    }
    void completeness()
    {
        QFETCH(QList<bool>, done);
        QFETCH(int, percent);
        QFETCH(QStringList, missing);
        QCOMPARE(ProfileRules::completenessPercent(checklist(done)), percent);
        // Missing items are the titles of the undone entries, in checklist order.
        QCOMPARE(ProfileRules::missingItems(checklist(done)), missing);
    }

    void reorder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("expected");
        // The moved id lands at the target index, and the ids in between shift one place toward
        // the gap.
        QTest::newRow("first to last") << 0 << 3 << QList<qint64>{20, 30, 40, 10};
        QTest::newRow("last to first") << 3 << 0 << QList<qint64>{40, 10, 20, 30};
        QTest::newRow("to the middle") << 0 << 2 << QList<qint64>{20, 30, 10, 40};
        QTest::newRow("nowhere") << 1 << 1 << QList<qint64>{10, 20, 30, 40};
        // A target index equal to the list size is out of range and leaves the order unchanged.
        QTest::newRow("out of range") << 0 << 4 << QList<qint64>{10, 20, 30, 40};
    }
    void reorder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(ProfileRules::reorderedIds({10, 20, 30, 40}, from, to), expected);
    }

    void photoLimit_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("added");
        // At most six photos fit in total. With 4 held, only 2 of the 5 picked are added; with
        // none held, 6 of 7; with 6 held, none.
        QTest::newRow("4 held + 5 picked") << 4 << 5 << 2;
        QTest::newRow("none held, 7 picked") << 0 << 7 << 6;
        QTest::newRow("full") << 6 << 1 << 0;
    }
    void photoLimit()
    {
        QFETCH(int, held);
        QFETCH(int, picked);
        QFETCH(int, added);
        QCOMPARE(ProfileRules::photosThatFit(held, picked), added);
    }

    void onboardingFields_data()
    {
        QTest::addColumn<QString>("bio");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QList<qint64>>("interests");
        QTest::addColumn<QByteArray>("json");
        // The bio is trimmed, the keys appear in a fixed order, and the interest ids keep the
        // caller's order.
        QTest::newRow("everything, in order")
            << "  Люблю горы  "
            << "Казань"
            << "serious" << QList<qint64>{7, 2, 5}
            << QByteArray(R"({"bio":"Люблю горы","city":"Казань","relationship_goal":"serious",)"
                          R"("interests":[7,2,5]})");
        // An empty bio and a missing city are omitted, while relationship_goal and the interests
        // array are always written, even when empty.
        QTest::newRow("only photos")
            << ""
            << ""
            << "undecided" << QList<qint64>{}
            << QByteArray(R"({"relationship_goal":"undecided","interests":[]})");
        // A bio of blanks only is dropped, just like an empty one.
        QTest::newRow("bio of spaces")
            << "   "
            << ""
            << "undecided" << QList<qint64>{1}
            << QByteArray(R"({"relationship_goal":"undecided","interests":[1]})");
    }
    void onboardingFields()
    {
        QFETCH(QString, bio);
        QFETCH(QString, city);
        QFETCH(QString, goal);
        QFETCH(QList<qint64>, interests);
        QFETCH(QByteArray, json);
        // An empty city column stands for no chosen city, passed as nullopt.
        const auto chosen = city.isEmpty() ? std::nullopt : std::optional<QString>(city);
        QCOMPARE(ProfileRules::onboardingFields(bio, chosen, goal, interests).toJson(), json);
    }

    void statusCard_data()
    {
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("status"); // "" for no submission
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<QString>("button");
        using Kind = ProfileRules::StatusCard::Kind;
        // Verification wins over any submission status, and the verified card offers no submit
        // button.
        QTest::newRow("verified wins over a pending selfie")
            << true << "pending" << int(Kind::Verified) << "Анкета подтверждена" << false << "";
        QTest::newRow("pending") << false << "pending" << int(Kind::Pending) << "Селфи на проверке"
                                 << false << "";
        QTest::newRow("rejected") << false << "rejected" << int(Kind::Rejected)
                                  << "Заявка отклонена" << true << "Отправить ещё раз";
        // With no submission the button asks for a selfie. An unrecognised status is still not
        // verified, but gets the resubmit label.
        QTest::newRow("no submission") << false << "" << int(Kind::NotVerified)
                                       << "Анкета не подтверждена" << true << "Сделать селфи";
        QTest::newRow("another status") << false << "approved" << int(Kind::NotVerified)
                                        << "Анкета не подтверждена" << true << "Отправить ещё раз";
    }
    void statusCard()
    {
        QFETCH(bool, verified);
        QFETCH(QString, status);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, canSubmit);
        QFETCH(QString, button);
        VerificationState state;
        state.isVerified = verified;
        if (!status.isEmpty()) {
            Verification submission;
            submission.status = status;
            state.data = submission;
        }
        const ProfileRules::StatusCard card = ProfileRules::statusCard(state);
        QCOMPARE(int(card.kind), kind);
        QCOMPARE(card.title, title);
        // Every kind of card has some body text, although its wording is not checked.
        QVERIFY(!card.text.isEmpty());
        // canSubmit belongs to the state itself; in these rows it is false only for the verified
        // and pending cases.
        QCOMPARE(state.canSubmit(), canSubmit);
        if (canSubmit)
            QCOMPARE(ProfileRules::submitLabel(state), button);
    }

    void heightAndSearch()
    {
        // A height of 0 is sent as JSON null, while a positive height is sent as a number.
        QCOMPARE(ProfileRules::heightField(0).toJson(), QByteArray(R"({"height":null})"));
        QCOMPARE(ProfileRules::heightField(182).toJson(), QByteArray(R"({"height":182})"));
        Profile profile;
        profile.seeking = QStringLiteral("female");
        profile.minAgePreference = 25;
        profile.maxAgePreference = 35;
        profile.maxDistancePreference = 50;
        // Without seekingLabel, the raw seeking value is shown. The age range uses an en dash and
        // the distance reads "up to N km".
        QCOMPARE(ProfileRules::searchSubtitle(profile),
                 QStringLiteral("female · 25–35 лет · до 50 км"));
        profile.seekingLabel = QStringLiteral("Женщин");
        QCOMPARE(ProfileRules::searchSubtitle(profile),
                 QStringLiteral("Женщин · 25–35 лет · до 50 км"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestProfileRules)
#include "tst_profile_rules.moc"
