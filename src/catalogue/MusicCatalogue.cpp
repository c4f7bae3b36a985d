#include "MusicCatalogue.h"

#include "Catalogue.h"
#include "SearchBox.h"
#include "TamvorTabs.h"
#include "api/ServiceClient.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/Texts.h"
#include "core/Scaling.h"
#include "core/StoreKeys.h"
#include "core/TapButton.h"
#include "downloads/Downloads.h"
#include "MusicTileBox.h"
#include "widgets/ScrollUI.h"

#include <algorithm>
#include <cmath>

namespace {

const QString playListType = QStringLiteral("PlayList");

constexpr qreal tabGridTop = 180;
constexpr qreal searchGridTop = 84;
constexpr qreal rowStep = 240;
constexpr qreal buttonRowStep = 230;
// The tiles' width, for the columns a desktop window holds.
constexpr qreal musicTileWidth = 210;
constexpr qreal desktopStep = 217;
constexpr qreal phoneStep = 215;

// Where the tiles of one layout stand (rows 240 apart): on the desktop as
// many columns as the grid's width holds, at 5, 222, 439, ..., its first
// row 3 further right; one column on a narrow phone; on any other phone
// (340 included) three at 5, 220, 435, or as many as a narrower grid holds
// (beside the header of a phone held sideways).
GridWalk musicGrid(bool desktop, int SW, qreal gridWidth)
{
    if (desktop) {
        const int columns = std::max(1, int(std::floor((gridWidth - 5 - 3 - musicTileWidth) / desktopStep)) + 1);
        return {desktopStep, (columns - 1) * desktopStep, rowStep, 5, 3};
    }
    if (SW < 340)
        return {0, 0, rowStep, 65};
    if (SW > 340 && SW < 500)
        return {0, 0, rowStep, 20};
    const int columns = std::clamp(int(std::floor((gridWidth - 5 - musicTileWidth) / phoneStep)) + 1, 1, 3);
    return {phoneStep, (columns - 1) * phoneStep, rowStep, 5};
}

QQuickItem *thumbsArea(const Scene &scene)
{
    return Elements::find(scene.element(Screens::label(Screen::Thumbs)), QStringLiteral("Container"));
}

int ceilDiv(qsizetype n, int d)
{
    // Rounds up: 25 videos at 12 a page make 3 pages, 24 make 2 and none make 0. A page size of 0
    // gives 0 pages instead of a division by zero.
    return d > 0 ? int((n + d - 1) / d) : 0;
}

MusicEntry entryOf(const XmlNode &video)
{
    // The leading 0 is the key, which is a database row id for cached videos; a search result has
    // no row and is not paged. Views that are not a number become 0.
    return {0, video.text(QStringLiteral("music_id")).trimmed(), video.text(QStringLiteral("music_title")),
            video.text(QStringLiteral("music_artiste")), video.text(QStringLiteral("music_views")).trimmed().toInt(),
            video.text(QStringLiteral("music_filename")), video.text(QStringLiteral("video_url")).trimmed()};
}

int tabIndex(const QString &category)
{
    const auto &tabs = MusicCatalogue::tabs();
    for (int t = 0; t < int(tabs.size()); ++t)
        if (category == QLatin1String(tabs[t].category))
            return t;
    return -1;
}

// A cache row of a Tamvor element; each field read in one pass, the first of
// a name counting.
Database::TamvorContentRow cacheRow(const XmlNode &video, const QString &category)
{
    static const QStringList fields{QStringLiteral("music_id"), QStringLiteral("music_title"),
                                    QStringLiteral("music_artiste"), QStringLiteral("music_views"),
                                    QStringLiteral("music_filename"), QStringLiteral("video_url")};
    std::array<QString, 6> values;
    std::array<bool, 6> seen{};
    for (XmlNode field = video.firstChild(); !field.isNull(); field = field.nextSibling()) {
        const qsizetype i = fields.indexOf(field.name());
        if (i >= 0 && !seen[i]) {
            values[i] = field.text();
            seen[i] = true;
        }
    }
    return {values[0].trimmed(), values[1], values[2], values[3].trimmed().toInt(), values[4], values[5].trimmed(),
            TileBox::videoType, category};
}

}

void MusicPage::showContainer()
{
    setSize(m_contentSize);
    setVisible(true);
}

void MusicPage::hideContainer()
{
    setVisible(false);
    // A hidden page takes no room, so the grid's content can be sized to the page that shows.
    setSize(QSizeF(0, 0));
}

void MusicPage::fitToContent()
{
    Elements::fitToChildren(this);
    // Remembered for showContainer, because a hidden page's own size goes back to zero.
    m_contentSize = size();
    if (!isVisible())
        setSize(QSizeF(0, 0));
}

const std::array<MusicCatalogue::Tab, 3> &MusicCatalogue::tabs()
{
    static const std::array<Tab, 3> rows{{
        {"hotBox", "hB", "hotbox", " >>> Trending Music Videos", "1", "HotBox", &StoreKey::hotBoxMobilePageTotal, &StoreKey::hotBoxDesktopPageTotal},
        {"inBox", "iB", "inbox", " >>> Strictly Fresh <<<", "2", "InBox", &StoreKey::inBoxMobilePageTotal, &StoreKey::inBoxDesktopPageTotal},
        {"general", "gN", "playlist", " >>> For YOU From US <<<", "3", "PlayList", &StoreKey::generalMobilePageTotal, &StoreKey::generalDesktopPageTotal},
    }};
    return rows;
}

const MusicCatalogue::TabPosition &MusicCatalogue::tabPosition(const Tab &tab) const
{
    return m_positions[std::size_t(&tab - tabs().data())];
}

MusicCatalogue::TabPosition &MusicCatalogue::positionToMove(const Tab &tab)
{
    return m_positions[std::size_t(&tab - tabs().data())];
}

MusicCatalogue::MusicCatalogue(const Ground &ground, Catalogue &catalogue, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_catalogue(catalogue)
{
}

// --- entry and the daily fetch ------------------------------------------------

void MusicCatalogue::getTamvorFromAPI()
{
    const bool due = checkTamvorLastUpdate();
    if (m_ground.screen.searchNow()) {
        m_ground.screen.setShowSearchBox(true);
        send(true);
        m_ground.overlays.GetBusy(QStringLiteral("Searching Tamvor"));
    } else if (due) {
        m_ground.screen.setShowSearchBox(true);
        send(false);
        m_ground.overlays.GetBusy(QStringLiteral("Loading Tamvor"));
    } else {
        m_ground.overlays.GetBusy(QStringLiteral("Loading Tamvor"));
        LoadTamvorPage();
    }
}

void MusicCatalogue::send(bool search)
{
    FormBody form;
    if (!search || m_ground.session.isLoggedIn())
        form.add(QStringLiteral("token"), m_ground.session.token());
    form.add(QStringLiteral("section"), m_ground.screen.section())
        .add(QStringLiteral("version"), m_ground.session.version())
        .add(QStringLiteral("platform"), m_ground.session.platformName());
    if (search)
        form.add(QStringLiteral("keyword"), m_catalogue.searchkeyword);
    const bool sentWithToken = m_ground.session.isLoggedIn();
    m_ground.service.send(search ? Endpoint::TamvorSearch : Endpoint::TamvorIndex, {}, form, this,
                          [this, search, sentWithToken](const ServiceAnswer &answer) {
                              onGetMusicVideosComplete(answer, search, sentWithToken);
                          },
                          [this, search] {
                              m_ground.reactions.onReadFailure(search ? QStringLiteral("the search results") : QStringLiteral("Music"));
                          });
}

bool MusicCatalogue::checkTamvorLastUpdate() const
{
    if (!m_ground.store.contains(StoreKey::lastUpdate))
        return true;
    return checkTamvorLastUpdate(m_ground.store.text(StoreKey::lastUpdate), QDate::currentDate());
}

// Due when any of today's day, month or year is greater than the stored one;
// a stamp that cannot be read counts as no stamp.
bool MusicCatalogue::checkTamvorLastUpdate(const QString &lastUpdate, const QDate &today)
{
    const QStringList parts = lastUpdate.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return true;
    bool dayOk = false, monthOk = false, yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int month = parts[1].toInt(&monthOk);
    const int year = parts[2].toInt(&yearOk);
    if (!dayOk || !monthOk || !yearOk)
        return true;
    // The stored month counts from 0, hence the minus 1. The stamp "31-0-2024" is 31 January: on 1
    // February the day is smaller but month 1 is greater than 0, so a fetch is due, while on 31
    // January itself none of the three is greater.
    return today.year() > year || today.month() - 1 > month || today.day() > day;
}

QString MusicCatalogue::lastUpdateText(const QDate &day)
{
    // 5 March 2024 becomes "5-2-2024". checkTamvorLastUpdate expects this order and a month
    // counted from 0, so the two must change together.
    return QStringLiteral("%1-%2-%3").arg(day.day()).arg(day.month() - 1).arg(day.year());
}

void MusicCatalogue::onGetMusicVideosComplete(const ServiceAnswer &answer, bool search, bool sentWithToken)
{
    if (!answer.isSuccess())
        m_ground.navigator.onWaitFailed();
    m_ground.overlays.DoneBusy();
    if (answer.isSuccess()) {
        if (search) {
            loadTamvorSearch(answer);
        } else {
            addMusicVideoToTable(answer);
            LoadTamvorPage();
        }
        return;
    }
    m_ground.reactions.logOutOnInvalidToken(answer, sentWithToken);
}

bool MusicCatalogue::addMusicVideoToTable(const ServiceAnswer &answer)
{
    return addMusicVideoToTable(answer, QDate::currentDate());
}

bool MusicCatalogue::addMusicVideoToTable(const ServiceAnswer &answer, const QDate &today)
{
    // One pass over the answer; the rows go in list order, hot, new, general.
    std::array<QList<Database::TamvorContentRow>, 3> lists;
    std::array<qsizetype, 3> cut{};
    std::array<QString, 3> categories;
    for (size_t t = 0; t < categories.size(); ++t)
        categories[t] = QString::fromLatin1(tabs()[t].category);
    for (XmlNode element = answer.firstChild(); !element.isNull(); element = element.nextSibling()) {
        const int t = tabIndex(element.name());
        const XmlNode video = t < 0 ? XmlNode() : element.firstChild(QStringLiteral("Tamvor"));
        if (video.isNull()) // an element without a video in it is not counted
            continue;
        if (lists[t].size() < maxVideosPerList)
            lists[t].append(cacheRow(video, categories[t]));
        else
            ++cut[t];
    }
    QList<Database::TamvorContentRow> rows;
    rows.reserve(lists[0].size() + lists[1].size() + lists[2].size());
    for (size_t t = 0; t < lists.size(); ++t) {
        if (cut[t])
            qCWarning(lcCatalogue) << "music list" << tabs()[t].category << "cut to" << maxVideosPerList << "videos";
        for (Database::TamvorContentRow &row : lists[t])
            rows.append(std::move(row));
    }
    if (m_downloads->database().rebuildTamvorContent(rows) < 0) {
        qCWarning(lcCatalogue) << "the music catalogue could not be stored; the previous one stays";
        return false;
    }
    // Totals and the day stamp go to disk together, so a stop in between
    // never leaves a fresh stamp over old totals.
    LocalStore &store = m_ground.store;
    for (size_t t = 0; t < tabs().size(); ++t) {
        store.setText(*tabs()[t].mobileTotal, QString::number(ceilDiv(lists[t].size(), m_ground.session.mobileMusicVideoNum())));
        store.setText(*tabs()[t].desktopTotal, QString::number(ceilDiv(lists[t].size(), m_ground.session.desktopMusicVideoNum())));
    }
    store.setText(StoreKey::lastUpdate, lastUpdateText(today));
    store.flush();
    return true;
}

// --- the three tabs ------------------------------------------------------------

int MusicCatalogue::pageSize() const
{
    return m_ground.session.isDesktop() ? m_ground.session.desktopMusicVideoNum() : m_ground.session.mobileMusicVideoNum();
}

int MusicCatalogue::pageTotal(const Tab &tab) const
{
    return m_ground.store.text(m_ground.session.isDesktop() ? *tab.desktopTotal : *tab.mobileTotal).trimmed().toInt();
}

void MusicCatalogue::LoadTamvorPage()
{
    m_ground.overlays.DoneBusy();
    m_ground.navigator.gotoScreen(Screen::Thumbs);
    prepareThumbs();
    setCaption(QStringLiteral("Page 1 of ") + QString::number(pageTotal(tabs()[0])));

    Elements::setVisible(m_ground.scene.rootItem(), QStringLiteral("ForgotbackButton"), false);
    if (SearchBox *box = m_catalogue.searchBox()) {
        m_catalogue.wireSearchBox();
        box->setVisible(true);
        box->currentPage = m_ground.screen.pageSearched();
        // Where the list screens keep it: right of the title.
        Catalogue::placeSearchBox(box, m_ground.scaling.contentBand().width, m_ground.session.isDesktop());
    }
    showTabBar();
    placeGrid();

    ScrollUI *list = grid();
    QQuickItem *content = list ? list->container() : nullptr;
    if (!content)
        return;
    m_activeTab = QString::fromLatin1(tabs()[0].category);
    for (size_t t = 0; t < tabs().size(); ++t) {
        const Tab &tab = tabs()[t];
        const Database::Rows rows =
            m_downloads->database().getTamvorVideo(pageSize(), true, QString::fromLatin1(tab.category), true, 0);
        positionToMove(tab).currentPage = 1;
        MusicPage *page = buildPage(content, QString::fromLatin1(tab.pageType), entriesOf(rows), 1, pageTotal(tab), true);
        positionToMove(tab).lastIndex = int(page->lastIndex);
        if (t == 0)
            page->showContainer();
        else
            page->hideContainer();
        m_pages[t] = page;
    }
    render(list);
    m_ground.overlays.DoneBusy();
    emit tabsShown();
}

void MusicCatalogue::showTab(int position)
{
    const Tab &tab = tabs()[position];
    setCaption(QStringLiteral("Page %1 of %2").arg(tabPosition(tab).currentPage).arg(pageTotal(tab)));
    for (int other = 0; other < int(m_pages.size()); ++other) {
        if (other != position && m_pages[other])
            m_pages[other]->hideContainer();
    }
    if (m_pages[position])
        m_pages[position]->showContainer();
    if (ScrollUI *list = grid())
        render(list);
    m_activeTab = QString::fromLatin1(tab.category);
}

const MusicCatalogue::Tab *MusicCatalogue::activeTab(int *position) const
{
    for (int t = 0; t < int(tabs().size()); ++t) {
        if (m_activeTab == QLatin1String(tabs()[t].category)) {
            *position = t;
            return &tabs()[t];
        }
    }
    return nullptr;
}

void MusicCatalogue::TamvorNextBtnClicked()
{
    m_ground.overlays.GetBusy(QStringLiteral("Loading..."));
    int position = 0;
    const Tab *tab = activeTab(&position);
    if (!tab || !m_pages[position] || tabPosition(*tab).currentPage >= pageTotal(*tab)) {
        m_ground.overlays.DoneBusy();
        return;
    }
    LoadTamvorSet(QString::fromLatin1(tab->category), tabPosition(*tab).lastIndex, position,
                  QString::fromLatin1(tab->tag), QString::number(pageTotal(*tab)), true);
}

// The page before the shown one ends just below the shown page's first row.
void MusicCatalogue::TamvorPrevBtnClicked()
{
    m_ground.overlays.GetBusy(QStringLiteral("Loading..."));
    int position = 0;
    const Tab *tab = activeTab(&position);
    if (!tab || !m_pages[position] || tabPosition(*tab).currentPage <= 1) {
        m_ground.overlays.DoneBusy();
        return;
    }
    LoadTamvorSet(QString::fromLatin1(tab->category), m_pages[position]->firstIndex, position,
                  QString::fromLatin1(tab->tag), QString::number(pageTotal(*tab)), false);
}

void MusicCatalogue::LoadTamvorSet(const QString &category, qint64 cursor, int position, const QString &tag,
                                   const QString &total, bool forward)
{
    const Tab &tab = tabs()[position];
    Q_ASSERT(tag == QLatin1String(tab.tag));
    ScrollUI *list = grid();
    QQuickItem *content = list ? list->container() : nullptr;
    if (!content) {
        m_ground.overlays.DoneBusy();
        return;
    }
    const int pageNumber = (positionToMove(tab).currentPage += forward ? 1 : -1);
    setCaption(QStringLiteral("Page %1 of %2").arg(pageNumber).arg(total));

    Database::Rows rows = m_downloads->database().getTamvorVideo(pageSize(), false, category, forward, cursor);
    if (!forward)
        std::reverse(rows.begin(), rows.end());
    MusicPage *page = buildPage(content, playListType, entriesOf(rows), pageNumber, total.trimmed().toInt(), true);
    if (!rows.isEmpty())
        positionToMove(tab).lastIndex = int(page->lastIndex);
    // The new page takes the old one's place among the three.
    if (MusicPage *old = m_pages[position]) {
        page->stackAfter(old);
        old->setVisible(false);
        old->setParentItem(nullptr);
        old->deleteLater();
    }
    m_pages[position] = page;
    render(list);
    m_ground.overlays.DoneBusy();
    emit pageChanged(position);
}

// --- search results --------------------------------------------------------------

void MusicCatalogue::loadTamvorSearch(const ServiceAnswer &answer)
{
    m_ground.navigator.gotoScreen(Screen::Thumbs);
    prepareThumbs();
    ScrollUI *list = grid();
    hideTabBar();
    m_showsResults = true;
    placeGrid();

    const int found = answer.text(QStringLiteral("recordCount")).trimmed().toInt();
    setCaption(Texts::resultCount(found, m_catalogue.searchkeyword));
    m_catalogue.showNothingFound(found == 0);
    if (found > 0 && list) {
        // However many results, only the tiles near the list's window are
        // made (and fetch their pictures).
        QQuickItem *content = list->container();
        const QList<XmlNode> videos = answer.childrenNamed(QStringLiteral("videos"), QStringLiteral("Tamvor"));
        m_catalogue.fillGrid(content, videos.mid(0, maxSearchResults),
                                    tileWalk(),
                                    [this, content](const XmlNode &video) -> TileBox * {
                                        return musicTile(content, entryOf(video));
                                    });
    }
    if (list)
        render(list);
    m_ground.overlays.DoneBusy();
    emit searchShown();
}

// --- pages and tiles ----------------------------------------------------------------

QList<MusicEntry> MusicCatalogue::entriesOf(const Database::Rows &rows) const
{
    QList<MusicEntry> entries;
    // The row id becomes the entry's key. buildPage takes the first and last keys as the page's
    // cursors, so the rows must already be in the order shown.
    for (const Database::Row &row : rows)
        entries.append({row.value(QStringLiteral("id")).toLongLong(), row.value(QStringLiteral("music_id")).toString(), row.value(QStringLiteral("title")).toString(),
                        row.value(QStringLiteral("artist")).toString(), row.value(QStringLiteral("views")).toInt(),
                        row.value(QStringLiteral("artwork")).toString(),
                        row.value(QStringLiteral("videoURL")).toString()});
    return entries;
}

MusicPage *MusicCatalogue::buildPage(QQuickItem *content, const QString &type, const QList<MusicEntry> &entries,
                                     int pageNumber, int total, bool withButtons)
{
    auto *page = new MusicPage(content);
    page->setParent(content);
    page->setObjectName(type);
    layOutTiles(page, entries);
    if (!entries.isEmpty()) {
        page->firstIndex = entries.first().key;
        page->lastIndex = entries.last().key;
    }
    if (withButtons && !entries.isEmpty())
        addPageButtons(page, pageNumber, total);
    page->fitToContent();
    return page;
}

void MusicCatalogue::layOutTiles(QQuickItem *parent, const QList<MusicEntry> &entries)
{
    const GridWalk grid = tileWalk();
    for (int i = 0; i < int(entries.size()); ++i) {
        MusicTileBox *tile = musicTile(parent, entries[i]);
        if (!tile)
            break;
        tile->setPosition(grid.position(i));
        tile->build();
    }
}

// Where the tiles stand on the grid as wide as it is now.
GridWalk MusicCatalogue::tileWalk() const
{
    ScrollUI *list = grid();
    const qreal width = list ? m_catalogue.gridWidthOf(list->container()) : m_catalogue.gridWidth();
    return musicGrid(m_ground.session.isDesktop(), m_ground.scaling.SW, width);
}

// A page laid out again for the grid's width now (a phone turned): its
// tiles in as many columns as it holds, its buttons under the last row.
void MusicCatalogue::reflowPage(MusicPage *page)
{
    const GridWalk grid = tileWalk();
    const QList<MusicTileBox *> tiles = tilesOf(page);
    for (int i = 0; i < int(tiles.size()); ++i)
        tiles[i]->setPosition(grid.position(i));
    placePageButtons(page);
    page->fitToContent();
}

QList<MusicTileBox *> MusicCatalogue::tilesOf(MusicPage *page)
{
    QList<MusicTileBox *> tiles;
    for (QQuickItem *child : page->childItems())
        if (auto *tile = qobject_cast<MusicTileBox *>(child))
            tiles.append(tile);
    return tiles;
}

MusicTileBox *MusicCatalogue::musicTile(QQuickItem *parent, const MusicEntry &entry)
{
    auto *tile = m_catalogue.createTile<MusicTileBox>(Catalogue::musicTileLayout, parent);
    if (!tile)
        return nullptr;
    tile->id = entry.music_id.toInt();
    tile->title = entry.title;
    tile->artist = entry.artist;
    tile->views = entry.views;
    tile->artwork = entry.artwork;
    tile->video = entry.videoURL;
    tile->type = TileBox::videoType;
    tile->url = m_ground.session.addresses().IMAGE_MUSIC;
    tile->w = QStringLiteral("210");
    tile->h = QStringLiteral("140");
    return tile;
}

void MusicCatalogue::addPageButtons(MusicPage *page, int pageNumber, int total)
{
    Catalogue &catalogue = m_catalogue;
    QQuickItem *next = catalogue.createItem(Catalogue::pageButtonLayout, page);
    QQuickItem *prev = catalogue.createItem(Catalogue::pageButtonLayout, page);
    if (!next || !prev)
        return;
    for (auto [button, title] : {std::pair{next, "NEXT"}, std::pair{prev, "PREV"}}) {
        button->setObjectName(QString::fromLatin1(title));
        button->setProperty("title", QString::fromLatin1(title));
    }
    connect(qobject_cast<TapButton *>(next), &TapButton::tapped, this, &MusicCatalogue::TamvorNextBtnClicked);
    connect(qobject_cast<TapButton *>(prev), &TapButton::tapped, this, &MusicCatalogue::TamvorPrevBtnClicked);
    placePageButtons(page);

    // PREV stands where it stands on every page, the last one too.
    const bool last = pageNumber >= total;
    Catalogue::namePageButton(next, true, pageNumber + 1, total);
    Catalogue::namePageButton(prev, false, pageNumber - 1, total);
    prev->setVisible(pageNumber > 1);
    next->setVisible(!last);
}

// The page's buttons at the right of its columns, under its last row.
void MusicCatalogue::placePageButtons(MusicPage *page)
{
    QQuickItem *next = Elements::find(page, QStringLiteral("NEXT"));
    QQuickItem *prev = Elements::find(page, QStringLiteral("PREV"));
    if (!next || !prev)
        return;
    const QList<MusicTileBox *> tiles = tilesOf(page);
    const int columns = tileWalk().columns();
    // Counted rows stand a little closer than the tiles' own: the buttons
    // never go above the page's last tile.
    const qreal counted = ceilDiv(int(tiles.size()), columns) * buttonRowStep + (m_ground.session.isDesktop() ? 50 : 100);
    qreal lastRowBottom = 0;
    for (const MusicTileBox *tile : tiles)
        lastRowBottom = std::max(lastRowBottom, tile->y() + tile->height());
    const qreal top = std::max(counted, lastRowBottom + Catalogue::pageButtonGap);
    next->setY(top);
    prev->setY(top);
    ScrollUI *list = grid();
    Catalogue::placePageButtonPair(next, prev, list ? m_catalogue.gridWidthOf(list->container()) : m_catalogue.gridWidth());
}

// --- the screen around the pages ------------------------------------------------------

ScrollUI *MusicCatalogue::grid() const
{
    return m_catalogue.grid(Screen::Thumbs);
}

void MusicCatalogue::prepareThumbs()
{
    QQuickItem *area = thumbsArea(m_ground.scene);
    Elements::setText(Elements::find(area, QStringLiteral("Header")), QStringLiteral("Title"), QStringLiteral("Music"));
    if (ScrollUI *list = grid())
        m_catalogue.emptyGrid(list->container());
    m_catalogue.showNothingFound(false);
    m_pages = {};
    m_showsResults = false;
}

// The grid's content sized to the page it now shows, the grid set up or back
// at its top, and its window as wide as that page (a desktop page is wider
// than a movie list).
void MusicCatalogue::render(ScrollUI *list)
{
    WindowedGrid::of(list->container())->fitContent();
    m_catalogue.renderGrid(list);
    list->reDraw(list->scrollHeight());
}

void MusicCatalogue::setCaption(const QString &caption)
{
    Elements::setText(Elements::find(thumbsArea(m_ground.scene), QStringLiteral("Header")), QStringLiteral("Caption"), caption);
}

void MusicCatalogue::showTabBar()
{
    QQuickItem *area = thumbsArea(m_ground.scene);
    if (auto *tabs = Elements::find<TamvorTabs>(area, QStringLiteral("TamvorTab"))) {
        tabs->setMusic(this);
        tabs->setVisible(true);
        placeTabBar(tabs);
        tabs->ShowHotBoxTab();
    }
    Elements::setVisible(area, QStringLiteral("overLayButton"), true);
}

// Where the layout puts the bar: under the header, or stacked in its column.
void MusicCatalogue::placeTabBar(QQuickItem *tabs)
{
    tabs->setY(tabs->parentItem()->property("tabBarTop").toReal());
    if (m_ground.session.isDesktop() && !tabs->property("stacked").toBool()) {
        // Centred on the content; drawn smaller where it is narrower.
        const qreal room = m_ground.scaling.contentBand().width;
        tabs->setTransformOrigin(QQuickItem::TopLeft);
        tabs->setScale(std::min(1.0, room / tabs->width()));
        tabs->setX(std::max(0.0, (room - tabs->width()) / 2));
    } else {
        tabs->setScale(1);
        tabs->setX(0);
    }
}

// The grid of the tabs or of search results: under the tab bar or the title,
// or beside the header's column where the layout puts the header there (a
// phone held sideways).
void MusicCatalogue::placeGrid()
{
    ScrollUI *list = grid();
    if (!list)
        return;
    if (list->parentItem()->property("beside").toBool())
        Catalogue::placeSectionGrid(list);
    else
        list->setPosition(QPointF(Catalogue::gridX, m_showsResults ? searchGridTop : tabGridTop));
}

bool MusicCatalogue::showsTabs() const
{
    const QQuickItem *tabs = Elements::find(thumbsArea(m_ground.scene), QStringLiteral("TamvorTab"));
    return tabs && tabs->isVisible() && m_pages[0];
}

// A phone turned (or a window resized) while the tabs show: the bar, the
// grid and every tab's page follow the layout the window now has.
void MusicCatalogue::placeOnScreen()
{
    ScrollUI *list = grid();
    if (!list || (!m_showsResults && !showsTabs()))
        return;
    placeGrid();
    WindowedGrid *tiles = WindowedGrid::of(list->container());
    if (m_showsResults) {
        // Search results: as many columns as the grid now holds.
        tiles->reflow(tileWalk());
    } else {
        placeTabBar(Elements::find(thumbsArea(m_ground.scene), QStringLiteral("TamvorTab")));
        for (MusicPage *page : m_pages)
            if (page)
                reflowPage(page);
    }
    tiles->fitContent();
}

// The bar goes above the screen, once (a second list must not push it
// further), and is hidden: moved alone it would still be drawn over the title
// bar of the next page shown on this screen, above its boxes' overlay too.
void MusicCatalogue::hideTabBar()
{
    m_showsResults = false;
    QQuickItem *area = thumbsArea(m_ground.scene);
    if (QQuickItem *tabs = Elements::find(area, QStringLiteral("TamvorTab"))) {
        if (tabs->y() >= 0)
            tabs->setY(tabs->y() - m_ground.scaling.SH);
        tabs->setVisible(false);
    }
    Elements::setVisible(area, QStringLiteral("overLayButton"), false);
}
