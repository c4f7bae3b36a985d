/*
 * Checks how AppConfig arrives at its server addresses, defaults and credentials. Command-line
 * options are parsed first, loadSettings() then reads the settings file, and addresses() derives
 * the full set from the base of the active mode. Each test builds its own AppConfig, so nothing
 * carries over between them, and no server is contacted.
 */
#include "core/AppConfig.h"

#include <QtTest>

class ConfigTest : public QObject
{
    Q_OBJECT
private slots:
    // Both rows must give the same addresses, so fromBase() may add a slash only where the base
    // lacks one.
    void addressesFromBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("with slash") << QStringLiteral("https://live.example/");
        QTest::newRow("without slash") << QStringLiteral("https://live.example");
    }
    void addressesFromBase()
    {
        QFETCH(QString, base);
        const ServiceAddresses a = ServiceAddresses::fromBase(base);
        QCOMPARE(a.API, QStringLiteral("https://live.example/api/"));
        QCOMPARE(a.IMAGE, QStringLiteral("https://live.example/image.php?src=files/artwork/"));
        QCOMPARE(a.IMAGE_OMBREL, QStringLiteral("https://live.example/image.php?src=files/ombrel/"));
        // Unlike the other image addresses, this src value begins with a slash; the literal
        // comparison keeps that difference in place.
        QCOMPARE(a.IMAGE_MUSIC, QStringLiteral("https://live.example/image.php?src=/files/tamvor/"));
        QCOMPARE(a.BANNER, QStringLiteral("https://live.example/image.php?src=files/banners/"));
        QCOMPARE(a.VIDEO, QStringLiteral("https://live.example/api/Movies/"));
        QCOMPARE(a.TAMVOR_PLAYLIST, QStringLiteral("https://live.example/api/tamvor/index.xml"));
    }

    void eachModeHasItsOwnBase_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("api");
        QTest::newRow("local") << "local" << "http://local.test/api/";
        QTest::newRow("staging") << "staging" << "http://staging.test/api/";
        QTest::newRow("vpc") << "vpc" << "http://vpc.test/api/";
        QTest::newRow("live") << "live" << "http://live.test/api/";
        QTest::newRow("unknown mode leaves them unset") << "beta" << "";
    }
    // Each known mode gets a base named after itself, so picking the wrong one would show in the
    // host name. "beta" has no base, which leaves the API address empty and isSet() false.
    void eachModeHasItsOwnBase()
    {
        QFETCH(QString, mode);
        QFETCH(QString, api);
        AppConfig config;
        for (const QString &m : AppConfig::modes)
            config.serverBases[m] = QStringLiteral("http://%1.test/").arg(m);
        config.mode = mode;
        QCOMPARE(config.addresses().API, api);
        QCOMPARE(config.addresses().isSet(), !api.isEmpty());
    }

    // loadSettings() runs after the options are parsed, so this also proves that the file does not
    // overwrite the base given by --server.
    void serverOptionReplacesTheActiveBase()
    {
        AppConfig config;
        QString error;
        QVERIFY(config.parseCommandLine({"norvi", "--mode", "local", "--server", "http://127.0.0.1:9/"}, &error));
        config.loadSettings();
        QCOMPARE(config.addresses().API, QStringLiteral("http://127.0.0.1:9/api/"));
    }

    void defaults()
    {
        AppConfig config;
        QString error;
        QVERIFY(config.parseCommandLine({"norvi"}, &error));
        QCOMPARE(config.mode, QStringLiteral("live"));
        QCOMPARE(config.platform, QStringLiteral("Android"));
        // Only checked for being non-empty, as the directory depends on the machine.
        QVERIFY(!config.dataDir.isEmpty());
    }

    void badOptionValuesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("mode") << QStringList{"norvi", "--mode", "prod"};
        QTest::newRow("platform") << QStringList{"norvi", "--platform", "Windows"};
    }
    // A refused value must both return false and leave a message for the user.
    void badOptionValuesAreRefused()
    {
        QFETCH(QStringList, arguments);
        AppConfig config;
        QString error;
        QVERIFY(!config.parseCommandLine(arguments, &error));
        QVERIFY(!error.isEmpty());
    }

    void settingsFileInTheStorageDirectoryOverridesTheBundledOne()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("norvi.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[servers]\nlive=https://override.test/\n[credentials]\nFACEBOOK_APP_ID=1234567890123456\n");
        // Closing flushes the text to disk; loadSettings() could otherwise read an incomplete
        // file.
        file.close();
        AppConfig config;
        // Has to be set before loadSettings(), which looks for norvi.conf in this directory.
        config.dataDir = dir.path();
        config.loadSettings();
        QCOMPARE(config.addresses().API, QStringLiteral("https://override.test/api/"));
        QCOMPARE(config.credentials.FACEBOOK_APP_ID, QStringLiteral("1234567890123456"));
        // Unchanged settings keep the bundled placeholder values.
        QCOMPARE(config.credentials.AIRSHIP_KEY.size(), 22);
    }
};

QTEST_GUILESS_MAIN(ConfigTest)
#include "tst_config.moc"
