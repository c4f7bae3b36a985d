#include "TestEnv.h"
#include "downloads/Database.h"
#include "downloads/DatabaseMaker.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// A first launch's database is made on a thread of its own before the
// downloads open it: whole, in place, in the mode the app opens it in, and
// never over a file that is there.
class DatabaseMadeAheadTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    QString path() const { return m_env->file(QStringLiteral("norviDB.db")); }

    // What SQLite itself reads in the file: its journal mode and its tables.
    static QStringList readInFile(const QString &file)
    {
        QStringList found;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
            db.setDatabaseName(file);
            if (!db.open())
                return {};
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next())
                found << query.value(0).toString();
            if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite_%' ORDER BY name")))
                while (query.next())
                    found << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
        return found;
    }
    static QStringList appTables()
    {
        return {QStringLiteral("countries"),        QStringLiteral("devicesettings"),
                QStringLiteral("mediavalidators"),  QStringLiteral("moviedownloads"),
                QStringLiteral("tamvorcontent"),    QStringLiteral("tamvordownloads"),
                QStringLiteral("trailerdownloads"), QStringLiteral("watchpositions")};
    }
    // The folder holds these files and no others.
    void holdsOnly(const QStringList &names)
    {
        QStringList found = QDir(m_env->dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(found, names);
    }

private slots:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    // The file is put in place whole: every table, the write-ahead mode, the
    // owner's only, no log or unfinished copy beside it; the downloads open
    // it as it is.
    void aNewFileIsMadeWholeInPlace()
    {
        DatabaseMaker(path()).wait();
        holdsOnly({QStringLiteral("norviDB.db")});
        QCOMPARE(readInFile(path()), QStringList{QStringLiteral("wal")} + appTables());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(!(QFile::permissions(path()) & others));
        QVERIFY(QFile::permissions(path()) & QFileDevice::WriteOwner);

        Database opened(path());
        QVERIFY(opened.DatabaseConnection());
        QVERIFY(!opened.takeReset());
        QVERIFY(opened.createAppTables(QString()));
        QCOMPARE(opened.GetMovieDownloadsNum(), 0);
    }

    // A file that is there, usable or not, is the downloads' to check.
    void aFileThereIsLeftAlone()
    {
        QFile garbage(path());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a database, and not the maker's to replace");
        garbage.close();
        DatabaseMaker(path()).wait();
        QVERIFY(garbage.open(QIODevice::ReadOnly));
        QCOMPARE(garbage.readAll(), QByteArray("not a database, and not the maker's to replace"));
        holdsOnly({QStringLiteral("norviDB.db")});
    }

    // A making cut off by a crash left its unfinished copy and log: the next
    // one starts afresh.
    void anUnfinishedMakingIsReplaced()
    {
        for (const QString &leftOver : {DatabaseMaker::makingPath(path()),
                                        DatabaseMaker::makingPath(path()) + QStringLiteral("-wal")}) {
            QFile file(leftOver);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("cut off");
        }
        DatabaseMaker(path()).wait();
        holdsOnly({QStringLiteral("norviDB.db")});
        QCOMPARE(readInFile(path()), QStringList{QStringLiteral("wal")} + appTables());
    }

    // A making that fails leaves no file in place: the downloads make it
    // themselves, with no word of a reset.
    void aFailedMakingLeavesTheFileToTheDownloads()
    {
        QVERIFY(QDir(m_env->dataDir()).mkdir(QStringLiteral("norviDB.db.making")));
        DatabaseMaker(path()).wait();
        QVERIFY(!QFile::exists(path()));

        Database opened(path());
        QVERIFY(opened.DatabaseConnection());
        QVERIFY(opened.createAppTables(QString()));
        QVERIFY(!opened.takeReset());
        QCOMPARE(readInFile(path()).first(), QStringLiteral("wal"));
    }
};

QTEST_GUILESS_MAIN(DatabaseMadeAheadTest)
#include "tst_database_made_ahead.moc"
