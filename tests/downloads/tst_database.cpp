/*
 * Runs the Database class against a real SQLite file, norviDB.db, and checks what each call
 * returns and what the file then holds. Every test gets its own TestEnv from init(); most call
 * open(), which connects and makes the tables, then write rows and read them back through the same
 * object. Where the file itself matters, a test drops the object and opens the path again, or
 * reads it through a second, separately named QSqlDatabase connection that sees only committed
 * data. The tests share m_env and m_db, which cleanup() empties, so no rows pass from one test to
 * the next.
 */
#include "TestEnv.h"
#include "downloads/Database.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class DatabaseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Declared after m_env so that it is destroyed first: the connection closes before the
    // environment holding its file goes.
    std::unique_ptr<Database> m_db;

    // Each call replaces m_db, so a reference from an earlier call dangles afterwards. The new
    // Database is built before the assignment destroys the old one; a test that wants the file
    // truly closed in between resets m_db itself first.
    Database &open()
    {
        m_db = std::make_unique<Database>(m_env->file(QStringLiteral("norviDB.db")));
        // QVERIFY cannot stand here, because on failure it returns without a value and this method
        // returns a reference. qFatal ends the whole run instead.
        if (!m_db->DatabaseConnection())
            qFatal("the database does not open");
        // The table of media validators is not among these five; mediaValidatorsAreKeptByFile
        // makes it for itself.
        m_db->CreateDownloadMoviesTable();
        m_db->CreateTrailersTable();
        m_db->CreateTamvorTable();
        m_db->CreateCountryTable();
        m_db->CreateTamvorVideoTable();
        return *m_db;
    }
    // Every movie made here shares the file name dune.mp4, which countsAndRowsNamingAFile counts
    // on, and carries no user_id. The values are chosen to show conversions: purchase_id has
    // leading zeros, and views is the text 3, from which movieStatements counts on.
    static Database::Row movie(const QString &productId, const QString &movieId = QStringLiteral("5"))
    {
        return {{"id", movieId}, {"movie_product_id", productId}, {"title", "Dune"}, {"artwork", "dune.jpg"},
                {"fileName", "dune.mp4"}, {"downloadUrl", "http://127.0.0.1/media/x"},
                {"expires", "2031-02-03 04:05:06"}, {"views", "3"}, {"max_views", "9"}, {"purchaseType", "Rent"},
                {"purchase_id", "00077"}, {"automatic_download", 1}, {"totalBytesLoaded", 0}, {"fileSize", 0},
                {"isOldDownload", 0}, {"isComplete", 0}};
    }

private slots:
    // Qt Test forgets the failOnWarning patterns when a test function ends, so the pattern is set
    // before each test and not once for the class.
    void init()
    {
        // A statement built from a form with a missing argument still runs,
        // only Qt's warning tells.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QString::arg")));
        m_env = std::make_unique<TestEnv>();
    }
    // Also runs after a failed test, and closes the database before its folder's owner goes.
    // Resetting an m_db that a test has already emptied does nothing.
    void cleanup() { m_db.reset(); m_env.reset(); }

    void createTwiceKeepsRows()
    {
        open().insertMovie(movie("11"));
        // Closes the first connection, so the second open() meets an existing file as a new run of
        // the app would.
        m_db.reset();
        Database &again = open();
        QCOMPARE(again.GetMovieDownloadsNum(), 1);
        QVERIFY(QFile::exists(m_env->file("norviDB.db")));
        // No reset is reported: the file was reopened, not set aside and replaced by an empty one.
        QVERIFY(!again.takeReset());
    }

    // Nobody but the owner reads the downloads, the accounts they belong to
    // and the journals that hold their latest writes: a new file, and one
    // that an earlier version left readable to all.
    void fileAndJournalsAreTheOwnersOnly_data()
    {
        QTest::addColumn<bool>("earlierFileOpenToAll");
        QTest::newRow("new file") << false;
        QTest::newRow("earlier file readable to all") << true;
    }
    // The journals are looked at while m_db is still open, since SQLite normally removes the -wal
    // and -shm files when the last connection closes.
    void fileAndJournalsAreTheOwnersOnly()
    {
        QFETCH(bool, earlierFileOpenToAll);
        const QString path = m_env->file(QStringLiteral("norviDB.db"));
        const QFileDevice::Permissions openToAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (earlierFileOpenToAll) {
            open().insertMovie(movie("1"));
            m_db.reset();
            // The results are not checked, because after the close above the two journals may no
            // longer exist. Only the main file has to be opened up, which the next check confirms.
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::setPermissions(path + QLatin1String(suffix), openToAll);
            // Without this, a file system that ignored the change would make the second data row a
            // repeat of the first.
            QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOther);
        }
        // The write puts something in the journals, so all three files exist for the checks below.
        QVERIFY(open().insertMovie(movie("2")));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const char *suffix : {"", "-wal", "-shm"}) {
            const QFileInfo file(path + QLatin1String(suffix));
            QVERIFY2(file.exists(), suffix);
            QVERIFY2(!(file.permissions() & others), suffix);
            // Tightening the permissions must not go so far that the owner can no longer write.
            QVERIFY2(file.permissions() & QFileDevice::WriteOwner, suffix);
        }
    }

    // The tables the app opens with are made in one commit: another
    // connection sees every one of them, and rows written after are kept.
    void tablesMadeTogetherAreCommitted()
    {
        // Goes round open(), which makes its tables one call at a time; here createAppTables() is
        // to make them all.
        m_db = std::make_unique<Database>(m_env->file(QStringLiteral("norviDB.db")));
        QVERIFY(m_db->DatabaseConnection());
        QVERIFY(m_db->createAppTables(QStringLiteral("7")));
        QVERIFY(m_db->insertMovie(movie("11")));
        QVERIFY(m_db->setMediaValidator("dune.mp4", "\"900-v3\""));
        QVERIFY(m_db->setWatchPosition("movie:11", 5000, 90000));
        QVERIFY(m_db->insertCountry({{"country_id", "160"}, {"calling_code", "234"}, {"short_name", "Nigeria"}}));
        {
            // A connection under its own name shares no transaction with m_db, so tables or rows
            // left uncommitted there would be absent here.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(m_env->file(QStringLiteral("norviDB.db")));
            QVERIFY(other.open());
            QStringList tables = other.tables();
            // The search does not need the order; it keeps the list readable in the failure
            // message.
            tables.sort();
            for (const char *table : {"countries", "mediavalidators", "moviedownloads", "tamvorcontent", "tamvordownloads",
                                      "trailerdownloads", "watchpositions"})
                QVERIFY2(tables.contains(QLatin1String(table)), qPrintable(tables.join(u' ')));
            QSqlQuery rows(QStringLiteral("SELECT COUNT(*) FROM moviedownloads"), other);
            QVERIFY(rows.next());
            QCOMPARE(rows.value(0).toInt(), 1);
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        m_db.reset();
        Database again(m_env->file(QStringLiteral("norviDB.db")));
        QVERIFY(again.DatabaseConnection());
        QVERIFY(again.createAppTables(QStringLiteral("7")));
        // The movie was stored without a user_id, yet the count for user 7 is expected to include
        // it after the tables are set up again for that user.
        QCOMPARE(again.GetMovieDownloadsNum(QStringLiteral("7")), 1);
        QCOMPARE(again.mediaValidator("dune.mp4"), QByteArray("\"900-v3\""));
        QCOMPARE(again.isCountryListSaved(), 1);
    }

    // Guards the column types: a numeric column would turn 00077 into 77 and 0042 into 42, and the
    // ids would no longer match the service's text.
    void textStaysTextAndWholeNumbersStayWhole()
    {
        Database &db = open();
        QVERIFY(db.insertMovie(movie("0042")));
        const Database::Row row = db.listMovies().value(0);
        QCOMPARE(row.value("purchase_id").toString(), QStringLiteral("00077"));
        QCOMPARE(row.value("movie_product_id").toString(), QStringLiteral("0042"));
        QCOMPARE(row.value("expires").toString(), QStringLiteral("2031-02-03 04:05:06"));
        QCOMPARE(row.value("views").toString(), QStringLiteral("3"));
        QCOMPARE(row.value("id").toString(), QStringLiteral("5"));
        // The row gave views as the text 3; it comes back as a whole number, so the column
        // converts what it is given.
        QCOMPARE(row.value("views").typeId(), QMetaType::LongLong);
    }

    // Follows one movie through its life, with a second row beside it to show that each statement
    // touches only the product it names. The list is newest first, so movie 11, inserted first, is
    // read at index 1 throughout.
    void movieStatements()
    {
        Database &db = open();
        db.insertMovie(movie("11", "5"));
        db.insertMovie(movie("12", "6"));
        QCOMPARE(db.CheckIfMovieExist("11"), 1);
        QCOMPARE(db.CheckIfMovieExist("13"), 0);
        QCOMPARE(db.countMovieRowsById("6"), 1);
        QCOMPARE(db.GetMovieDownloadsNum(), 2);
        QCOMPARE(db.listMovies().value(0).value("movie_product_id").toString(), QStringLiteral("12"));

        // A pause stores the bytes held and the full size, 120 of 900, and marks the row as an old
        // download.
        QVERIFY(db.MovieDownloadPaused("11", 120, 900));
        Database::Row row = db.listMovies().value(1);
        QCOMPARE(row.value("totalBytesLoaded").toLongLong(), 120);
        QCOMPARE(row.value("fileSize").toLongLong(), 900);
        QCOMPARE(row.value("isOldDownload").toInt(), 1);

        // Completion takes one number, the size, and moves totalBytesLoaded from 120 to 900 as
        // well as clearing the old-download mark.
        QVERIFY(db.MovieDownloaded("11", 900));
        row = db.listMovies().value(1);
        QCOMPARE(row.value("isComplete").toInt(), 1);
        QCOMPARE(row.value("isOldDownload").toInt(), 0);
        QCOMPARE(row.value("totalBytesLoaded").toLongLong(), 900);

        QVERIFY(db.setMovieCompletedExpiry("11", "2032-01-01 00:00:00"));
        QCOMPARE(db.listMovies().value(1).value("expires").toString(), QStringLiteral("2032-01-01 00:00:00"));
        // Returns the count after adding one: the row starts at 3 views, so the calls give 4 and
        // then 5. A product without a row gives -1, which no real count can be.
        QCOMPARE(db.MovieViewed("11"), 4);
        QCOMPARE(db.MovieViewed("11"), 5);
        QCOMPARE(db.MovieViewed("99"), -1);
        // After the expiry come the views and then the maximum, both as text, so swapping them
        // would compile; the reads below pin the order to views 0 and max_views 7.
        QVERIFY(db.UpdateRenewedMovie("11", "2033-01-01 00:00:00", "0", "7", "00099"));
        row = db.listMovies().value(1);
        QCOMPARE(row.value("purchase_id").toString(), QStringLiteral("00099"));
        QCOMPARE(row.value("max_views").toString(), QStringLiteral("7"));
        QCOMPARE(row.value("views").toString(), QStringLiteral("0"));
        QVERIFY(db.DeleteExpiredMovie("11"));
        QCOMPARE(db.GetMovieDownloadsNum(), 1);
        QCOMPARE(db.CheckIfMovieExist("12"), 1);
    }

    void trailerAndMusicStatements()
    {
        Database &db = open();
        QVERIFY(db.insertTrailer({{"movie_product_id", "5"}, {"title", "T"}, {"artwork", "a"}, {"fileName", "t.mp4"},
                                  {"downloadUrl", "u"}, {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isComplete", 0}}));
        // A row may leave columns out; the insert still succeeds with only an id and a file name.
        QVERIFY(db.insertTrailer({{"movie_product_id", "6"}, {"fileName", "t6.mp4"}}));
        QCOMPARE(db.CheckIfTrailerExist("5"), 1);
        QCOMPARE(db.listTrailers().value(0).value("movie_product_id").toString(), QStringLiteral("6"));
        QVERIFY(db.TrailerDownloadPaused("5", 10, 20));
        QVERIFY(db.TrailerDownloaded("5", 20));
        Database::Row row = db.listTrailers().value(1);
        QCOMPARE(row.value("totalBytesLoaded").toLongLong(), 20);
        QCOMPARE(row.value("fileSize").toLongLong(), 20);
        QCOMPARE(row.value("isComplete").toInt(), 1);
        QVERIFY(db.DeleteTrailer("5"));
        QCOMPARE(db.CheckIfTrailerExist("5"), 0);

        QVERIFY(db.insertMusicVideo({{"music_id", "007"}, {"title", "S"}, {"artist", "A"}, {"fileName", "m.mp4"},
                                     {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isComplete", 0}}));
        QCOMPARE(db.CheckIfMusicVideoExist("007"), 1);
        // Music ids are compared as text, so 7 does not find 007.
        QCOMPARE(db.CheckIfMusicVideoExist("7"), 0);
        QVERIFY(db.MusicVideoDownloadPaused("007", 3, 30));
        QVERIFY(db.MusicVideoDownloaded("007", 30));
        row = db.listMusicVideos().value(0);
        QCOMPARE(row.value("music_id").toString(), QStringLiteral("007"));
        QCOMPARE(row.value("isComplete").toInt(), 1);
        QVERIFY(db.DeleteMusicVideo("007"));
        QCOMPARE(db.listMusicVideos().size(), 0);
    }

    void catalogueReloadAndPaging()
    {
        Database &db = open();
        // The second round proves that dropping and remaking the table starts the ids again at 1.
        // Were numbering to carry on, the second round's rows would be 6 to 10 and the id checks
        // below would fail.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(db.deleteTamvorContentTable());
            QVERIFY(db.CreateTamvorVideoTable());
            for (int i = 1; i <= 5; ++i)
                QVERIFY(db.insertTamvorContent({{"music_id", QString::number(100 + i)}, {"title", "t"}, {"views", i},
                                                {"type", 2}, {"category", i <= 3 ? "hotBox" : "general"}}));
        }
        // The arguments are page size, first page or not, category, forward or back, and the id to
        // go on from. Ids 1 to 3 are hotBox and 4 to 5 general, so the first page of two holds 1
        // and 2, and the page after 2 holds only 3.
        const Database::Rows first = db.getTamvorVideo(2, true, "hotBox", true, 0);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.value(0).value("id").toLongLong(), 1);
        const Database::Rows next = db.getTamvorVideo(2, false, "hotBox", true, 2);
        QCOMPARE(next.size(), 1);
        QCOMPARE(next.value(0).value("id").toLongLong(), 3);
        // Backwards from 5 within general leaves only 4; ids 1 to 3 belong to the other category.
        const Database::Rows previous = db.getTamvorVideo(2, false, "general", false, 5);
        QCOMPARE(previous.value(0).value("id").toLongLong(), 4);
        QCOMPARE(db.getTamvorVideo(2, true, "inBox", true, 0).size(), 0);
    }

    // A rebuild stores every row whole and in order, keyed from 1, however
    // many there are (the rows go in by the statement-full and the rest one
    // by one): texts of any script, a missing text as NULL, and a second
    // rebuild replaces the first.
    void catalogueRebuildKeepsEveryRow_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        // With 64 rows to a statement, 65 leaves one row over and 139 is two full statements and
        // 11 more. The single row above takes the one-by-one path alone.
        QTest::newRow("a statement's worth and one") << 65;
        QTest::newRow("two statements' worth and some") << 139;
    }
    void catalogueRebuildKeepsEveryRow()
    {
        QFETCH(int, count);
        Database &db = open();
        // Builds the same row for the same n, so the read-back can recompute what it expects.
        // Every seventh row, starting with n = 0, has a null artist, and the categories alternate
        // between general and hotBox.
        const auto rowOf = [](int n) {
            return Database::TamvorContentRow{QString::number(1000 + n), QStringLiteral("Ça ira %1 — 歌").arg(n),
                                              n % 7 ? QStringLiteral("Artist %1").arg(n) : QString(), n * 3,
                                              QStringLiteral("tamvor-%1.jpg").arg(n),
                                              QStringLiteral("http://127.0.0.1/music/%1.mp4").arg(n), 2,
                                              n % 2 ? QStringLiteral("hotBox") : QStringLiteral("general")};
        };
        // Numbers far from those used below, so a stale row that survived could not pass for a new
        // one.
        QList<Database::TamvorContentRow> stale{rowOf(900), rowOf(901)};
        QCOMPARE(db.rebuildTamvorContent(stale), 2);
        QList<Database::TamvorContentRow> rows;
        for (int n = 0; n < count; ++n)
            rows.append(rowOf(n));
        QCOMPARE(db.rebuildTamvorContent(rows), count);
        // Read back as another connection to the file sees it.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rebuilt"));
        raw.setDatabaseName(m_env->file(QStringLiteral("norviDB.db")));
        QVERIFY(raw.open());
        // Runs on every way out, a failed check included. The query is declared after it and so is
        // destroyed before it, leaving nothing using the connection when it is removed.
        const auto closeRaw = qScopeGuard([&raw] {
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("rebuilt"));
        });
        QSqlQuery query(raw);
        QVERIFY(query.exec(QStringLiteral("SELECT id, music_id, title, artist, views, artwork, videoURL, type, category "
                                          "FROM tamvorcontent ORDER BY id")));
        int n = 0;
        for (; query.next(); ++n) {
            const Database::TamvorContentRow want = rowOf(n);
            // Keys start at 1 although the stale rows had already taken 1 and 2.
            QCOMPARE(query.value(0).toLongLong(), n + 1);
            QCOMPARE(query.value(1).toString(), want.music_id);
            QCOMPARE(query.value(2).toString(), want.title);
            // toString() gives empty text for NULL and for an empty string alike, so only this
            // comparison tells them apart.
            QCOMPARE(query.value(3).isNull(), want.artist.isNull());
            QCOMPARE(query.value(3).toString(), want.artist);
            QCOMPARE(query.value(4).toInt(), want.views);
            QCOMPARE(query.value(5).toString(), want.artwork);
            QCOMPARE(query.value(6).toString(), want.videoURL);
            QCOMPARE(query.value(7).toInt(), 2);
            QCOMPARE(query.value(8).toString(), want.category);
        }
        query = QSqlQuery();
        // The loop checks only the rows it finds; this catches rows that are missing from the end.
        QCOMPARE(n, count);
    }

    // The rows just before the cursor, nearest first: with more rows before
    // it than a page holds, the order decides which rows they are.
    void previousPageIsTheRowsJustBeforeTheCursor()
    {
        Database &db = open();
        for (int i = 1; i <= 8; ++i)
            QVERIFY(db.insertTamvorContent({{"music_id", QString::number(200 + i)}, {"title", "t"}, {"views", i},
                                            {"type", 2}, {"category", "general"}}));
        QVERIFY(db.insertTamvorContent({{"music_id", "300"}, {"title", "t"}, {"views", 1}, {"type", 2},
                                        {"category", "hotBox"}}));
        // Three rows before id 8 must be 7, 6, 5. A query that sorted upwards before cutting to
        // the page size would return 1, 2, 3 instead.
        const Database::Rows previous = db.getTamvorVideo(3, false, "general", false, 8);
        QCOMPARE(previous.size(), 3);
        QCOMPARE(previous.value(0).value("id").toLongLong(), 7);
        QCOMPARE(previous.value(1).value("id").toLongLong(), 6);
        QCOMPARE(previous.value(2).value("id").toLongLong(), 5);
        const Database::Rows next = db.getTamvorVideo(3, false, "general", true, 2);
        QCOMPARE(next.value(0).value("id").toLongLong(), 3);
        QCOMPARE(next.value(2).value("id").toLongLong(), 5);
    }

    void countsAndRowsNamingAFile()
    {
        Database &db = open();
        QCOMPARE(db.GetMovieDownloadsNum(), 0);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(db.insertMovie(movie(QString::number(i))));
        QCOMPARE(db.GetMovieDownloadsNum(), 3);
        QVERIFY(db.insertTrailer({{"movie_product_id", "9"}, {"fileName", "dune.mp4"}, {"isComplete", 0}}));
        QVERIFY(db.insertMusicVideo({{"music_id", "4"}, {"fileName", "other.mp4"}, {"isComplete", 1}}));
        // The count runs across the tables: three movies and one trailer name dune.mp4. With the
        // flag true only complete rows count, so it gives 0 here and 1 once movie 2 is finished.
        QCOMPARE(db.countRowsNamingFile("dune.mp4", false), 4);
        QCOMPARE(db.countRowsNamingFile("dune.mp4", true), 0);
        QVERIFY(db.MovieDownloaded("2", 900));
        QCOMPARE(db.countRowsNamingFile("dune.mp4", true), 1);
        QCOMPARE(db.countRowsNamingFile("other.mp4", true), 1);
        QCOMPARE(db.countRowsNamingFile("none.mp4", false), 0);
    }

    void mediaValidatorsAreKeptByFile()
    {
        Database &db = open();
        QVERIFY(db.CreateMediaValidatorTable());
        QCOMPARE(db.mediaValidator("dune.mp4"), QByteArray());
        QVERIFY(db.setMediaValidator("dune.mp4", "\"900-v0\""));
        // A second value for the same file replaces the first. The text is kept exactly as given,
        // the quotes of an entity tag included, and an HTTP date serves as well.
        QVERIFY(db.setMediaValidator("dune.mp4", "\"900-v3\""));
        QVERIFY(db.setMediaValidator("other.mp4", "Mon, 01 Jan 2024 00:00:00 GMT"));
        QCOMPARE(db.mediaValidator("dune.mp4"), QByteArray("\"900-v3\""));
        QCOMPARE(db.mediaValidator("other.mp4"), QByteArray("Mon, 01 Jan 2024 00:00:00 GMT"));
    }

    // A database file that cannot serve is kept aside and a fresh one made.
    void unusableFileIsSetAsideAndReplaced_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("tables without their columns") << "schema";
    }
    // Each kind of damage is put in place before open() is called on the same path, which must
    // then give a working, empty database.
    void unusableFileIsSetAsideAndReplaced()
    {
        QFETCH(QString, damage);
        const QString path = m_env->file(QStringLiteral("norviDB.db"));
        if (damage == QLatin1String("truncated")) {
            Database &db = open();
            // Enough rows to spread the file over several pages, so that the cut below removes
            // real content and not just slack.
            for (int i = 0; i < 400; ++i)
                QVERIFY(db.insertMovie(movie(QString::number(i))));
            // Closing brings the journal's writes into the main file, so its size is the full one
            // and no journal is left to repair the cut.
            m_db.reset();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > 8192);
            // The extra 100 bytes make the file end inside a page: with pages of 4096 bytes, 81920
            // would become 41060, ten pages and 100 bytes.
            QVERIFY(file.resize(file.size() / 2 + 100));
        } else if (damage == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(20000, 'x'));
        } else if (damage == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // This file is valid SQLite and opens without error; the trouble is a moviedownloads
            // table lacking nearly all the columns insertMovie() writes.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(path);
            QVERIFY(raw.open());
            QVERIFY(QSqlQuery(raw).exec(QStringLiteral("CREATE TABLE moviedownloads (SN INTEGER, title TEXT)")));
            raw.close();
            // The handle must let go of the connection before its name is removed.
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
        // Has to be set before open(), where the warning is raised. It is also a check: the test
        // fails if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be used; it is kept as")));
        Database &db = open();
        QVERIFY(db.insertMovie(movie("1")));
        QCOMPARE(db.GetMovieDownloadsNum(), 1);
        // The flag is handed over once: the first call reports the replacement and clears it, so
        // the second says false.
        QVERIFY(db.takeReset());
        QVERIFY(!db.takeReset());
        // AllEntries takes in directories, since in the folder case the thing set aside is itself
        // a folder.
        const QStringList aside = QDir(m_env->dataDir()).entryList({QStringLiteral("norviDB.db.unusable-*")},
                                                                   QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY2(!aside.isEmpty(), qPrintable(QDir(m_env->dataDir()).entryList().join(u' ')));
    }

    void countries()
    {
        Database &db = open();
        QCOMPARE(db.isCountryListSaved(), 0);
        QVERIFY(db.insertCountry({{"country_id", "160"}, {"calling_code", "234"}, {"short_name", "Nigeria"}}));
        QCOMPARE(db.isCountryListSaved(), 1);
        // A whole list adds only the countries not held yet.
        const Database::Rows list{{{"country_id", "160"}, {"calling_code", "234"}, {"short_name", "Nigeria"}},
                                  {{"country_id", "83"}, {"calling_code", "233"}, {"short_name", "Ghana"}},
                                  {{"country_id", ""}, {"calling_code", "1"}, {"short_name", "Nowhere"}},
                                  {{"country_id", "110"}, {"calling_code", "254"}, {"short_name", "Kenya"}}};
        // Of the four, 160 is already held and the one with an empty id is skipped, so 83 and 110
        // make 2. The same list again adds none.
        QCOMPARE(db.insertCountries(list), 2);
        QCOMPARE(db.insertCountries(list), 0);
        for (const char *id : {"160", "83", "110"})
            QCOMPARE(db.countCountry(id), 1);
    }

    // SQLite creates a missing file but not missing folders, so this path cannot open. The
    // Database is built directly because open() would end the run. Each ignoreMessage() covers a
    // single warning, hence one before every call: each failure must log once and return its empty
    // answer, false, 0 or no rows.
    void failuresAreLoggedAndCountZero()
    {
        Database db(m_env->file(QStringLiteral("missing/folder/norviDB.db")));
        const QRegularExpression logged(QStringLiteral("Error message:.*Details:"));
        QTest::ignoreMessage(QtWarningMsg, logged);
        QVERIFY(!db.DatabaseConnection());
        QTest::ignoreMessage(QtWarningMsg, logged);
        QCOMPARE(db.CheckIfMovieExist("1"), 0);
        QTest::ignoreMessage(QtWarningMsg, logged);
        QVERIFY(!db.insertMovie(movie("1")));
        QTest::ignoreMessage(QtWarningMsg, logged);
        QCOMPARE(db.listMovies().size(), 0);
    }
};

// The tests need no window, so a core application without the GUI is enough.
QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
