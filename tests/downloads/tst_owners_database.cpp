/*
 * Drives Database directly on a file on disk, with no app or window: helpers write or read the
 * file as the earlier client would, Database opens the same file, and the tests compare what each
 * side sees. Each test calls DatabaseConnection and then a create-tables call before any other
 * statement. The account argument of listMovies has three meanings: left out it lists every row,
 * an empty string lists the unclaimed rows, and an account lists its own rows plus the unclaimed
 * ones. Rows come back newest first, so the first movie inserted has the highest index.
 */
#include "OwnedRows.h"
#include "TestEnv.h"

#include <QDir>
#include <QtTest>

using OwnedRows::movie;

// Movie rows that know their account, in a real SQLite file: a file the
// earlier client wrote gains the account column with every row and column
// kept, the earlier client can still read and write a file of ours, and each
// account's statements touch only its own rows.
class OwnersDatabaseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Valid only between init and cleanup, since it reads m_env.
    QString path() const { return m_env->dataDir() + QStringLiteral("/norviDB.db"); }

    // Returns the first match. An empty owner finds an unclaimed row, because a NULL user_id reads
    // as an empty string. When nothing matches, the result is an empty row whose values read as 0
    // or "", so a check against 0 needs a non-empty column checked beside it to prove that the row
    // exists.
    static Database::Row byProductAndOwner(const Database::Rows &rows, const QString &productId, const QString &owner)
    {
        for (const Database::Row &row : rows)
            if (row.value("movie_product_id").toString() == productId && row.value("user_id").toString() == owner)
                return row;
        return {};
    }
    // Keeps the order of the rows, so comparing its result checks the newest-first order as well
    // as the contents.
    static QStringList titles(const Database::Rows &rows)
    {
        QStringList result;
        for (const Database::Row &row : rows)
            result.append(row.value("title").toString());
        return result;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, which the exact
    // row counts below depend on: a file left over from the previous data row would add to them.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void anEarlierDatabaseKeepsEveryRowAndColumn_data()
    {
        // The account passed when the tables are made; the empty string stands for nobody.
        QTest::addColumn<QString>("loggedIn");
        // withEveryTable: made as the app opens its file, every table in one
        // commit, the account column's own step nested inside it.
        QTest::addColumn<bool>("withEveryTable");
        QTest::newRow("someone logged in") << QStringLiteral("7") << false;
        QTest::newRow("nobody logged in") << QString() << false;
        QTest::newRow("someone logged in, every table") << QStringLiteral("7") << true;
        QTest::newRow("nobody logged in, every table") << QString() << true;
    }
    void anEarlierDatabaseKeepsEveryRowAndColumn()
    {
        QFETCH(QString, loggedIn);
        QFETCH(bool, withEveryTable);
        QList<Database::Row> written{movie(1, {}), movie(2, {}, "Rent"), movie(3, {}, "Stream")};
        // The leading zeros show whether the id stays text: a trip through a number would bring it
        // back as 77.
        written[0].insert("purchase_id", "00077");
        written[1].insert("totalBytesLoaded", 123456);
        written[1].insert("fileSize", 900000);
        written[1].insert("isOldDownload", 1);
        written[2].insert("views", 2);
        written[2].insert("downloadUrl", "http://127.0.0.1:1/media/stream.mp4");
        QVERIFY(OwnedRows::writeOldDatabase(path(), written));
        // Read before Database touches the file, as the reference for the later comparisons. It is
        // also newest first, so index i means the same movie in both lists.
        const QList<Database::Row> before = OwnedRows::readAsOldClient(path());
        QCOMPARE(before.size(), 3);

        {
            // The block ends this connection's lifetime before the earlier client's helpers open
            // the same file.
            Database db(path());
            QVERIFY(db.DatabaseConnection());
            QVERIFY(withEveryTable ? db.createAppTables(loggedIn) : db.createDownloadTables(loggedIn));
            const Database::Rows rows = db.listMovies();
            QCOMPARE(rows.size(), 3);
            for (int i = 0; i < rows.size(); ++i) {
                for (const QString &column : OwnedRows::oldColumns)
                    QCOMPARE(rows.at(i).value(column), before.at(i).value(column));
                QCOMPARE(rows.at(i).value("user_id").toString(), loggedIn);
                // With nobody logged in the column must be NULL and not merely empty, which the
                // string comparison above cannot tell apart.
                QCOMPARE(rows.at(i).value("user_id").isNull(), loggedIn.isEmpty());
            }
            // The first movie written is the last one listed, hence index 2.
            QCOMPARE(rows.at(2).value("purchase_id").toString(), QStringLiteral("00077"));
            QCOMPARE(db.listMovies(loggedIn).size(), 3);
            // Unclaimed rows count for any account that asks, so "other" gets 3 of them; once the
            // rows belong to account 7 it gets 0.
            QCOMPARE(db.GetMovieDownloadsNum(QStringLiteral("other")), loggedIn.isEmpty() ? 3 : 0);
        }
        // Nothing was set aside as unusable.
        QCOMPARE(QDir(m_env->dataDir()).entryList({"norviDB.db.unusable-*"}), QStringList());
        // The earlier client reads the same rows, and its own insert joins
        // them unclaimed.
        QCOMPARE(OwnedRows::readAsOldClient(path()), before);
        QVERIFY(OwnedRows::writeOldDatabase(path(), {movie(4, {})}));

        // The next start, whoever is logged in then, gives nothing away again.
        Database again(path());
        QVERIFY(again.DatabaseConnection());
        // Existing rows are handed to the logged-in account when the account column is first
        // added. Here the column is already there, so Movie 4 stays unclaimed even though account
        // 8 is passed.
        QVERIFY(again.createDownloadTables(QStringLiteral("8")));
        const Database::Rows rows = again.listMovies();
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows.at(0).value("user_id").isNull());
        for (int i = 1; i < 4; ++i)
            QCOMPARE(rows.at(i).value("user_id").toString(), loggedIn);
        // Account 8 sees Movie 4 in both cases, as nobody owns it. The three older movies appear
        // too only if they were never given to account 7.
        const QStringList seenByAnother = loggedIn.isEmpty()
                                              ? QStringList{"Movie 4", "Movie 3", "Movie 2", "Movie 1"}
                                              : QStringList{"Movie 4"};
        QCOMPARE(titles(again.listMovies(QStringLiteral("8"))), seenByAnother);
    }

    // The earlier client opens a file of ours: its columns are all there
    // with their values, and what it writes is read back unclaimed.
    void aDatabaseOfOursIsReadableByTheEarlierClient()
    {
        {
            Database db(path());
            QVERIFY(db.DatabaseConnection());
            QVERIFY(db.createDownloadTables());
            QVERIFY(db.insertMovie(movie(1, "1")));
            QVERIFY(db.insertMovie(movie(2, "2")));
        }
        const QList<Database::Row> rows = OwnedRows::readAsOldClient(path());
        QCOMPARE(rows.size(), 2);
        // Index 0 is the later insert, Movie 2, and index 1 is Movie 1 with its purchase id 101.
        QCOMPARE(rows.at(0).value("title").toString(), QStringLiteral("Movie 2"));
        QCOMPARE(rows.at(1).value("purchase_id").toString(), QStringLiteral("101"));
        QCOMPARE(rows.at(1).value("automatic_download").toInt(), 1);
        QVERIFY(OwnedRows::writeOldDatabase(path(), {movie(3, {})}));
        Database db(path());
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables(QStringLiteral("1")));
        // Account 1 gets its own Movie 1 and the unclaimed Movie 3, but not Movie 2, which belongs
        // to account 2.
        QCOMPARE(titles(db.listMovies(QStringLiteral("1"))), (QStringList{"Movie 3", "Movie 1"}));
        QCOMPARE(titles(db.listMovies(QString())), QStringList{"Movie 3"});
    }

    // Two accounts that rented the same product, and a row nobody claimed.
    void eachAccountsStatementsTouchOnlyItsRows()
    {
        Database db(path());
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        // Same product id, 11, as account 1's copy, but with its own file name and purchase id, so
        // that a statement reaching the wrong row shows up.
        Database::Row ofB = movie(1, "2", "Rent");
        ofB.insert("fileName", "movie-1-b.mp4");
        ofB.insert("purchase_id", "201");
        QVERIFY(db.insertMovie(movie(1, "1", "Rent")));
        QVERIFY(db.insertMovie(ofB));
        QVERIFY(db.insertMovie(movie(2, {})));
        const QString product = QStringLiteral("11");

        // What the box, its count and the purchase check see.
        QCOMPARE(db.listMovies(QStringLiteral("1")).size(), 2);
        // Account 2's own copy plus the unclaimed Movie 2 make 2.
        QCOMPARE(db.GetMovieDownloadsNum(QStringLiteral("2")), 2);
        QCOMPARE(db.GetMovieDownloadsNum(QString()), 1);
        QCOMPARE(db.countMovieRowsById("1", QStringLiteral("1")), 1);
        // An empty account matches unclaimed rows alone, and the one there is has another id, so
        // the result is 0 although two accounts hold movie 1.
        QCOMPARE(db.countMovieRowsById("1", QString()), 0);
        QCOMPARE(db.countMovieRowsById("1", QStringLiteral("3")), 0);
        QCOMPARE(db.CheckIfMovieExist(product, QStringLiteral("3")), 0);
        // Without an account the check spans all owners and finds both copies.
        QCOMPARE(db.CheckIfMovieExist(product), 2);

        // A's tile stores its progress, completion and renewal; B's row stays.
        QVERIFY(db.MovieDownloadPaused(product, 500, 1000, QStringLiteral("1")));
        // Account 1's list is the unclaimed Movie 2 and then its own Movie 1, so the last entry is
        // its own row. SN is the row's key, and the next call takes it in place of an account.
        const qint64 keyOfA = db.listMovies(QStringLiteral("1")).last().value("SN").toLongLong();
        QVERIFY(db.setMovieCompletedExpiry(product, "2099-02-02 00:00:00", keyOfA));
        QVERIFY(db.UpdateRenewedMovie(product, "2099-03-03 00:00:00", "0", "3", "301", QStringLiteral("1")));
        Database::Row a = byProductAndOwner(db.listMovies(), product, "1");
        Database::Row b = byProductAndOwner(db.listMovies(), product, "2");
        QCOMPARE(a.value("totalBytesLoaded").toLongLong(), 500);
        // The renewal ran after the completion, so its date replaces 2099-02-02.
        QCOMPARE(a.value("expires").toString(), QStringLiteral("2099-03-03 00:00:00"));
        QCOMPARE(a.value("purchase_id").toString(), QStringLiteral("301"));
        QCOMPARE(b.value("totalBytesLoaded").toLongLong(), 0);
        QCOMPARE(b.value("isComplete").toInt(), 0);
        // Still the date the row was inserted with: neither the completion by key nor the renewal
        // by account reached this copy of the same product.
        QCOMPARE(b.value("expires").toString(), QStringLiteral("2099-01-01 00:00:00"));
        QCOMPARE(b.value("purchase_id").toString(), QStringLiteral("201"));

        // B's viewing and completion count on B's row.
        QCOMPARE(db.MovieViewed(product, QStringLiteral("2")), 1);
        QVERIFY(db.MovieDownloaded(product, 1000, QStringLiteral("2")));
        a = byProductAndOwner(db.listMovies(), product, "1");
        b = byProductAndOwner(db.listMovies(), product, "2");
        QCOMPARE(a.value("views").toInt(), 0);
        QCOMPARE(a.value("isComplete").toInt(), 1);
        QCOMPARE(b.value("views").toInt(), 1);
        QCOMPARE(b.value("totalBytesLoaded").toLongLong(), 1000);

        // B deletes its copy; A's and the unclaimed row stay.
        QVERIFY(db.DeleteExpiredMovie(product, QStringLiteral("2")));
        QCOMPARE(titles(db.listMovies()), (QStringList{"Movie 2", "Movie 1"}));
        // Both copies of product 11 are titled "Movie 1", so the titles alone cannot tell which
        // one was deleted; the file name can.
        QCOMPARE(byProductAndOwner(db.listMovies(), product, "1").value("fileName").toString(),
                 QStringLiteral("movie-1.mp4"));
        // An unclaimed row's tile writes its own row only.
        QVERIFY(db.MovieDownloadPaused("12", 77, 100, QString()));
        // Succeeds without changing a row. Account 1 is shown the unclaimed movie in its list, but
        // a write under its name does not reach it, so the value stays 77 and does not become 88.
        QVERIFY(db.MovieDownloadPaused("12", 88, 100, QStringLiteral("1")));
        QCOMPARE(byProductAndOwner(db.listMovies(), "12", QString()).value("totalBytesLoaded").toLongLong(), 77);
    }

    void theServicesListClaimsOnlyTheSamePurchase_data()
    {
        QTest::addColumn<QString>("purchaseId");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("claimed");
        // Purchase id and file name are alternatives: this case matches by the id 101 alone, the
        // next by the file alone.
        QTest::newRow("same purchase") << "101" << "elsewhere.mp4" << "5" << true;
        QTest::newRow("same file") << "999" << "movie-1.mp4" << "5" << true;
        QTest::newRow("another purchase of the product") << "999" << "elsewhere.mp4" << "5" << false;
        // The test also stores an unclaimed row of product 11 whose purchase id and file name are
        // both empty. Two empty values must not count as a match, or this case would claim that
        // row.
        QTest::newRow("no purchase id, no file") << "" << "" << "5" << false;
        QTest::newRow("nobody logged in") << "101" << "movie-1.mp4" << "" << false;
    }
    void theServicesListClaimsOnlyTheSamePurchase()
    {
        QFETCH(QString, purchaseId);
        QFETCH(QString, fileName);
        QFETCH(QString, userId);
        QFETCH(bool, claimed);
        Database db(path());
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        QVERIFY(db.insertMovie(movie(1, {})));
        QVERIFY(db.insertMovie(movie(2, "6")));
        Database::Row blank = movie(3, {});
        blank.insert("movie_product_id", "11");
        blank.insert("purchase_id", "");
        blank.insert("fileName", "");
        QVERIFY(db.insertMovie(blank));
        // Returns the keys of the rows it claimed, and an empty list when nothing matched.
        const QList<qint64> keys = db.claimMovie("11", purchaseId, fileName, userId);
        QCOMPARE(keys.size(), claimed ? 1 : 0);
        const Database::Rows rows = db.listMovies();
        // Index 2 is movie 1, inserted first; index 1 is account 6's movie and index 0 the blank
        // row.
        QCOMPARE(rows.at(2).value("user_id").toString(), claimed ? userId : QString());
        if (claimed) {
            QCOMPARE(keys.first(), rows.at(2).value("SN").toLongLong());
            // A completion reported before the claim still finds its row.
            QVERIFY(db.setMovieCompletedExpiry("11", "2099-05-05 00:00:00", keys.first()));
            QCOMPARE(db.listMovies().at(2).value("expires").toString(), QStringLiteral("2099-05-05 00:00:00"));
            // The blank row shares product id 11, so its unchanged date shows that the update went
            // by key and not by product.
            QCOMPARE(db.listMovies().at(0).value("expires").toString(), QStringLiteral("2099-01-01 00:00:00"));
        }
        QCOMPARE(rows.at(1).value("user_id").toString(), QStringLiteral("6"));
        QVERIFY(rows.at(0).value("user_id").isNull());
        // Claimed once, it is no longer there to claim.
        QCOMPARE(db.claimMovie("11", purchaseId, fileName, userId).size(), 0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(OwnersDatabaseTest)
#include "tst_owners_database.moc"
