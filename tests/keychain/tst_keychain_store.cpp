/*
 * Drives one keychain entry through its whole life: reading and removing a key that is not there,
 * writing it, replacing it and removing it, then does the same through a TokenStorage built over
 * the same store.
 */
#include "core/keychain_store.h"
#include "core/token_storage.h"

#include "support/await.h"

#include <QTest>
#include <QUuid>

// The real QtKeychain backend against a Secret Service started for this test.
class TestKeychainStore : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        // A service name no other run shares, so an entry left by an earlier run cannot answer the
        // first read.
        KeychainStore store(QStringLiteral("velmora-test-")
                            + QUuid::createUuid().toString(QUuid::Id128));
        const QString key = QStringLiteral("velmora_api_token");
        QVERIFY(!awaitTask(store.read(key))); // read when missing
        awaitTask(store.remove(key));         // clear when empty
        awaitTask(store.write(key, "12|тайна"));
        QCOMPARE(awaitTask(store.read(key)), QStringLiteral("12|тайна"));
        awaitTask(store.write(key, "13|next")); // replaces
        QCOMPARE(awaitTask(store.read(key)), QStringLiteral("13|next"));
        awaitTask(store.remove(key));
        QVERIFY(!awaitTask(store.read(key)));

        TokenStorage tokens(store, QStringLiteral("https://velmora.example/api/v1"));
        awaitTask(tokens.write("abc"));
        QCOMPARE(awaitTask(tokens.read()), QStringLiteral("abc"));
        awaitTask(tokens.clear());
        QVERIFY(!awaitTask(tokens.read()));
    }
};

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychain_store.moc"
