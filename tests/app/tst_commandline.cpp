/*
 * Starts the built program as a separate process and judges it by its exit code and its output.
 * Each test goes through run(), which returns a process whose wait is over, and then reads stdout
 * for the help or stderr for a refusal.
 */
#include <QProcess>
#include <QtTest>

// The app's own command line, run as a user runs it.
class CommandLineTest : public QObject
{
    Q_OBJECT

    static QProcess *run(const QStringList &arguments)
    {
        // The caller owns the returned process; the tests put it in a unique_ptr.
        auto *process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the app start on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        // NORVI_PATH must be defined by the build as a string literal.
        process->start(QStringLiteral(NORVI_PATH), arguments);
        process->waitForFinished(30000);
        return process;
    }

private slots:
    void helpListsTheFiveOptions()
    {
        std::unique_ptr<QProcess> norvi(run({QStringLiteral("--help")}));
        QCOMPARE(norvi->exitCode(), 0);
        const QString help = QString::fromUtf8(norvi->readAllStandardOutput());
        for (const char *option : {"--mode", "--server", "--web", "--platform", "--data-dir"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // Qt has a "-platform" option of its own (the window system); ours must
    // never reach it, or the app would not start.
    void platformVariantIsOurs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The added --help makes the app print its options and exit, so a passing run ends by
        // itself.
        QTest::newRow("separate value") << QStringList{"--platform", "Desktop", "--help"};
        QTest::newRow("joined value") << QStringList{"--platform=iOS", "--help"};
    }
    void platformVariantIsOurs()
    {
        QFETCH(QStringList, arguments);
        std::unique_ptr<QProcess> norvi(run(arguments));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(norvi->exitStatus(), QProcess::NormalExit);
        QCOMPARE(norvi->exitCode(), 0);
        QVERIFY(norvi->readAllStandardOutput().contains("--data-dir"));
    }

    void badValuesAreRefusedWithAMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("mode") << QStringList{"--mode", "prod"} << QByteArray("Unknown mode");
        QTest::newRow("platform") << QStringList{"--platform", "Windows"} << QByteArray("Unknown platform");
    }
    void badValuesAreRefusedWithAMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        std::unique_ptr<QProcess> norvi(run(arguments));
        QCOMPARE(norvi->exitCode(), 2);
        QVERIFY(norvi->readAllStandardError().contains(message));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
