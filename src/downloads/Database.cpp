/*
 * Keeps the download lists, a cache of video entries, the country list, watch positions, file
 * validators and settings in one SQLite file, over a Qt SQL connection the object owns.
 * DatabaseConnection comes first: it opens and checks the file, or renames an unusable one and
 * starts afresh; the tables are made after that. Statements go through runStatement and select,
 * which bind named parameters and log failures, except in rebuildTamvorContent, which fills the
 * video cache through SQLite's own handle. Movie rows can be narrowed to one account, while the
 * other tables know no account.
 */
#include "Database.h"

#include "core/Logging.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace {

// Serves both insertMovie, as the columns to write, and isUsable, as the columns an existing table
// must have. A name added here makes every file whose table lacks it count as unusable, so a new
// column needs a step like addMovieOwners instead. The autoincrement key SN is left out because
// SQLite assigns it; id here is an ordinary column.
const QStringList movieColumns{
    QStringLiteral("id"), QStringLiteral("movie_product_id"), QStringLiteral("title"), QStringLiteral("artwork"),
    QStringLiteral("fileName"), QStringLiteral("downloadUrl"), QStringLiteral("expires"), QStringLiteral("views"),
    QStringLiteral("max_views"), QStringLiteral("purchaseType"), QStringLiteral("purchase_id"),
    QStringLiteral("automatic_download"), QStringLiteral("totalBytesLoaded"), QStringLiteral("fileSize"),
    QStringLiteral("isOldDownload"), QStringLiteral("isComplete")};
// The account a movie row belongs to; not among the columns above, which are
// those a file of this app must have: a file from before rows knew their
// account lacks it and gains it when opened.
const QString ownerColumn = QStringLiteral("user_id");
// The box's rows of one account: its own and those no account has claimed.
// Bound to no value (nobody logged in), it sees only the unclaimed ones.
const QString visibleToAccount = QStringLiteral("(user_id=:user_id OR user_id IS NULL)");
// The one row of a tile: the same owner, or none for an unclaimed row.
const QString ofOwner = QStringLiteral("user_id IS :user_id");
// The table's autoincrement id is left out, as in the lists below: SQLite numbers the rows itself,
// and the listings sort by that number.
const QStringList trailerColumns{
    QStringLiteral("movie_product_id"), QStringLiteral("title"), QStringLiteral("artwork"),
    QStringLiteral("fileName"), QStringLiteral("downloadUrl"), QStringLiteral("totalBytesLoaded"),
    QStringLiteral("fileSize"), QStringLiteral("isComplete")};
const QStringList musicColumns{
    QStringLiteral("music_id"), QStringLiteral("title"), QStringLiteral("artist"), QStringLiteral("artwork"),
    QStringLiteral("fileName"), QStringLiteral("downloadUrl"), QStringLiteral("totalBytesLoaded"),
    QStringLiteral("fileSize"), QStringLiteral("isComplete")};
// The bulk statement in tamvorContentInsert spells out these same columns on its own, so a change
// here has to be made there and in insertTamvorRows too.
const QStringList tamvorContentColumns{
    QStringLiteral("music_id"), QStringLiteral("title"), QStringLiteral("artist"), QStringLiteral("views"),
    QStringLiteral("artwork"), QStringLiteral("videoURL"), QStringLiteral("type"), QStringLiteral("category")};
const QStringList countryColumns{QStringLiteral("country_id"), QStringLiteral("calling_code"),
                                 QStringLiteral("short_name")};

QString nextConnectionName()
{
    // Qt keeps its connections in a process-wide registry by name, and adding a second one under a
    // used name replaces the first. The counter gives each object its own: norviDB-0, then
    // norviDB-1. Relaxed order is enough, as only the uniqueness of the number matters.
    static QAtomicInt counter;
    return QStringLiteral("norviDB-%1").arg(counter.fetchAndAddRelaxed(1));
}

// No user id is stored and bound as NULL, never as an empty text.
QVariant ownerValue(const QString &userId)
{
    // Rows stored with an empty text would fail the IS NULL tests, so they would neither be seen
    // as unclaimed nor be found by claimMovie.
    return userId.isEmpty() ? QVariant() : QVariant(userId);
}

void logFailure(const char *operation, const QSqlError &error)
{
    qCWarning(lcDatabase).noquote() << operation << "Error message:" << error.driverText()
                                    << "Details:" << error.databaseText();
}

// The handle remembers only its latest error, so call this right after the failed call, before any
// finalize or rollback.
void logFailure(const char *operation, sqlite3 *handle)
{
    qCWarning(lcDatabase).noquote() << operation << "Error message:" << QString::fromUtf8(sqlite3_errstr(sqlite3_errcode(handle)))
                                    << "Details:" << QString::fromUtf8(sqlite3_errmsg(handle));
}

// The connection's own SQLite handle (Qt's driver runs on the system's
// SQLite library, the one this file links), for the one bulk write where
// Qt's SQL layer costs more per row than SQLite's insert itself.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver hands its handle over as a variant whose type name tells what it holds. Comparing
    // the name before the cast keeps another driver's handle from being read as an SQLite pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so its data is the address of a pointer, hence the
    // cast to a pointer to a pointer.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Binds a row's texts as the UTF-8 the file stores (SQLite's own conversion
// from UTF-16 costs more), all converted into one buffer kept until the
// statement has run, so that a rebuild of tens of thousands of texts makes
// no allocation per text. A null text is NULL.
class RowTexts
{
public:
    // Room for texts of this many characters in all, from the start.
    void reserve(qsizetype characters)
    {
        // One UTF-16 unit becomes at most three UTF-8 bytes; a surrogate pair is two units and
        // becomes four. Ten characters therefore need at most 30 bytes, and the encoder, which
        // checks no bounds, cannot run past the end.
        const qsizetype needed = characters * 3;
        if (m_buffer.size() < needed)
            m_buffer.resize(needed);
        // Writing starts over at the front, over the texts of the previous statement. Call this
        // only once that statement has run, and before the first bind of the next, because a
        // resize may move the buffer under texts already bound.
        m_end = m_buffer.data();
    }
    void bind(sqlite3_stmt *statement, int index, const QString &text)
    {
        if (text.isNull()) {
            sqlite3_bind_null(statement, index);
            return;
        }
        char *start = m_end;
        m_end = m_encoder.appendToBuffer(start, text);
        // SQLITE_STATIC tells SQLite not to copy the text, so the bytes must stay where they are
        // until the statement has been stepped. The length is passed because the texts lie end to
        // end with no terminator between them. An empty text that is not null has length 0 and
        // stays an empty text.
        sqlite3_bind_text(statement, index, start, int(m_end - start), SQLITE_STATIC);
    }

private:
    // Stateless makes each conversion stand alone: half a surrogate pair at the end of one text is
    // not carried over into the next.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_buffer;
    char *m_end = nullptr;
};

} // namespace

// Only the path and the connection name are set here; the file is not touched until it is opened.
Database::Database(QString filePath)
    : m_filePath(std::move(filePath))
    , m_connection(nextConnectionName())
{
}

Database::~Database()
{
    // Qt wants no QSqlDatabase object left on a connection when it is removed by name. So the
    // connection is closed, the member is replaced by an empty one, and only then is the name
    // removed.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

bool Database::DatabaseConnection()
{
    // An open connection is kept as it is, so repeated calls cost nothing and do not check the
    // file again.
    if (m_db.isOpen())
        return true;
    // A file that opens but fails the check is treated like one that does not open. A file just
    // made by openFile passes: it is sound, and tables that are absent are no fault.
    if (openFile() && isUsable())
        return true;
    if (!QFileInfo::exists(m_filePath))
        return false; // nothing to set aside: the folder itself is missing
    moveAside();
    m_wasReset = true;
    return openFile();
}

// SQLite gives its journals the database file's permissions, so the file is
// made (empty: a new database) or tightened to its owner before it is opened.
static void keepToOwner(const QString &filePath)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo::exists(filePath)) {
        QFile file(filePath);
        // NewOnly makes the open fail if the file has come into being since the test above, so
        // another's database is never truncated.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.setPermissions(ownerOnly);
        return;
    }
    // Owner read and write without the search permission would make a directory's contents
    // unreachable; openFile refuses a directory anyway.
    if (QFileInfo(filePath).isDir())
        return;
    // Journals left by an earlier run keep the permissions they were made with, so those present
    // are tightened along with the database.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString path = filePath + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            QFile::setPermissions(path, ownerOnly);
    }
}

bool Database::openFile(Syncs syncs)
{
    // The connection is registered once per object. After moveAside has closed it, the same one is
    // given the path again and reopened.
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(m_filePath);
    keepToOwner(m_filePath);
    if (QFileInfo(m_filePath).isDir() || !m_db.open()) {
        logFailure("DatabaseConnection", m_db.lastError());
        return false;
    }
    // A write-ahead log syncs once per statement where the rollback journal
    // needs several; every statement is still on disk when it returns.
    const QString synchronous = syncs == Syncs::EachStatement ? QStringLiteral("PRAGMA synchronous=FULL")
                                                              : QStringLiteral("PRAGMA synchronous=OFF");
    // The synchronous setting belongs to the connection and is not stored in the file, so it has
    // to be given at each open.
    return runStatement(synchronous, "DatabaseConnection")
           && runStatement(QStringLiteral("PRAGMA journal_mode=WAL"), "DatabaseConnection");
}

// With synchronous off SQLite does not wait for the disk, and a power cut can lose or damage the
// file, so this suits only data that may be lost. Unlike DatabaseConnection it neither checks the
// file nor sets it aside, and it makes the tables at once, with no account to give older movie
// rows to.
bool Database::makeUnsynced()
{
    return openFile(Syncs::None) && createAppTables(QString());
}

// Readable throughout, and every table of ours that is there has its columns.
bool Database::isUsable()
{
    // quick_check answers with the single row "ok" for a sound file and with one row per problem
    // otherwise. A statement that fails gives no rows, which the size test turns down as well.
    const Rows check = select(QStringLiteral("PRAGMA quick_check"), "DatabaseConnection");
    if (check.size() != 1 || check.first().value(QStringLiteral("quick_check")).toString() != QLatin1String("ok"))
        return false;
    const QList<QPair<QString, const QStringList *>> tables{
        {QStringLiteral("moviedownloads"), &movieColumns}, {QStringLiteral("trailerdownloads"), &trailerColumns},
        {QStringLiteral("tamvordownloads"), &musicColumns}, {QStringLiteral("tamvorcontent"), &tamvorContentColumns},
        {QStringLiteral("countries"), &countryColumns}};
    for (const auto &[table, columns] : tables) {
        const QSqlRecord record = m_db.record(table);
        if (record.isEmpty())
            continue; // created later
        // Columns beyond the list are accepted; a single missing one condemns the whole file, and
        // DatabaseConnection then sets it aside with all its tables.
        for (const QString &column : *columns) {
            if (!record.contains(column))
                return false;
        }
    }
    return true;
}

void Database::moveAside()
{
    // The connection is closed before the rename; otherwise it would go on using the renamed file.
    m_db.close();
    // The time in milliseconds gives each file set aside a name of its own, so one set aside
    // earlier is not in the way of the rename.
    const QString aside = m_filePath + QStringLiteral(".unusable-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    qCWarning(lcDatabase).noquote() << "the database" << m_filePath << "cannot be used; it is kept as" << aside
                                    << "and a new one is made";
    QFile::rename(m_filePath, aside);
    // A journal belongs to its database by name. Moved under the same new name it stays usable
    // with the old file, and the new database does not find a stranger's log beside it. Closing
    // may already have removed some, hence the test for each.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        if (QFileInfo::exists(m_filePath + QLatin1String(suffix)))
            QFile::rename(m_filePath + QLatin1String(suffix), aside + QLatin1String(suffix));
    }
}

QVariant Database::readBack(const QVariant &value)
{
    if (value.typeId() != QMetaType::Double)
        return value;
    const double number = value.toDouble();
    // REAL columns come back as doubles, though ids, counts and sizes are whole: 52428800.0
    // becomes the integer 52428800, while 1.5 stays a double. The bound lies just under 2^53
    // (about 9.007e15), up to which a double holds every whole number exactly.
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9.0e15)
        return QVariant(qlonglong(number));
    return value;
}

bool Database::prepare(QSqlQuery &query, const QString &statement, const char *operation)
{
    if (query.prepare(statement))
        return true;
    logFailure(operation, query.lastError());
    return false;
}

bool Database::run(QSqlQuery &query, const char *operation)
{
    if (query.exec())
        return true;
    logFailure(operation, query.lastError());
    return false;
}

static void bindAll(QSqlQuery &query, const Database::Row &parameters)
{
    // Row keys carry no colon; it is put in front here. A name may stand several times in a
    // statement and takes the one value, as :bytes does in markMovieKeptComplete.
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
}

// True means that the statement ran, not that it changed anything: an UPDATE or DELETE that
// matches no row also returns true.
bool Database::runStatement(const QString &statement, const char *operation, const Row &parameters)
{
    QSqlQuery query(m_db);
    if (!prepare(query, statement, operation))
        return false;
    bindAll(query, parameters);
    return run(query, operation);
}

int Database::count(const QString &statement, const char *operation, const Row &parameters)
{
    // The rows are fetched and counted here. A failed statement gives an empty list, so 0 means
    // either no match or a logged failure.
    return int(select(statement, operation, parameters).size());
}

Database::Rows Database::select(const QString &statement, const char *operation, const Row &parameters)
{
    Rows rows;
    QSqlQuery query(m_db);
    // Each row is read once, in order, so Qt need not keep the earlier ones for going back.
    query.setForwardOnly(true);
    if (!prepare(query, statement, operation))
        return rows;
    bindAll(query, parameters);
    if (!run(query, operation))
        return rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        Row row;
        // Values are stored under their column name, so a computed column needs an alias to be
        // found again, as in COUNT(*) AS n.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), readBack(record.value(i)));
        rows.append(row);
    }
    return rows;
}

// The column names come from this file's own lists, never from outside.
bool Database::insert(const QString &table, const QStringList &columns, const Row &values, const char *operation)
{
    QStringList placeholders;
    Row parameters;
    // The column list decides what is written: a listed column missing from values is bound to an
    // invalid variant and stored as NULL, and a key in values that is not listed is ignored.
    for (const QString &column : columns) {
        placeholders.append(QLatin1Char(':') + column);
        parameters.insert(column, values.value(column));
    }
    const QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    return runStatement(statement, operation, parameters);
}

// --- tables -------------------------------------------------------------------

bool Database::CreateDownloadMoviesTable(const QString &loggedInUserId)
{
    // The order matters: IF NOT EXISTS leaves an older table without user_id, addMovieOwners then
    // adds it, and only after that can the index on user_id be made. The chain stops at the first
    // failure.
    return runStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS moviedownloads (SN INTEGER PRIMARY KEY AUTOINCREMENT, id REAL, "
        "movie_product_id TEXT, title TEXT, artwork TEXT, fileName TEXT, downloadUrl TEXT, expires TEXT, "
        "views REAL, max_views REAL, purchaseType TEXT, purchase_id TEXT, automatic_download INTEGER, "
        "totalBytesLoaded REAL, fileSize REAL, isOldDownload REAL, isComplete REAL, user_id TEXT)"),
        "CreateDownloadMoviesTable")
           && addMovieOwners(loggedInUserId) && indexFileNames("moviedownloads")
           && runStatement(QStringLiteral("CREATE INDEX IF NOT EXISTS moviedownloads_owner "
                                          "ON moviedownloads (user_id, movie_product_id)"),
                           "CreateDownloadMoviesTable");
}

// A table written before rows knew their account gains the column, every
// row and column kept as it was. Its rows were bought by whoever was logged
// in then, most likely the account logged in now, which gets them; with
// nobody logged in they stay unclaimed. Column and owners come in one
// transaction: a crash in between would leave the column with no owners and
// nothing to tell that they were never given.
bool Database::addMovieOwners(const QString &loggedInUserId)
{
    // A table just created has the column already, so the rest runs once at most for an older
    // file. Rows left unclaimed then are not handed out by a later call; that is left to
    // claimMovie.
    if (m_db.record(QStringLiteral("moviedownloads")).contains(ownerColumn))
        return true;
    const char *operation = "addMovieOwners";
    const bool added = allOrNothing(operation, [&] {
        return runStatement(QStringLiteral("ALTER TABLE moviedownloads ADD COLUMN user_id TEXT"), operation)
               && (loggedInUserId.isEmpty()
                   || runStatement(QStringLiteral("UPDATE moviedownloads SET user_id=:user_id"), operation,
                                   {{ownerColumn, loggedInUserId}}));
    });
    if (added)
        qCInfo(lcDatabase) << "movie rows now carry their account"
                           << (loggedInUserId.isEmpty() ? "(none logged in: left unclaimed)" : "");
    return added;
}

// A savepoint rather than BEGIN, so that this nests inside another one (the
// tables created together at start-up): the outermost release commits.
bool Database::allOrNothing(const char *operation, const std::function<bool()> &work)
{
    // Nested calls use the same savepoint name. SQLite takes the most recent one of that name, so
    // an inner call rolls back and releases only its own work.
    if (!runStatement(QStringLiteral("SAVEPOINT allOrNothing"), operation))
        return false;
    const bool done = work();
    // ROLLBACK TO undoes the work but leaves the savepoint open, so the release below is needed
    // after a failure as well as after a success.
    if (!done)
        runStatement(QStringLiteral("ROLLBACK TO allOrNothing"), operation);
    if (runStatement(QStringLiteral("RELEASE allOrNothing"), operation))
        return done;
    // The commit failed (a full disk, a lock): leave no transaction open
    // behind the statements that follow.
    if (!m_db.rollback())
        logFailure(operation, m_db.lastError());
    return false;
}

// Each statement outside a transaction is a commit of its own, with a sync of
// the file; on a first launch the dozen statements that make the tables cost
// a dozen syncs before the home can be shown. Made together, they cost one.
// A table that cannot be made does not keep the others from being made.
bool Database::createAppTables(const QString &loggedInUserId)
{
    bool all = true;
    const bool committed = allOrNothing("createAppTables", [&] {
        // The call stands to the left of && all on each following line so that it runs even when
        // an earlier table failed; the other way round, the first failure would skip the rest.
        all = createDownloadTables(loggedInUserId);
        all = CreateCountryTable() && all;
        all = CreateMediaValidatorTable() && all;
        all = CreateWatchPositionsTable() && all;
        all = CreateDeviceSettingsTable() && all;
        all = CreateTamvorVideoTable() && all;
        // True whatever happened, so that the tables that could be made are committed. The
        // failures are carried out in all instead.
        return true;
    });
    return committed && all;
}

bool Database::CreateTrailersTable()
{
    return runStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS trailerdownloads (id INTEGER PRIMARY KEY AUTOINCREMENT, movie_product_id TEXT, "
        "title TEXT, artwork TEXT, fileName TEXT, downloadUrl TEXT, totalBytesLoaded REAL, fileSize REAL, "
        "isComplete REAL)"), "CreateTrailersTable")
           && indexFileNames("trailerdownloads");
}

bool Database::CreateTamvorTable()
{
    return runStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tamvordownloads (id INTEGER PRIMARY KEY AUTOINCREMENT, music_id TEXT, "
        "title TEXT, artist TEXT, artwork TEXT, fileName TEXT, downloadUrl TEXT, totalBytesLoaded REAL, "
        "fileSize REAL, isComplete REAL)"), "CreateTamvorTable")
           && indexFileNames("tamvordownloads");
}

bool Database::createDownloadTables(const QString &loggedInUserId)
{
    // The results are kept in variables first so that each of the three tables is attempted,
    // whatever became of the others.
    const bool movies = CreateDownloadMoviesTable(loggedInUserId);
    const bool trailers = CreateTrailersTable();
    return CreateTamvorTable() && movies && trailers;
}

// Every tile of the box asks whether another row names its file; without an
// index each question reads the three tables whole, and a box of a thousand
// rows would read a million.
bool Database::indexFileNames(const char *table)
{
    // A table name cannot be bound as a parameter, so it is put into the text, once for the table
    // and once for the index: moviedownloads gets moviedownloads_fileName.
    return runStatement(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_fileName ON %1 (fileName)")
                            .arg(QLatin1String(table)),
                        "indexFileNames");
}

bool Database::CreateCountryTable()
{
    return runStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS countries (id INTEGER PRIMARY KEY AUTOINCREMENT, country_id TEXT, "
        "calling_code TEXT, short_name TEXT)"), "CreateCountryTable");
}

bool Database::CreateTamvorVideoTable()
{
    return runStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tamvorcontent (id INTEGER PRIMARY KEY AUTOINCREMENT, music_id TEXT, "
        "title TEXT, artist TEXT, views REAL, artwork TEXT, videoURL TEXT, type REAL, category TEXT)"),
        "CreateTamvorVideoTable");
}

bool Database::CreateMediaValidatorTable()
{
    return runStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS mediavalidators (fileName TEXT PRIMARY KEY, "
                                       "validator TEXT)"), "CreateMediaValidatorTable");
}

bool Database::CreateDeviceSettingsTable()
{
    return runStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS devicesettings (name TEXT PRIMARY KEY, value TEXT)"),
                        "CreateDeviceSettingsTable");
}

QString Database::deviceSetting(const QString &name)
{
    // An absent row makes value(0) an empty row, and so the result an empty string. A setting
    // stored as empty, one never stored and a failed read look the same to the caller.
    return select(QStringLiteral("SELECT value FROM devicesettings WHERE name=:name"), "deviceSetting",
                  {{QStringLiteral("name"), name}})
        .value(0)
        .value(QStringLiteral("value"))
        .toString();
}

bool Database::setDeviceSetting(const QString &name, const QString &value)
{
    // The name is the primary key, so OR REPLACE overwrites the existing setting instead of adding
    // a second row.
    return runStatement(QStringLiteral("INSERT OR REPLACE INTO devicesettings (name, value) VALUES (:name, :value)"),
                        "setDeviceSetting", {{QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
}

bool Database::removeDeviceSetting(const QString &name)
{
    return runStatement(QStringLiteral("DELETE FROM devicesettings WHERE name=:name"), "removeDeviceSetting",
                        {{QStringLiteral("name"), name}});
}

bool Database::CreateWatchPositionsTable()
{
    return runStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS watchpositions (titleKey TEXT PRIMARY KEY, "
                                       "positionMs INTEGER, lengthMs INTEGER, updated INTEGER)"),
                        "CreateWatchPositionsTable");
}

Database::Row Database::watchPosition(const QString &titleKey)
{
    // A title with no stored position gives an empty row, so callers can tell it from a position
    // of 0.
    return select(QStringLiteral("SELECT positionMs, lengthMs FROM watchpositions WHERE titleKey=:titleKey"),
                  "watchPosition", {{QStringLiteral("titleKey"), titleKey}})
        .value(0);
}

bool Database::setWatchPosition(const QString &titleKey, qint64 positionMs, qint64 lengthMs)
{
    // The whole row is replaced, one per titleKey. updated receives the current time in seconds
    // since 1970; strftime yields it as text, and the INTEGER column turns it into a number.
    return runStatement(QStringLiteral("INSERT OR REPLACE INTO watchpositions (titleKey, positionMs, lengthMs, updated) "
                                       "VALUES (:titleKey, :positionMs, :lengthMs, strftime('%s','now'))"),
                        "setWatchPosition",
                        {{QStringLiteral("titleKey"), titleKey}, {QStringLiteral("positionMs"), positionMs},
                         {QStringLiteral("lengthMs"), lengthMs}});
}

bool Database::deleteWatchPosition(const QString &titleKey)
{
    return runStatement(QStringLiteral("DELETE FROM watchpositions WHERE titleKey=:titleKey"), "deleteWatchPosition",
                        {{QStringLiteral("titleKey"), titleKey}});
}

QByteArray Database::mediaValidator(const QString &fileName)
{
    return select(QStringLiteral("SELECT validator FROM mediavalidators WHERE fileName=:fileName"), "mediaValidator",
                  {{QStringLiteral("fileName"), fileName}})
        .value(0).value(QStringLiteral("validator")).toString().toLatin1();
}

bool Database::setMediaValidator(const QString &fileName, const QByteArray &validator)
{
    // Latin-1 maps each byte to one character and back, so the validator comes out of
    // mediaValidator with the same bytes that went in.
    return runStatement(QStringLiteral("INSERT OR REPLACE INTO mediavalidators (fileName, validator) "
                                       "VALUES (:fileName, :validator)"), "setMediaValidator",
                        {{QStringLiteral("fileName"), fileName}, {QStringLiteral("validator"), QString::fromLatin1(validator)}});
}

int Database::countRowsNamingFile(const QString &fileName, bool completeOnly)
{
    const QString condition = completeOnly ? QStringLiteral("fileName=:fileName AND isComplete=1")
                                           : QStringLiteral("fileName=:fileName");
    // The condition is put into all three subqueries, so one movie row and one trailer row naming
    // the file give 2. Rows of every account count, since a file may be shared between them. All
    // three download tables must exist, or the whole statement fails and the result is 0.
    return select(QStringLiteral("SELECT (SELECT COUNT(*) FROM moviedownloads WHERE %1) + "
                                 "(SELECT COUNT(*) FROM trailerdownloads WHERE %1) + "
                                 "(SELECT COUNT(*) FROM tamvordownloads WHERE %1) AS n").arg(condition),
                  "countRowsNamingFile", {{QStringLiteral("fileName"), fileName}})
        .value(0).value(QStringLiteral("n")).toInt();
}

bool Database::deleteTamvorContentTable()
{
    return runStatement(QStringLiteral("DROP TABLE IF EXISTS tamvorcontent"), "deleteTamvorContentTable");
}

// --- moviedownloads -------------------------------------------------------------

bool Database::insertMovie(const Row &values)
{
    Row owned = values;
    // A missing or empty owner is turned into NULL here, which makes the row an unclaimed one.
    owned.insert(ownerColumn, ownerValue(values.value(ownerColumn).toString()));
    return insert(QStringLiteral("moviedownloads"), movieColumns + QStringList{ownerColumn}, owned, "insertMovie");
}

// " AND " + the rows' condition (with its value put in parameters), or
// nothing for every row.
static QString andWhose(const Database::Owner &owner, const QString &condition, Database::Row &parameters)
{
    // An owner has three cases. Not set, it adds no condition and the statement reaches the rows
    // of all accounts; set but empty, it is bound as NULL and reaches unclaimed rows only; set to
    // an id, it reaches that account's rows, plus the unclaimed ones under visibleToAccount.
    if (!owner)
        return {};
    parameters.insert(ownerColumn, ownerValue(*owner));
    // The text begins with AND, so the statement it is added to must already have a WHERE; those
    // with no condition of their own use WHERE 1.
    return QStringLiteral(" AND ") + condition;
}

int Database::CheckIfMovieExist(const QString &movieProductId, const Owner &owner)
{
    Row parameters{{QStringLiteral("movie_product_id"), movieProductId}};
    return count(QStringLiteral("SELECT movie_product_id, title FROM moviedownloads WHERE movie_product_id=:movie_product_id")
                     + andWhose(owner, visibleToAccount, parameters),
                 "CheckIfMovieExist", parameters);
}

int Database::countMovieRowsById(const QString &movieId, const Owner &owner)
{
    // The id column is REAL and the value is bound as text. SQLite applies the column's numeric
    // affinity to the text when comparing, so "42" matches a stored 42.0.
    Row parameters{{QStringLiteral("id"), movieId}};
    return count(QStringLiteral("SELECT movie_product_id, title FROM moviedownloads WHERE id=:id")
                     + andWhose(owner, visibleToAccount, parameters),
                 "countMovieRowsById", parameters);
}

int Database::GetMovieDownloadsNum(const Owner &owner)
{
    Row parameters;
    return select(QStringLiteral("SELECT COUNT(*) AS n FROM moviedownloads WHERE 1")
                      + andWhose(owner, visibleToAccount, parameters),
                  "GetMovieDownloadsNum", parameters)
        .value(0).value(QStringLiteral("n")).toInt();
}

Database::Rows Database::listMovies(const Owner &owner)
{
    Row parameters;
    // SN grows with each insert, so the newest row comes first.
    return select(QStringLiteral("SELECT * FROM moviedownloads WHERE 1") + andWhose(owner, visibleToAccount, parameters)
                      + QStringLiteral(" ORDER BY SN desc"),
                  "listMovies", parameters);
}

QList<qint64> Database::claimMovie(const QString &movieProductId, const QString &purchaseId, const QString &fileName,
                                  const QString &userId)
{
    QList<qint64> claimed;
    // Without a user there is nobody to claim for; storing NULL would leave the rows unclaimed yet
    // report them as claimed.
    if (userId.isEmpty())
        return claimed;
    Row parameters{{QStringLiteral("movie_product_id"), movieProductId}, {QStringLiteral("purchase_id"), purchaseId},
                   {QStringLiteral("fileName"), fileName}};
    // A row is claimed only if it has no owner, is for this product, and shares its purchase or
    // its file. The tests against the empty text keep two rows that both lack a purchase id or a
    // file name from matching on that.
    const Rows rows = select(QStringLiteral(
        "SELECT SN FROM moviedownloads WHERE user_id IS NULL AND movie_product_id=:movie_product_id "
        "AND ((purchase_id=:purchase_id AND purchase_id<>'') OR (fileName=:fileName AND fileName<>''))"),
        "claimMovie", parameters);
    for (const Row &row : rows) {
        const qint64 key = row.value(QStringLiteral("SN")).toLongLong();
        // Each row is updated by its own key, and only those whose update succeeded are returned,
        // so a failure leaves that row unclaimed and the others claimed.
        if (runStatement(QStringLiteral("UPDATE moviedownloads SET user_id=:user_id WHERE SN=:SN"), "claimMovie",
                         {{ownerColumn, userId}, {QStringLiteral("SN"), key}}))
            claimed.append(key);
    }
    return claimed;
}

bool Database::MovieDownloadPaused(const QString &movieProductId, qint64 bytes, qint64 fileSize, const Owner &owner)
{
    Row parameters{{QStringLiteral("movie_product_id"), movieProductId},
                   {QStringLiteral("totalBytesLoaded"), bytes}, {QStringLiteral("fileSize"), fileSize}};
    // The strict owner condition is used for writing: progress of one account's row leaves an
    // unclaimed row of the same product as it was, even though the account sees both.
    return runStatement(QStringLiteral("UPDATE moviedownloads SET totalBytesLoaded=:totalBytesLoaded, fileSize=:fileSize, "
                                       "isOldDownload=1 WHERE movie_product_id=:movie_product_id")
                            + andWhose(owner, ofOwner, parameters),
                        "MovieDownloadPaused", parameters);
}

bool Database::MovieDownloaded(const QString &movieProductId, qint64 bytes, const Owner &owner)
{
    Row parameters{{QStringLiteral("movie_product_id"), movieProductId}, {QStringLiteral("totalBytesLoaded"), bytes}};
    // fileSize is left as stored; only the bytes, the completion and the isOldDownload flag set by
    // a pause change.
    return runStatement(QStringLiteral("UPDATE moviedownloads SET totalBytesLoaded=:totalBytesLoaded, isComplete=1, "
                                       "isOldDownload=0 WHERE movie_product_id=:movie_product_id")
                            + andWhose(owner, ofOwner, parameters),
                        "MovieDownloaded", parameters);
}

bool Database::markMovieDownloadWanted(qint64 rowKey)
{
    return runStatement(QStringLiteral("UPDATE moviedownloads SET automatic_download=1 WHERE SN=:SN"),
                        "markMovieDownloadWanted", {{QStringLiteral("SN"), rowKey}});
}

bool Database::markMovieKeptComplete(const QString &movieProductId, const QString &userId, qint64 bytes)
{
    // One value fills both totalBytesLoaded and fileSize, so the row reads as fully loaded. The
    // comparison is a plain =, which NULL never satisfies, so an unclaimed row is not touched.
    return runStatement(QStringLiteral("UPDATE moviedownloads SET automatic_download=1, totalBytesLoaded=:bytes, "
                                       "fileSize=:bytes, isOldDownload=0, isComplete=1 "
                                       "WHERE movie_product_id=:movie_product_id AND user_id=:user_id"),
                        "markMovieKeptComplete",
                        {{QStringLiteral("movie_product_id"), movieProductId}, {QStringLiteral("bytes"), bytes},
                         {QStringLiteral("user_id"), userId}});
}

bool Database::setMovieCompletedExpiry(const QString &movieProductId, const QString &expires, qint64 rowKey)
{
    Row parameters{{QStringLiteral("movie_product_id"), movieProductId}, {QStringLiteral("expires"), expires}};
    QString statement = QStringLiteral("UPDATE moviedownloads SET isComplete=1, expires=:expires "
                                       "WHERE movie_product_id=:movie_product_id");
    // Keys made by AUTOINCREMENT start at 1, so 0 or less means that no row was picked, and all
    // rows of the product are then updated, whatever their account.
    if (rowKey > 0) {
        statement += QStringLiteral(" AND SN=:SN");
        parameters.insert(QStringLiteral("SN"), rowKey);
    }
    return runStatement(statement, "onMovieDownloaded", parameters);
}

qint64 Database::MovieViewed(const QString &movieProductId, const Owner &owner)
{
    Row found{{QStringLiteral("movie_product_id"), movieProductId}};
    const Rows rows = select(QStringLiteral("SELECT * FROM moviedownloads WHERE movie_product_id=:movie_product_id")
                                 + andWhose(owner, visibleToAccount, found),
                             "MovieViewed", found);
    // This stays -1 when no row is visible to the owner, the same value a failed update returns.
    // With one row that has 2 views, 3 is stored and returned; a NULL count reads as 0 and becomes
    // 1.
    qint64 views = -1;
    for (const Row &row : rows) {
        const qint64 next = row.value(QStringLiteral("views")).toLongLong() + 1;
        Row parameters{{QStringLiteral("views"), next}, {QStringLiteral("movie_product"), movieProductId}};
        if (!runStatement(QStringLiteral("UPDATE moviedownloads SET views=:views WHERE movie_product_id=:movie_product")
                              + andWhose(owner, visibleToAccount, parameters),
                          "MovieViewed", parameters))
            return -1;
        views = next;
    }
    return views;
}

bool Database::UpdateRenewedMovie(const QString &movieProductId, const QString &expires, const QString &views,
                                  const QString &maxViews, const QString &purchaseId, const Owner &owner)
{
    Row parameters{{QStringLiteral("movie_product_id"), movieProductId}};
    // andWhose also puts the owner's value into parameters, so this must be complete before
    // parameters is handed on in the next statement.
    const QString condition = QStringLiteral("movie_product_id=:movie_product_id") + andWhose(owner, ofOwner, parameters);
    return storeMovieRight({expires, views, maxViews, purchaseId}, condition, parameters, "UpdateRenewedMovie");
}

bool Database::setMovieRight(qint64 rowKey, const MovieRight &right)
{
    // SN identifies a single row, so no owner condition is needed.
    return storeMovieRight(right, QStringLiteral("SN=:SN"), {{QStringLiteral("SN"), rowKey}}, "setMovieRight");
}

// condition is one of this class's own clauses, never text from outside.
bool Database::storeMovieRight(const MovieRight &right, const QString &condition, Row parameters,
                               const char *operation)
{
    // parameters is the method's own copy and already holds the values of the condition. The
    // condition must not use the four names set here, because its values would be overwritten.
    parameters.insert(QStringLiteral("expires"), right.expires);
    parameters.insert(QStringLiteral("views"), right.views);
    parameters.insert(QStringLiteral("max_views"), right.maxViews);
    parameters.insert(QStringLiteral("purchase_id"), right.purchaseId);
    return runStatement(QStringLiteral("UPDATE moviedownloads SET expires=:expires, views=:views, max_views=:max_views, "
                                       "purchase_id=:purchase_id WHERE ")
                            + condition,
                        operation, parameters);
}

bool Database::DeleteExpiredMovie(const QString &movieProductId, const Owner &owner)
{
    Row parameters{{QStringLiteral("movie_product_id"), movieProductId}};
    // The expiry date is not looked at: the caller decides that the movie has expired. Only the
    // row goes; the file it names stays on disk.
    return runStatement(QStringLiteral("DELETE FROM moviedownloads WHERE movie_product_id=:movie_product_id")
                            + andWhose(owner, ofOwner, parameters),
                        "DeleteExpiredMovie", parameters);
}

// --- trailerdownloads and tamvordownloads ----------------------------------------
// The two tables differ only by their name and key column.

const Database::Table Database::trailerTable{"trailerdownloads", "movie_product_id"};
const Database::Table Database::musicTable{"tamvordownloads", "music_id"};

// The table and key names come from the two constants above, never from outside.
QString Database::Table::statement(const char *form) const
{
    // The form "DELETE FROM %1 WHERE %2=:%2" becomes "DELETE FROM tamvordownloads WHERE
    // music_id=:music_id" for the music table. The parameter is named after the key column, which
    // is why callers bind their value under table.key.
    return QString::fromLatin1(form).arg(QLatin1String(name), QLatin1String(key));
}

int Database::countItem(const Table &table, const QString &key, const char *operation)
{
    return count(table.statement("SELECT %2, fileName, title FROM %1 WHERE %2=:%2"), operation,
                 {{QLatin1String(table.key), key}});
}

Database::Rows Database::listItems(const Table &table, const char *operation)
{
    // Built without Table::statement, which always supplies two arguments: Qt warns about an
    // argument for which the text has no placeholder.
    return select(QStringLiteral("SELECT * FROM %1 ORDER BY id desc").arg(QLatin1String(table.name)), operation);
}

bool Database::storeItemProgress(const Table &table, const QString &key, qint64 bytes, qint64 fileSize,
                                 const char *operation)
{
    // These tables have no isOldDownload column, so a pause records the bytes and the size alone.
    return runStatement(table.statement("UPDATE %1 SET totalBytesLoaded=:totalBytesLoaded, fileSize=:fileSize "
                                        "WHERE %2=:%2"),
                        operation,
                        {{QLatin1String(table.key), key}, {QStringLiteral("totalBytesLoaded"), bytes},
                         {QStringLiteral("fileSize"), fileSize}});
}

bool Database::markItemDownloaded(const Table &table, const QString &key, qint64 bytes, const char *operation)
{
    return runStatement(table.statement("UPDATE %1 SET totalBytesLoaded=:totalBytesLoaded, isComplete=1 WHERE %2=:%2"),
                        operation, {{QLatin1String(table.key), key}, {QStringLiteral("totalBytesLoaded"), bytes}});
}

bool Database::deleteItem(const Table &table, const QString &key, const char *operation)
{
    return runStatement(table.statement("DELETE FROM %1 WHERE %2=:%2"), operation, {{QLatin1String(table.key), key}});
}

bool Database::insertTrailer(const Row &values)
{
    return insert(QStringLiteral("trailerdownloads"), trailerColumns, values, "insertTrailer");
}

int Database::CheckIfTrailerExist(const QString &movieId)
{
    return countItem(trailerTable, movieId, "CheckIfTrailerExist");
}

Database::Rows Database::listTrailers()
{
    return listItems(trailerTable, "listTrailers");
}

bool Database::TrailerDownloadPaused(const QString &movieId, qint64 bytes, qint64 fileSize)
{
    return storeItemProgress(trailerTable, movieId, bytes, fileSize, "TrailerDownloadPaused");
}

bool Database::TrailerDownloaded(const QString &movieId, qint64 bytes)
{
    return markItemDownloaded(trailerTable, movieId, bytes, "TrailerDownloaded");
}

bool Database::DeleteTrailer(const QString &movieId)
{
    return deleteItem(trailerTable, movieId, "DeleteTrailer");
}

bool Database::insertMusicVideo(const Row &values)
{
    return insert(QStringLiteral("tamvordownloads"), musicColumns, values, "insertMusicVideo");
}

int Database::CheckIfMusicVideoExist(const QString &musicId)
{
    return countItem(musicTable, musicId, "CheckIfMusicVideoExist");
}

Database::Rows Database::listMusicVideos()
{
    return listItems(musicTable, "listMusicVideos");
}

bool Database::MusicVideoDownloadPaused(const QString &musicId, qint64 bytes, qint64 fileSize)
{
    return storeItemProgress(musicTable, musicId, bytes, fileSize, "MusicVideoDownloadPaused");
}

bool Database::MusicVideoDownloaded(const QString &musicId, qint64 bytes)
{
    return markItemDownloaded(musicTable, musicId, bytes, "MusicVideoDownloaded");
}

bool Database::DeleteMusicVideo(const QString &musicId)
{
    return deleteItem(musicTable, musicId, "DeleteMusicVideo");
}

// --- tamvorcontent --------------------------------------------------------------

bool Database::insertTamvorContent(const Row &values)
{
    return insert(QStringLiteral("tamvorcontent"), tamvorContentColumns, values, "addMusicVideoToTable");
}

// Rows go into the cache this many to a statement, which shares a
// statement's own cost among them; the last few, and the rows of a statement
// that failed, go one to a statement.
static constexpr int tamvorRowsPerInsert = 64;

// With 64 rows of eight values a statement has 512 parameters, well below the 999 that older
// SQLite libraries allow. A larger group or another column has to stay within that limit.
static QByteArray tamvorContentInsert(int rowCount)
{
    QByteArray sql = "INSERT INTO tamvorcontent (music_id, title, artist, views, artwork, videoURL, type, category) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    for (int n = 1; n < rowCount; ++n)
        sql += ", (?, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

// Runs insert on rows [first, first + count); whether they went in.
static bool insertTamvorRows(sqlite3_stmt *insert, const QList<Database::TamvorContentRow> &rows, qsizetype first,
                             int count, RowTexts &texts)
{
    // A statement that has been stepped accepts no new values until it is reset, whether it
    // succeeded or failed. On one not yet run the reset does nothing.
    sqlite3_reset(insert);
    // The room for the whole group is added up before the first text is bound, since the buffer
    // must not move once SQLite holds pointers into it.
    qsizetype characters = 0;
    for (qsizetype r = first; r < first + count; ++r) {
        const Database::TamvorContentRow &row = rows[r];
        characters += row.music_id.size() + row.title.size() + row.artist.size() + row.artwork.size()
                      + row.videoURL.size() + row.category.size();
    }
    texts.reserve(characters);
    for (int n = 0; n < count; ++n) {
        const Database::TamvorContentRow &row = rows[first + n];
        // Each row takes eight parameters and SQLite counts them from 1: the row with n=2 has
        // at=16 and fills parameters 17 to 24.
        const int at = n * 8;
        texts.bind(insert, at + 1, row.music_id);
        texts.bind(insert, at + 2, row.title);
        texts.bind(insert, at + 3, row.artist);
        sqlite3_bind_int(insert, at + 4, row.views);
        texts.bind(insert, at + 5, row.artwork);
        texts.bind(insert, at + 6, row.videoURL);
        sqlite3_bind_int(insert, at + 7, row.type);
        texts.bind(insert, at + 8, row.category);
    }
    // One step runs the whole INSERT. If any of its rows fails, SQLite undoes the entire
    // statement, so the outcome is either all count rows or none.
    return sqlite3_step(insert) == SQLITE_DONE;
}

// Returns how many rows were stored, or -1 when nothing was changed and the old table is still
// there. It must not be called inside another transaction, since it begins one of its own and
// SQLite cannot nest those.
int Database::rebuildTamvorContent(const QList<TamvorContentRow> &rows)
{
    const char *operation = "addMusicVideoToTable";
    sqlite3 *handle = sqliteHandle(m_db);
    if (!handle) {
        qCWarning(lcDatabase) << operation << "Error message: the connection has no SQLite handle";
        return -1;
    }
    if (!m_db.transaction()) {
        logFailure(operation, m_db.lastError());
        return -1;
    }
    sqlite3_stmt *many = nullptr;
    sqlite3_stmt *one = nullptr;
    const auto finish = [&] {
        // Finalizing a null statement does nothing, so this can be called even when only one of
        // the two, or neither, was prepared.
        sqlite3_finalize(many);
        sqlite3_finalize(one);
    };
    // The table is dropped and made again first because the statements are prepared against it.
    // Dropping it also clears its autoincrement counter, so ids start at 1 again and an index
    // remembered from before the rebuild no longer points to the same entry.
    if (!deleteTamvorContentTable() || !CreateTamvorVideoTable()
        || sqlite3_prepare_v2(handle, tamvorContentInsert(tamvorRowsPerInsert).constData(), -1, &many, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(handle, tamvorContentInsert(1).constData(), -1, &one, nullptr) != SQLITE_OK) {
        // Logged before the cleanup, as finalizing and rolling back would replace the error held
        // by the handle.
        logFailure(operation, handle);
        finish();
        m_db.rollback();
        return -1;
    }
    int stored = 0;
    RowTexts texts;
    for (qsizetype first = 0; first < rows.size(); first += tamvorRowsPerInsert) {
        const int count = int(std::min<qsizetype>(tamvorRowsPerInsert, rows.size() - first));
        // For 150 rows, two groups of 64 go in through this statement and the last 22 go in singly
        // below. A failed group has stored nothing, so sending its rows again one by one cannot
        // double them, and only the rows at fault are lost.
        if (count == tamvorRowsPerInsert && insertTamvorRows(many, rows, first, count, texts)) {
            stored += count;
            continue;
        }
        for (qsizetype r = first; r < first + count; ++r) {
            if (insertTamvorRows(one, rows, r, 1, texts))
                ++stored;
            else
                logFailure(operation, handle);
        }
    }
    finish();
    // Until the commit succeeds other connections still see the old table, and the rollback after
    // a failed one brings it back here too.
    if (!m_db.commit()) {
        logFailure(operation, m_db.lastError());
        m_db.rollback();
        return -1;
    }
    return stored;
}

Database::Rows Database::getTamvorVideo(int musicNumber, bool first, const QString &category, bool forward,
                                        qint64 lastIndex)
{
    // Pages through a category by id. With ids 1 to 10 and three per page, the first page is 1, 2,
    // 3; from lastIndex 7, forward gives 8, 9, 10 and backward gives 6, 5, 4, nearest first, so a
    // caller wanting ascending order must turn that page round.
    Row parameters{{QStringLiteral("category"), category}, {QStringLiteral("musicNumber"), musicNumber}};
    if (first)
        return select(QStringLiteral("SELECT * FROM tamvorcontent WHERE category=:category ORDER by id ASC LIMIT :musicNumber"),
                      "getTamvorVideo", parameters);
    // Added only now because the first-page statement has no such placeholder.
    parameters.insert(QStringLiteral("lastIndex"), lastIndex);
    if (forward)
        return select(QStringLiteral("SELECT * FROM tamvorcontent WHERE category=:category AND id>:lastIndex "
                                     "ORDER by id ASC LIMIT :musicNumber"), "getTamvorVideo", parameters);
    return select(QStringLiteral("SELECT * FROM tamvorcontent WHERE category=:category AND id<:lastIndex "
                                 "ORDER by id DESC LIMIT :musicNumber"), "getTamvorVideo", parameters);
}

// --- countries ------------------------------------------------------------------

int Database::isCountryListSaved()
{
    // This one row stands for the whole list, which insertCountries commits in a single
    // transaction. The result is a count of rows, so any value other than 0 means saved.
    return countCountry(QStringLiteral("160"));
}

int Database::countCountry(const QString &countryId)
{
    return count(QStringLiteral("SELECT * FROM countries WHERE country_id= :country_id"), "isCountryListSaved",
                 {{QStringLiteral("country_id"), countryId}});
}

bool Database::insertCountry(const Row &values)
{
    return insert(QStringLiteral("countries"), countryColumns, values, "StoreCountryList");
}

// A list of some two hundred countries, a commit (and a sync) each, would
// hold the first home back on a first launch; the list goes in as one.
int Database::insertCountries(const Rows &countries)
{
    int inserted = 0;
    const bool committed = allOrNothing("StoreCountryList", [&] {
        for (const Row &country : countries) {
            const QString id = country.value(QStringLiteral("country_id")).toString();
            // Entries with no id are skipped, and so are those already stored. The count sees rows
            // inserted earlier in this same transaction, so a repeat within the list is caught as
            // well: 7, 7 and an empty id insert one row.
            if (!id.isEmpty() && countCountry(id) == 0 && insertCountry(country))
                ++inserted;
        }
        // An entry that fails to go in does not undo the others; it is merely not counted.
        return true;
    });
    // After a failed commit nothing was kept, so the count gathered on the way is dropped.
    return committed ? inserted : 0;
}
