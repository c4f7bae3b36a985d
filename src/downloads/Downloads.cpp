/*
 * Keeps the download box and the local database in step. Rows come in from home answers, purchases
 * and grants; each is stored first and then gets its tile, and the tiles hand progress, completion
 * and deletion back here to be written to their rows, with a report to the service on completion.
 * Movies are listed per account, and m_boxUserId remembers for whom the box was last filled;
 * trailers and music videos are listed alike for everyone. Until openDatabase has run there is
 * nothing to list or store, and the calls that need the database return early.
 */
#include "Downloads.h"

#include "DownloadMusicTileBox.h"
#include "DownloadTileBox.h"
#include "DownloadTileBoxTrailer.h"
#include "ListedRights.h"
#include "api/ServiceClient.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Logging.h"
#include "core/ScreenNavigator.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/StoreKeys.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {
// Only the stored text "1" turns the setting on; any other text reads as off.
const QString wifiOnlySetting = QStringLiteral("download_on_wifi_only");

// The list's number is part of the name, so a movie and a trailer with the same id keep separate
// entries: list 1 and key 57 give download_failure_known:1:57. These names stay in the database,
// so renumbering the enum would attach old entries to the wrong list.
QString knownFailureSetting(DownloadsBox::List list, const QString &key)
{
    return QStringLiteral("download_failure_known:%1:%2").arg(int(list)).arg(key);
}
}

// The data folder goes to the storage room as a function and not as a value, so it can be asked
// for again later. The function refers to ground itself, which must therefore outlive this object.
Downloads::Downloads(const Ground &ground, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_box(ground, this)
    , m_room(*ground.platform.volume, [&ground] { return ground.config.dataDir; }, this)
    , m_gate(*ground.platform.link, this)
{
    m_storageLine.setInterval(StorageRoom::WATCH_INTERVAL_MS);
    // Hiding the box does not stop this timer. The first tick that finds the box closed does, and
    // ShowDownloadBox starts it again.
    connect(&m_storageLine, &QTimer::timeout, this, [this] {
        if (!m_box.isOpen())
            m_storageLine.stop();
        else
            showStorageLine();
    });
}

// No value means the download may go ahead; otherwise the text says what is short. A size of 0 or
// less counts as not known yet and is not refused.
std::optional<QString> Downloads::refusalForSize(qint64 bytes) const
{
    if (bytes <= 0 || m_room.fits(bytes))
        return std::nullopt;
    return m_room.shortage(bytes);
}

// Sums what the files take on disk now, not the sizes the rows expect, so a half-loaded file
// counts with the bytes it has. Tiles that share a file count it once: two rows on one 700 MB file
// add 700 MB. A path with no file behind it adds 0.
qint64 Downloads::bytesUsed() const
{
    qint64 used = 0;
    QSet<QString> counted;
    for (DownloadsBox::List list : {DownloadsBox::List::Movies, DownloadsBox::List::Trailers, DownloadsBox::List::Music})
        for (DownloadTile *tile : m_box.tiles(list)) {
            const QString path = tile->engine().filePath();
            if (!path.isEmpty() && !counted.contains(path)) {
                counted.insert(path);
                used += QFileInfo(path).size();
            }
        }
    return used;
}

void Downloads::showStorageLine()
{
    Elements::setText(m_box.item(), QStringLiteral("storageLine"),
                      QStringLiteral("Downloads use %1 · %2 free")
                          .arg(StorageRoom::sizeText(bytesUsed()), StorageRoom::sizeText(m_room.freeBytes())));
}

Downloads::~Downloads() = default;

QString Downloads::databasePath() const
{
    return QDir(m_ground.config.dataDir).filePath(QStringLiteral("norviDB.db"));
}

// May run well before openDatabase, which waits for the maker, so the two do not work on the same
// path at once. A second call starts no second maker.
void Downloads::makeDatabaseAhead()
{
    if (!m_databaseMaker && !hasDatabase())
        m_databaseMaker = std::make_unique<DatabaseMaker>(databasePath());
}

void Downloads::openDatabase()
{
    if (m_databaseMaker)
        m_databaseMaker->wait();   // until the file made ahead is in place
    const QString path = databasePath();
    // The path follows the data folder. Called again with the same folder, this keeps the open
    // database and its kept files; with another folder both are made anew.
    if (!m_database || m_database->filePath() != path) {
        // KeptFiles works on the database it was given by reference, so the old one has to go
        // before the assignment below destroys that database.
        m_keptFiles.reset();
        m_database = std::make_unique<Database>(path);
        m_keptFiles =
            std::make_unique<KeptFiles>(m_ground.mediaNetwork, *m_database, m_gate, m_ground.config.dataDir);
        // The sender is the KeptFiles object itself, so the connection ends with it and a reopened
        // database does not cause two rebuilds for one found file.
        connect(m_keptFiles.get(), &KeptFiles::checked, this, [this](bool found) {
            if (found)
                rebuildMovieList();
        });
    }
    m_database->DatabaseConnection();
    m_database->createAppTables(currentUserId());
    // The setting is stored in the database, so the gate can learn it only once the connection and
    // the tables are there.
    m_gate.setWifiOnly(m_database->deviceSetting(wifiOnlySetting) == QLatin1String("1"));
}

// Without a database the gate still obeys at once, but the choice is not stored, and openDatabase
// later replaces it with the stored one.
void Downloads::setDownloadOnWifiOnly(bool on)
{
    if (m_database)
        m_database->setDeviceSetting(wifiOnlySetting, on ? QStringLiteral("1") : QStringLiteral("0"));
    m_gate.setWifiOnly(on);
}

// --- the box ------------------------------------------------------------------

DownloadsBox::TileFactory Downloads::movieTiles()
{
    // Rebuilding, prepending and replacing the movie list all make their tiles here, which is why
    // the casts to DownloadTileBox in the loops over the movie list hold.
    return [this](const Database::Row &row) { return new DownloadTileBox(m_ground, *this, row); };
}

void Downloads::RefreshDownloadBox()
{
    if (!m_database)
        return;
    m_box.wire([this] { m_ground.navigator.RefreshHomeView(); });
    m_box.clear();
    // Recorded together with the rows listed for this user, so that accountChanged and
    // addNewestMovies can later tell whether the box still fits whoever is logged in.
    m_boxUserId = currentUserId();
    m_box.addList(DownloadsBox::List::Movies, m_database->listMovies(m_boxUserId), movieTiles());
    m_box.addList(DownloadsBox::List::Trailers, m_database->listTrailers(),
                  [this](const Database::Row &row) { return new DownloadTileBoxTrailer(m_ground, *this, row); });
    m_box.addList(DownloadsBox::List::Music, m_database->listMusicVideos(),
                  [this](const Database::Row &row) { return new DownloadMusicTileBox(m_ground, *this, row); });
    m_box.scrollToTop();
    // The rebuilt box shows its movies; a tab left on another list would be
    // disabled while its list is hidden, and could not be tapped to show it.
    m_box.selectTab(DownloadsBox::List::Movies);
}

// The newest movie rows get their tiles in front of the others; the box ends
// as a rebuild leaves it (movies shown, at the top), but the tiles already
// there keep running.
void Downloads::addNewestMovies(int count)
{
    // Sent before the tiles are made: a directly connected listener finds the new rows in the
    // database but not yet in the box. The callers have already checked that there is a database.
    emit moviesAdded();
    if (m_boxUserId != currentUserId()) {
        // Built for someone else: the rebuild lists the new rows with the rest.
        RefreshDownloadBox();
        return;
    }
    // Relies on listMovies giving the newest rows first: with five rows and a count of 2, rows 0
    // and 1 get new tiles. A count larger than the list takes what there is.
    const Database::Rows newest = m_database->listMovies(m_boxUserId).mid(0, count);
    // When the box cannot take the rows in front, the full rebuild lists them with the others.
    if (!m_box.prependRows(DownloadsBox::List::Movies, newest, movieTiles())) {
        RefreshDownloadBox();
        return;
    }
    m_box.showList(DownloadsBox::List::Movies);
    m_box.selectTab(DownloadsBox::List::Movies);
}

void Downloads::ShowDownloadBox()
{
    m_box.show(GetMovieDownloadsNum());
    // Written once here because the timer's first tick comes only after a whole interval.
    showStorageLine();
    m_storageLine.start();
    m_ground.scaling.Resize();
}

void Downloads::HideDownloadBox()
{
    m_box.hide();
}

void Downloads::ShowDownloadMovieContainer()
{
    // The list and its tab are switched together by showList; setting one without the other would
    // leave the tab pointing at a hidden list.
    showList(DownloadsBox::List::Movies);
}

void Downloads::HideDownloadMovieContainer()
{
    // Hiding the movies means showing the trailers, since the box has one of its lists in view at
    // a time.
    showList(DownloadsBox::List::Trailers);
}

void Downloads::ShowDownloadMusicContainer()
{
    showList(DownloadsBox::List::Music);
}

void Downloads::showList(DownloadsBox::List list)
{
    m_box.showList(list);
    m_box.selectTab(list);
}

void Downloads::openOnTile(DownloadsBox::List list, const QString &key)
{
    ShowDownloadBox();
    showList(list);
    m_box.bringIntoSight(list, key);
}

void Downloads::tellDownloadEnded(DownloadTile *tile, bool finished)
{
    // A tile that is in none of the lists has no list to name, so nothing is sent for it.
    if (const auto list = listOf(tile))
        emit downloadEnded(*list, tile->movie_product_id, tile->title, finished);
}

std::optional<DownloadsBox::List> Downloads::listOf(const DownloadTile *tile) const
{
    // The cast only lets the pointer be compared with the stored ones; the tile is not changed.
    for (DownloadsBox::List list : {DownloadsBox::List::Movies, DownloadsBox::List::Trailers, DownloadsBox::List::Music})
        if (m_box.tiles(list).contains(const_cast<DownloadTile *>(tile)))
            return list;
    return std::nullopt;
}

// Without a database every failure counts as not yet known.
bool Downloads::isFailureKnown(DownloadsBox::List list, const QString &key) const
{
    return m_database && m_database->deviceSetting(knownFailureSetting(list, key)) == QLatin1String("1");
}

void Downloads::setFailureKnown(DownloadsBox::List list, const QString &key, bool known)
{
    if (!m_database)
        return;
    // Forgetting removes the entry instead of writing "0", so the settings do not keep one for
    // each download that once failed.
    if (known)
        m_database->setDeviceSetting(knownFailureSetting(list, key), QStringLiteral("1"));
    else
        m_database->removeDeviceSetting(knownFailureSetting(list, key));
}

// Once the user has tried again, a further failure counts as new and not as known.
void Downloads::retriedByUser(const DownloadTile *tile)
{
    if (const auto list = listOf(tile))
        setFailureKnown(*list, tile->movie_product_id, false);
}

// Read first: most downloads that go on never failed, and a write costs a
// sync of the file.
void Downloads::goingAgain(const DownloadTile *tile)
{
    if (const auto list = listOf(tile); list && isFailureKnown(*list, tile->movie_product_id))
        setFailureKnown(*list, tile->movie_product_id, false);
}

int Downloads::GetMovieDownloadsNum()
{
    return m_database ? m_database->GetMovieDownloadsNum(currentUserId()) : 0;
}

// --- whose movies -------------------------------------------------------------------

// The user id is what the account record and every login answer carry, and
// what the service's purchase paths name the account by.
QString Downloads::currentUserId() const
{
    // The login state is asked first, so an id still in the store while nobody is logged in is not
    // taken for the user. A visitor gets the empty id.
    return m_ground.session.isLoggedIn() ? m_ground.store.text(StoreKey::uid) : QString();
}

bool Downloads::isMovieInBox(const QString &movieId)
{
    return m_database && m_database->countMovieRowsById(movieId, currentUserId()) > 0;
}

QStringList Downloads::watchKeysOfMovie(const QString &movieId)
{
    QStringList keys;
    if (!m_database || movieId.isEmpty())
        return keys;
    for (const Database::Row &row : m_database->listMovies(currentUserId())) {
        // The id column names the movie and movie_product_id the product bought, so one movie can
        // have several rows. Movie 12 bought as products 30 and 31 gives two keys.
        if (row.value(QStringLiteral("id")).toString() != movieId)
            continue;
        keys.append(DownloadTile::watchKeyOf(row.value(QStringLiteral("purchaseType")).toString(),
                                             row.value(QStringLiteral("fileName")).toString(),
                                             row.value(QStringLiteral("downloadUrl")).toString(),
                                             row.value(QStringLiteral("movie_product_id")).toString()));
    }
    return keys;
}

// Compares with the user the box was filled for, so logging in again to the same account leaves
// the tiles and their downloads alone.
void Downloads::accountChanged()
{
    if (m_database && currentUserId() != m_boxUserId)
        rebuildMovieList();
}

// Only the movies: the trailers and music videos are the same for every
// account, and their downloads keep running. A box not built yet is built
// by the start sequence, for whoever is logged in then.
void Downloads::rebuildMovieList()
{
    const QString userId = currentUserId();
    // Refers to the local userId, so replaceList must read the rows before it returns and must not
    // keep the function.
    const auto rows = [this, &userId] { return m_database->listMovies(userId); };
    // On false the list was not replaced, and m_boxUserId keeps naming the user the box was last
    // filled for.
    if (!m_box.replaceList(DownloadsBox::List::Movies, rows, movieTiles()))
        return;
    m_boxUserId = userId;
}

// --- rows in --------------------------------------------------------------------

Database::Row Downloads::movieRow(const XmlNode &movie, const QString &purchaseIdPath, int automaticDownload)
{
    // The row has no user_id yet; both callers add it before inserting. The purchase's id stands
    // at ActivePurchase/purchase_id in a home answer but at ActivePurchase/id in a purchase
    // answer, hence the path as a parameter. The byte counts and flags start at 0, as nothing has
    // been loaded.
    return {{QStringLiteral("id"), movie.text(QStringLiteral("Movie/movie_id"))},
            {QStringLiteral("movie_product_id"), movie.text(QStringLiteral("MovieProduct/id"))},
            {QStringLiteral("title"), movie.text(QStringLiteral("Movie/movie_title"))},
            {QStringLiteral("artwork"), movie.text(QStringLiteral("Movie/movie_artwork"))},
            {QStringLiteral("fileName"), movie.text(QStringLiteral("Movie/download_filename"))},
            {QStringLiteral("downloadUrl"), movie.text(QStringLiteral("Movie/download_url"))},
            {QStringLiteral("expires"), movie.text(QStringLiteral("ActivePurchase/expires"))},
            {QStringLiteral("views"), movie.text(QStringLiteral("ActivePurchase/views"))},
            {QStringLiteral("max_views"), movie.text(QStringLiteral("MovieProduct/max_views"))},
            {QStringLiteral("purchaseType"), movie.text(QStringLiteral("PurchaseType/name"))},
            {QStringLiteral("purchase_id"), movie.text(purchaseIdPath)},
            {QStringLiteral("automatic_download"), automaticDownload},
            {QStringLiteral("totalBytesLoaded"), 0},
            {QStringLiteral("fileSize"), 0},
            {QStringLiteral("isOldDownload"), 0},
            {QStringLiteral("isComplete"), 0}};
}

void Downloads::SyncPrevDownloads(const QList<XmlNode> &movies)
{
    // For movies known to belong to whoever is logged in now. When the answer was asked for
    // earlier, the other overload needs the id from that time.
    SyncPrevDownloads(movies, currentUserId());
}

// The service lists the account's own purchases: one kept unclaimed from
// before rows knew their account is that account's (its tile, shown to every
// account until now, stays and stores its row under the new owner), and the
// others join the box as its rows.
void Downloads::SyncPrevDownloads(const QList<XmlNode> &movies, const QString &askedFor)
{
    const QString userId = currentUserId();
    if (!m_database || movies.isEmpty())
        return;
    // The account can change while the answer is on its way. If it was asked for user 7 and user 8
    // is logged in now, storing it would put 7's purchases under 8.
    if (askedFor != userId) {
        qCInfo(lcDownloads) << "a home answer for an account no longer logged in; its purchases are not copied";
        return;
    }
    int added = 0;
    for (const XmlNode &movie : movies) {
        const QString productId = movie.text(QStringLiteral("MovieProduct/id"));
        Database::Row row = movieRow(movie, QStringLiteral("ActivePurchase/purchase_id"), 0);
        // Returns the keys of the rows that now belong to this user. If there are any, the
        // purchase is already in the box and a second row would be a duplicate.
        const QList<qint64> claimed = m_database->claimMovie(
            productId, row.value(QStringLiteral("purchase_id")).toString(),
            row.value(QStringLiteral("fileName")).toString(), userId);
        if (!claimed.isEmpty()) {
            for (DownloadTile *tile : m_box.tiles(DownloadsBox::List::Movies))
                if (auto *movieTile = static_cast<DownloadTileBox *>(tile); claimed.contains(movieTile->SN))
                    movieTile->user_id = userId;
            continue;
        }
        row.insert(QStringLiteral("user_id"), userId);
        // Only rows really inserted are counted, because addNewestMovies takes that many from the
        // front of the list. Of three purchases, one claimed and one already there, the count is
        // 1; a higher count would give an older row a second tile.
        if (m_database->CheckIfMovieExist(productId, userId) == 0 && m_database->insertMovie(row)) {
            ++added;
            // A file downloaded before its row was lost is found, not fetched again.
            m_keptFiles->check(productId, userId, row.value(QStringLiteral("fileName")).toString(),
                               QUrl(row.value(QStringLiteral("downloadUrl")).toString()));
        }
    }
    // Runs before the new tiles are made, so they are built from rows that already hold the
    // current expiry, and it runs even when nothing was added.
    takeListedRights(movies, userId);
    if (added > 0)
        addNewestMovies(added);
}

// The account's rows already in the box take the expiry the service lists
// for their purchase now; their tiles show it at once. Only the right
// changes: a running download and its bytes go on untouched. With the
// service's list in, a renewal held after a lost answer may be asked again.
void Downloads::takeListedRights(const QList<XmlNode> &movies, const QString &userId)
{
    if (userId.isEmpty())
        return;
    m_renewalUnconfirmed = false;
    for (const Database::Row &row : m_database->listMovies(userId)) {
        // The list for an account can also hold rows nobody has claimed; the service's list says
        // nothing certain about those.
        if (row.value(QStringLiteral("user_id")).toString() != userId)
            continue;
        const std::optional<Database::MovieRight> right = ListedRights::newerRight(row, movies);
        const qint64 key = row.value(QStringLiteral("SN")).toLongLong();
        // The row is written first and the tile told only if that worked, so the box does not show
        // a right that would be gone after the next rebuild.
        if (!right || !m_database->setMovieRight(key, *right))
            continue;
        qCInfo(lcDownloads) << "a movie row takes the expiry its purchase has at the service now";
        for (DownloadTile *tile : m_box.tiles(DownloadsBox::List::Movies))
            if (auto *movieTile = static_cast<DownloadTileBox *>(tile); movieTile->SN == key)
                movieTile->takeRight(*right);
    }
}

// False means the purchase has no row, either for want of a database or because the insert failed,
// and the box is then left as it was. The row is marked for automatic download with 1, while
// purchases listed by the home answer get 0.
bool Downloads::addPurchasedMovie(const XmlNode &movie)
{
    if (!m_database)
        return false;
    // A visitor's purchase logs the visitor in first: the row is the new account's.
    Database::Row row = movieRow(movie, QStringLiteral("ActivePurchase/id"), 1);
    row.insert(QStringLiteral("user_id"), currentUserId());
    if (!m_database->insertMovie(row))
        return false;
    addNewestMovies(1);
    ShowDownloadMovieContainer();
    ShowDownloadBox();
    return true;
}

// What tells a granted trailer from a granted music video on its way in.
struct Downloads::GrantedItem
{
    // Pointers to Database methods let enterGrantedItem run the same steps on the trailer table
    // and the music table.
    int (Database::*count)(const QString &key);
    bool (Database::*insert)(const Database::Row &values);
    Endpoint completionReport;
    QString presentTitle;
    QString presentMessage;
    DownloadsBox::List list;
};

void Downloads::DownloadTrailer(const XmlNode &movie, const QString &trailerFileName, const ServiceAnswer &grant)
{
    static const GrantedItem trailer{&Database::CheckIfTrailerExist, &Database::insertTrailer,
                                     Endpoint::KelvatDownloadCompleted, QStringLiteral("Trailer Download"),
                                     QStringLiteral("This Trailer already exist in your Download Box"),
                                     DownloadsBox::List::Trailers};
    // A trailer has no product of its own, so the movie's id goes into the movie_product_id column
    // and serves as the key for the duplicate check and the completion report.
    const QString movieId = movie.text(QStringLiteral("Movie/movie_id"));
    enterGrantedItem(trailer, movieId,
                     {{QStringLiteral("movie_product_id"), movieId},
                      {QStringLiteral("title"), movie.text(QStringLiteral("Movie/movie_title"))},
                      {QStringLiteral("artwork"), movie.text(QStringLiteral("Movie/movie_artwork"))},
                      {QStringLiteral("fileName"), trailerFileName},
                      {QStringLiteral("downloadUrl"), movie.text(QStringLiteral("Movie/trailer_url"))},
                      {QStringLiteral("totalBytesLoaded"), 0}, {QStringLiteral("fileSize"), 0},
                      {QStringLiteral("isComplete"), 0}},
                     grant);
}

void Downloads::DownloadMusicVideos(const XmlNode &tamvor, const ServiceAnswer &grant)
{
    static const GrantedItem music{&Database::CheckIfMusicVideoExist, &Database::insertMusicVideo,
                                   Endpoint::TamvorDownloadCompleted, QStringLiteral("Tamvor Download"),
                                   QStringLiteral("This music video already exist in your Download Box"),
                                   DownloadsBox::List::Music};
    // Music rows are keyed by music_id, and the same value goes to the duplicate check and to the
    // report.
    const QString musicId = tamvor.text(QStringLiteral("Tamvor/music_id"));
    enterGrantedItem(music, musicId,
                     {{QStringLiteral("music_id"), musicId},
                      {QStringLiteral("title"), tamvor.text(QStringLiteral("Tamvor/music_title"))},
                      {QStringLiteral("artist"), tamvor.text(QStringLiteral("Tamvor/music_artiste"))},
                      {QStringLiteral("artwork"), tamvor.text(QStringLiteral("Tamvor/music_album_art"))},
                      {QStringLiteral("fileName"), tamvor.text(QStringLiteral("Video/filename"))},
                      {QStringLiteral("downloadUrl"), tamvor.text(QStringLiteral("Tamvor/video_download_url"))},
                      {QStringLiteral("totalBytesLoaded"), 0}, {QStringLiteral("fileSize"), 0},
                      {QStringLiteral("isComplete"), 0}},
                     grant);
}

// An item enters the box once; asked for again, it is reported complete and
// the user is told it is there already.
void Downloads::enterGrantedItem(const GrantedItem &item, const QString &key, const Database::Row &row,
                                 const ServiceAnswer &grant)
{
    // Ends the wait before any of the returns below, so none of them leaves the screen busy.
    m_ground.overlays.DoneBusy();
    if (!m_database)
        return;
    // The call goes through get() because unique_ptr has no operator for pointers to members.
    if ((m_database.get()->*item.count)(key) > 0) {
        sendCompletionReport(item.completionReport, key, {});
        m_ground.overlays.ShowAlert(item.presentTitle, item.presentMessage);
        return;
    }
    if (!(m_database.get()->*item.insert)(row))
        return;
    RefreshDownloadBox();
    // Has to follow the rebuild, which always ends on the movies tab.
    showList(item.list);
    ShowDownloadBox();
    adoptGrantUser(grant);
}

void Downloads::adoptGrantUser(const ServiceAnswer &grant)
{
    // The order of the two tests matters: storeGrantUser writes the session's user record, so it
    // may run only when nobody is logged in. Otherwise the grant would replace the record of the
    // account in use.
    if (!m_ground.session.isLoggedIn() && storeGrantUser(grant))
        m_ground.overlays.ShowUpdateProfileModal();
}

// Stores the account that came with the grant and returns whether the user has to complete the
// profile.
bool Downloads::storeGrantUser(const ServiceAnswer &grant)
{
    m_ground.session.storeUserRecord(grant);
    m_ground.store.setBoolean(StoreKey::made_by_purchase, true);
    // A missing field or "0" means no; any other text, even an empty one, means yes.
    const bool forceUpdate = grant.has(QStringLiteral("user/User/force_update"))
                             && grant.text(QStringLiteral("user/User/force_update")) != QLatin1String("0");
    m_ground.store.setBoolean(StoreKey::force_update, forceUpdate);
    m_ground.store.flush();
    return forceUpdate;
}

// --- what the tiles store -----------------------------------------------------------

void Downloads::MovieDownloadPaused(const QString &movieProductId, qint64 bytes, qint64 fileSize,
                                    const QString &userId)
{
    // The owner comes from the caller and not from the session, so the bytes are stored for the
    // right account even if another one has logged in during the download.
    if (m_database)
        m_database->MovieDownloadPaused(movieProductId, bytes, fileSize, userId);
}

void Downloads::MovieDownloaded(const QString &movieProductId, qint64 bytes, const QString &userId, qint64 rowKey)
{
    // The report goes out only after the database has accepted the completion. The row key travels
    // with the callback, so the answer finds its row again later.
    if (!m_database || !m_database->MovieDownloaded(movieProductId, bytes, userId))
        return;
    sendCompletionReport(Endpoint::ZarnelDownloadCompleted, movieProductId,
                         [this, rowKey](const ServiceAnswer &answer) { onMovieDownloaded(answer, rowKey); },
                         QStringLiteral("Saving Movie"));
}

void Downloads::TrailerDownloadPaused(const QString &movieId, qint64 bytes, qint64 fileSize)
{
    if (m_database)
        m_database->TrailerDownloadPaused(movieId, bytes, fileSize);
}

void Downloads::TrailerDownloaded(const QString &movieId, qint64 bytes)
{
    // The report's answer is not read, so unlike a movie's it carries no row key and shows no
    // wait.
    if (m_database && m_database->TrailerDownloaded(movieId, bytes))
        sendCompletionReport(Endpoint::KelvatDownloadCompleted, movieId, {});
}

void Downloads::MusicVideoDownloadPaused(const QString &musicId, qint64 bytes, qint64 fileSize)
{
    if (m_database)
        m_database->MusicVideoDownloadPaused(musicId, bytes, fileSize);
}

void Downloads::MusicVideoDownloaded(const QString &musicId, qint64 bytes)
{
    if (m_database && m_database->MusicVideoDownloaded(musicId, bytes))
        sendCompletionReport(Endpoint::TamvorDownloadCompleted, musicId, {});
}

// onAnswer: what reads the answer, or nothing when it is not read. A report
// with a busyText waits under its own wait, which ends with the report and
// never ends another flow's (a purchase waiting meanwhile keeps its own).
void Downloads::sendCompletionReport(Endpoint endpoint, const QString &id,
                                     std::function<void(const ServiceAnswer &)> onAnswer, const QString &busyText)
{
    // Shared by the two callbacks below, so that whichever of them runs ends the same wait.
    auto wait = std::make_shared<BusyWait>();
    if (!busyText.isEmpty())
        *wait = m_ground.overlays.holdBusy(busyText);
    m_ground.service.send(endpoint, {id, m_ground.store.text(StoreKey::uid)}, m_ground.session.commonVariables(), this,
                          [wait, onAnswer = std::move(onAnswer)](const ServiceAnswer &answer) {
                              // Ended before the answer is read, so whatever onAnswer does no
                              // longer happens under this wait.
                              wait->end();
                              // Callers that ignore the answer pass an empty function, and calling
                              // one of those would throw.
                              if (onAnswer)
                                  onAnswer(answer);
                          },
                          [this, wait] {
                              wait->end();
                              m_ground.reactions.onIOError();
                          });
}

// The row that completed, whoever is logged in when the answer comes.
void Downloads::onMovieDownloaded(const ServiceAnswer &answer, qint64 rowKey)
{
    // An answer without success leaves the expiry in the row as it is.
    if (answer.isSuccess() && m_database)
        m_database->setMovieCompletedExpiry(answer.text(QStringLiteral("movieProduct/MovieProduct/id")),
                                            answer.text(QStringLiteral("expires")), rowKey);
}

void Downloads::MovieViewed(const QString &movieProductId)
{
    if (!m_database)
        return;
    // Counts the viewing for the user the box was filled for, since the movie was played from
    // there. A negative result means there is no new count to show.
    const qint64 views = m_database->MovieViewed(movieProductId, m_boxUserId);
    if (views < 0)
        return;
    for (DownloadTile *tile : m_box.tiles(DownloadsBox::List::Movies)) {
        auto *movie = static_cast<DownloadTileBox *>(tile);
        if (movie->movie_product_id == movieProductId) {
            // The new count must be on the tile before checkExpiredMovie judges it. If the row
            // went from 2 views to 3, the tile has to say 3 by then.
            movie->views = QString::number(views);
            movie->SetViews(movie->views);
            // The last viewing of a stream ends its right to watch at once.
            movie->checkExpiredMovie();
        }
    }
}

void Downloads::UpdateRenewedMovie(const ServiceAnswer &answer, const QString &userId)
{
    // The row is found by the product id in the answer together with the owner passed in. The
    // allowed number of views is read from the product, the other values from the purchase.
    if (m_database)
        m_database->UpdateRenewedMovie(answer.text(QStringLiteral("movie/ActivePurchase/movie_product_id")),
                                       answer.text(QStringLiteral("movie/ActivePurchase/expires")),
                                       answer.text(QStringLiteral("movie/ActivePurchase/views")),
                                       answer.text(QStringLiteral("movie/MovieProduct/max_views")),
                                       answer.text(QStringLiteral("movie/ActivePurchase/purchase_id")), userId);
}

void Downloads::DeleteExpiredMovie(const QString &movieProductId, const QString &userId)
{
    // Movies are deleted with their owner, as two accounts on this device can each have a row for
    // the same product.
    if (m_database)
        m_database->DeleteExpiredMovie(movieProductId, userId);
}

void Downloads::DeleteTrailer(const QString &movieId)
{
    // Trailers and music videos have no owner, so the id alone names the row and its deletion
    // counts for every account.
    if (m_database)
        m_database->DeleteTrailer(movieId);
}

void Downloads::DeleteMusicVideo(const QString &musicId)
{
    if (m_database)
        m_database->DeleteMusicVideo(musicId);
}
