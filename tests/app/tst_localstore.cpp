/*
 * Writes values through one LocalStore and reads them back through a second one opened on the same
 * path, so what is compared has come from the disk and not from memory. A fresh TestEnv supplies
 * the path, and being declared first it outlives the stores. Together the tests fix the contract:
 * flush() carries changes to the file, and a file that does not parse reads as an empty store.
 */
#include "TestEnv.h"
#include "core/LocalStore.h"

#include <QtTest>

class LocalStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void valuesKeepTheirTypeAcrossARestart()
    {
        TestEnv env;
        const QString path = env.file(QStringLiteral("norvi.store"));
        {
            // The inner scope ends the first store before the second opens the file, as a restart
            // would.
            LocalStore store(path);
            store.setText(QStringLiteral("token"), QStringLiteral("abc"));
            // The leading zeros show that digits stay text: a number would come back as 77.
            store.setText(QStringLiteral("uid"), QStringLiteral("00077"));
            store.setBoolean(QStringLiteral("force_update"), true);
            store.setXml(QStringLiteral("user_country"), QStringLiteral("<country_id>160</country_id>"));
            QVERIFY(store.flush());
        }
        LocalStore store(path);
        QCOMPARE(store.text(QStringLiteral("token")), QStringLiteral("abc"));
        QCOMPARE(store.text(QStringLiteral("uid")), QStringLiteral("00077"));
        QVERIFY(store.boolean(QStringLiteral("force_update")));
        QCOMPARE(store.type(QStringLiteral("force_update")), LocalStore::Type::Boolean);
        QCOMPARE(store.type(QStringLiteral("user_country")), LocalStore::Type::Xml);
        QCOMPARE(store.xml(QStringLiteral("user_country")), QStringLiteral("<country_id>160</country_id>"));
        QVERIFY(!store.contains(QStringLiteral("name")));
    }

    void writesWithoutFlushAreNotKept()
    {
        TestEnv env;
        const QString path = env.file(QStringLiteral("norvi.store"));
        {
            LocalStore store(path);
            store.setText(QStringLiteral("token"), QStringLiteral("old"));
            store.flush();
            // Still pending when the store goes out of scope, so a destructor that flushed would
            // make the comparison below find "new".
            store.setText(QStringLiteral("token"), QStringLiteral("new"));
        }
        QCOMPARE(LocalStore(path).text(QStringLiteral("token")), QStringLiteral("old"));
    }

    void unreadableFileReadsAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("half a file") << QByteArray("{\"token\":{\"type\":\"text\",\"val");
        // The length is given because the literal starts with a NUL byte; without it the array
        // would end there and repeat the "empty" row.
        QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10);
        QTest::newRow("empty") << QByteArray();
        // This one is valid JSON, but its top level is an array and not an object of keys.
        QTest::newRow("a list") << QByteArray("[1,2,3]");
    }
    void unreadableFileReadsAsEmpty()
    {
        QFETCH(QByteArray, content);
        TestEnv env;
        const QString path = env.file(QStringLiteral("norvi.store"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing pushes the buffered bytes to disk before the store reads them.
        file.close();

        LocalStore store(path);
        QVERIFY(store.keys().isEmpty());
        // And it recovers: the next flush writes a good file.
        store.setText(QStringLiteral("token"), QStringLiteral("t"));
        QVERIFY(store.flush());
        QCOMPARE(LocalStore(path).text(QStringLiteral("token")), QStringLiteral("t"));
    }

    void flushLeavesOneWholeFileReadableOnlyByItsOwner()
    {
        TestEnv env;
        const QString path = env.file(QStringLiteral("norvi.store"));
        LocalStore store(path);
        store.setText(QStringLiteral("start"), QString(100000, QLatin1Char('x')));
        QVERIFY(store.flush());
        // The listing must hold the store's file alone, so a temporary file left behind by the
        // flush fails here.
        QCOMPARE(QDir(env.dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("norvi.store")});
        const auto permissions = QFile::permissions(path);
        QVERIFY(permissions & QFileDevice::ReadOwner);
        QVERIFY(!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    }

    void clearEmptiesTheFile()
    {
        TestEnv env;
        const QString path = env.file(QStringLiteral("norvi.store"));
        LocalStore store(path);
        store.setText(QStringLiteral("token"), QStringLiteral("t"));
        // Puts the token on disk first; otherwise the empty result would prove nothing about
        // clear().
        store.flush();
        store.clear();
        store.flush();
        QVERIFY(LocalStore(path).keys().isEmpty());
    }
};

QTEST_GUILESS_MAIN(LocalStoreTest)
#include "tst_localstore.moc"
