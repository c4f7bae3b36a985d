#include "Catalogue.h"

#include "DetailsPage.h"
#include "MusicCatalogue.h"
#include "Ombrel.h"
#include "PurchaseCalls.h"
#include "SearchBox.h"
#include "TileBox.h"
#include "api/ServiceClient.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/TapButton.h"
#include "core/Texts.h"
#include "widgets/ScrollUI.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Unchanged leaves m_root.showSearchBox as it was; the fallback row uses it for keys that have no
// row of their own.
enum class SearchBoxRule { Shown, Hidden, Unchanged };

// The grid of one tile kind. Its columns are as many as whole tiles fit
// across the grid: four movies or three clips on the portrait phone.
struct GridRule
{
    const char *layout;
    qreal step;
    qreal rowHeight;
    qreal tileWidth;
    const char *pictureWidth;
    const char *pictureHeight;
    // Used only to place the page buttons. For clips it is lower than rowHeight: 4 rows count as
    // 680 here, against 740 at 185 each.
    qreal countedRowHeight;
};
const GridRule movieGrid{"MovieTile.qml", 163, 270, 155, "160", "240", 270};
const GridRule clipGrid{"ClipTile.qml", 218, 185, 210, "210", "140", 170};

constexpr qreal gridX = Catalogue::gridX;
// The search box's right edge stands this far in from the content's.
constexpr qreal searchBoxRightMargin = 30;
// NEXT's left edge and PREV's right edge, in from the grid's reach.
constexpr qreal nextFromRight = 85;
constexpr qreal prevFromRight = 105;

GridWalk walkAcross(const GridRule &rule, qreal width)
{
    const int columns = std::max(1, int(std::floor((width - rule.tileWidth) / rule.step)) + 1);
    // A wrap half a step past the last column's place.
    return GridWalk{rule.step, (columns - 0.5) * rule.step, rule.rowHeight};
}

QQuickItem *contentArea(const Scene &scene, Screen screen)
{
    return Elements::find(scene.element(Screens::label(screen)), QStringLiteral("Container"));
}

}

struct Catalogue::SectionRow
{
    const char *key;
    const char *listPath;      // the page request, before the page number
    const char *searchList;    // the search request's list; none: the page request is sent
    const char *serviceName;   // the section's caption in the service's answers
    SearchBoxRule searchBox;
    const char *shownName = "this list"; // as the section strip names it
};

// Finds the request rule of a section by a linear search. The returned reference stays valid for
// the program's life, since the rows are static.
const Catalogue::SectionRow &Catalogue::sectionRow(const QString &key)
{
    static const SectionRow rows[] = {
        {"movies", "zarnel/index/", "zarnel", "Zarnel", SearchBoxRule::Shown, "Movies"},
        {"trailers", "kelvat/index/", "kelvat", "Kelvat", SearchBoxRule::Shown, "Trailers"},
        {"ombrel", "ombrel/index/", nullptr, "Ombrel", SearchBoxRule::Hidden, "Clips"},
        {"datetime", "datetime/index/", nullptr, "Date & Time", SearchBoxRule::Hidden, "Date & Time"},
        {"live", "home/index/", nullptr, "Pazmur", SearchBoxRule::Hidden, "Live"},
        {"mybox", "home/index/", nullptr, "Downloads", SearchBoxRule::Hidden, "My Box"},
    };
    // Kept outside rows, so the loop never compares its null key. An empty key, which is the home
    // list's module, ends here and so pages through home/index/.
    static const SectionRow other{nullptr, "home/index/", nullptr, nullptr, SearchBoxRule::Unchanged};
    for (const SectionRow &row : rows)
        if (key == QLatin1String(row.key))
            return row;
    return other;
}

Catalogue::Catalogue(const Ground &ground, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_purchases(new PurchaseCalls(ground, MOVIE_INFO, parent))
    , m_music(new MusicCatalogue(ground, *this, parent))
{
}

void Catalogue::handSiblings(Downloads &downloads)
{
    m_downloads = &downloads;
    m_music->handDownloads(downloads);
}

Catalogue::~Catalogue()
{
    // The cached components are created without a parent in createItem, so they are deleted here.
    qDeleteAll(m_layouts);
}

// --- sections and search ----------------------------------------------------

void Catalogue::LoadSection(const QString &key)
{
    if (key == QLatin1String("music")) {
        getTamvorFromAPI();
        m_ground.screen.setShowSearchBox(true);
        return;
    }
    requestList(key, currentListState());
}

ListState Catalogue::currentListState() const
{
    return {m_ground.screen.module(), m_ground.screen.page(), m_ground.screen.searchNow(), m_ground.screen.pageSearched()};
}

void Catalogue::requestList(const QString &key, const ListState &after)
{
    const SectionRow &row = sectionRow(key);
    const QString label = row.serviceName ? QString::fromUtf8(row.shownName) : key;
    FormBody form;
    form.add(QStringLiteral("token"), m_ground.session.token())
        .add(QStringLiteral("section"), key)
        .add(QStringLiteral("version"), m_ground.session.version())
        .add(QStringLiteral("platform"), m_ground.session.platformName());

    const bool search = after.searchNow && row.searchList;
    const Endpoint endpoint = search ? Endpoint::SectionSearch : Endpoint::SectionPage;
    const QStringList values = search ? QStringList{QString::fromLatin1(row.searchList), searchkeyword}
                                      : QStringList{QString::fromLatin1(row.listPath), QString::number(after.page)};
    if (row.searchBox != SearchBoxRule::Unchanged)
        m_ground.screen.setShowSearchBox(row.searchBox == SearchBoxRule::Shown);

    const bool sentWithToken = m_ground.session.isLoggedIn();
    m_ground.service.send(endpoint, values, form, this,
                          [this, sentWithToken, after](const ServiceAnswer &answer) { onLoadSection(answer, sentWithToken, after); },
                          [this, what = search ? QStringLiteral("the search results") : QString::fromUtf8(row.shownName)] {
                              m_ground.reactions.onReadFailure(what);
                          });
    m_ground.overlays.GetBusy((after.searchNow ? QStringLiteral("Searching ") : QStringLiteral("Loading ")) + label);
}

void Catalogue::onLoadSection(const ServiceAnswer &answer, bool sentWithToken, const ListState &after)
{
    m_ground.overlays.DoneBusy();
    if (answer.isSuccess()) {
        m_ground.screen.setModule(after.module);
        m_ground.screen.setPage(after.page);
        m_ground.screen.setSearchNow(after.searchNow);
        m_ground.screen.setPageSearched(after.pageSearched);
        DisplayContent(answer);
    } else if (!m_ground.reactions.logOutOnInvalidToken(answer, sentWithToken)) {
        m_ground.reactions.showRefusal(answer);
    }
}

// The service captions its lists with the sections' brand names (Zarnel,
// Kelvat, ...); the user meets them under the names the section strip gives.
QString Catalogue::shownTitle(const QString &caption)
{
    for (const QString &key : {QStringLiteral("movies"), QStringLiteral("trailers"), QStringLiteral("ombrel"),
                               QStringLiteral("datetime"), QStringLiteral("live")}) {
        const SectionRow &row = sectionRow(key);
        if (caption.trimmed().compare(QString::fromUtf8(row.serviceName), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(row.shownName);
    }
    if (caption.trimmed().compare(QLatin1String("Tamvor"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Music");
    return caption;
}

// The service's count ("5 result(s) found for ...") in the app's one wording;
// without a number in it, the results in the answer are counted.
QString Catalogue::searchCaption(const ServiceAnswer &answer) const
{
    static const QRegularExpression leadingCount(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = leadingCount.match(answer.text(QStringLiteral("total")));
    const qint64 found = match.hasMatch() ? match.captured(1).toLongLong()
                                          : answer.childrenNamed(QString(), QStringLiteral("movies")).size();
    return Texts::resultCount(found, searchkeyword);
}

void Catalogue::DisplayHome(const ServiceAnswer &answer)
{
    m_ground.screen.setModule(QString());
    m_ground.screen.setPage(1);
    m_ground.screen.setSearchNow(false);
    DisplayContent(answer);
}

void Catalogue::startSearch()
{
    if (returnedPage == QLatin1String("music")) {
        m_ground.screen.setSearchNow(true);
        getTamvorFromAPI();
        return;
    }
    ListState after = currentListState();
    after.searchNow = true;
    requestList(returnedPage, after);
}

void Catalogue::getTamvorFromAPI()
{
    m_music->getTamvorFromAPI();
}

void Catalogue::NextBtnClicked()
{
    pageTo(m_ground.screen.page() + 1);
}

void Catalogue::PrevBtnClicked()
{
    pageTo(m_ground.screen.page() - 1);
}

void Catalogue::pageTo(int page)
{
    // The music catalogue pages its own cached lists.
    if (m_ground.screen.module() == QLatin1String("music")) {
        m_ground.screen.setPage(page);
        LoadSection(m_ground.screen.module());
        return;
    }
    ListState after = currentListState();
    after.page = page;
    requestList(m_ground.screen.module(), after);
}

// --- the content grid ---------------------------------------------------------

void Catalogue::DisplayContent(const ServiceAnswer &answer)
{
    m_content = answer;
    m_productTrail.clear();
    const bool onThumbs = m_ground.session.isDesktop() || !answer.has(QStringLiteral("banners"));
    const Screen screen = onThumbs ? Screen::Thumbs : Screen::View;
    m_ground.navigator.gotoScreen(screen);
    if (onThumbs)
        showOnThumbs(answer);
    else
        showOnView(answer);
    takeAdverts(answer);
    m_ground.navigator.onListShown();

    ScrollUI *list = grid(screen);
    QQuickItem *tiles = list ? list->container() : nullptr;
    if (tiles) {
        emptyGrid(tiles);
        const bool clips = answer.caption() == QLatin1String("Ombrel");
        const int count = layOutTiles(answer, tiles, clips);
        addPageButtons(answer, tiles, count, clips);
        WindowedGrid::of(tiles)->fitContent();
        renderGrid(list);
    }
    emit listShown();
}

void Catalogue::showOnThumbs(const ServiceAnswer &answer)
{
    QQuickItem *area = contentArea(m_ground.scene, Screen::Thumbs);
    music().hideTabBar();
    if (ScrollUI *list = grid(Screen::Thumbs))
        placeSectionGrid(list);
    Elements::setVisible(m_ground.scene.rootItem(), QStringLiteral("ForgotbackButton"), false);
    Elements::setText(Elements::find(area, QStringLiteral("Header")), QStringLiteral("Title"), shownTitle(answer.caption()));

    wireSearchBox();
    if (SearchBox *box = searchBox()) {
        box->setVisible(m_ground.screen.showSearchBox());
        box->currentPage = m_ground.screen.pageSearched();
        placeSearchBox(box, m_ground.scaling.contentBand().width, m_ground.session.isDesktop());
    }
    const QString caption = m_ground.screen.searchNow() ? searchCaption(answer)
                                             : answer.text(QStringLiteral("moviesPaging/paging"));
    Elements::setText(Elements::find(area, QStringLiteral("Header")), QStringLiteral("Caption"), caption);
    // A search that finds nothing says so in the grid's place, whatever the
    // service's count text reads.
    showNothingFound(m_ground.screen.searchNow() && answer.childrenNamed(QString(), QStringLiteral("movies")).isEmpty());
}

// On the phone the box stands where it was drawn, four tenths across; on a
// desktop window at the content's right. Never past the content's right edge.
void Catalogue::placeSearchBox(QQuickItem *box, qreal contentWidth, bool desktop)
{
    // Beside the grid (a phone held sideways) it stands in the header's
    // column, under the title.
    if (box->parentItem() && box->parentItem()->property("beside").toBool()) {
        box->setX(0);
        return;
    }
    const qreal right = contentWidth - searchBoxRightMargin - box->width();
    box->setX(std::max(0.0, desktop ? right : std::min(0.4 * 768, right)));
}

// The layout says where a section's grid stands: under the header, or beside
// it on a window too short for both (a phone held sideways).
void Catalogue::placeSectionGrid(ScrollUI *list)
{
    const QVariant place = list->parentItem() ? list->parentItem()->property("gridPlace") : QVariant();
    list->setPosition(place.isValid() ? place.toPointF() : QPointF(gridX, 84));
}

void Catalogue::placeOnScreen()
{
    const Screen current = m_ground.navigator.current();
    Scaling &scaling = m_ground.scaling;
    if (current == Screen::Info && MOVIE_INFO) {
        if (DetailsPage *page = details())
            page->layOut();
        if (QQuickItem *status = m_ground.scene.element(QStringLiteral("MovieStatus"))) {
            status->setWidth(scaling.SW);
            status->setY(scaling.SH);
        }
    }
    if (current == Screen::Thumbs) {
        if (SearchBox *box = searchBox())
            placeSearchBox(box, scaling.contentBand().width, m_ground.session.isDesktop());
        music().placeOnScreen();
    }
    if ((current == Screen::View || current == Screen::Thumbs) && hasTiles(current)) {
        ScrollUI *list = grid(current);
        if (current == Screen::Thumbs && holdsListGrid(list->container()))
            placeSectionGrid(list);
        reflowGrid(list->container());
        list->reDraw(scaling.heightBelow(list));
    }
}

// Only a list's own grid: music search results on the same grid keep their
// own walk and place.
bool Catalogue::holdsListGrid(QQuickItem *tiles) const
{
    const WindowedGrid *grid = WindowedGrid::find(tiles);
    if (!grid || !grid->slotCount())
        return false;
    const GridRule &rule = m_pageButtons.clips ? clipGrid : movieGrid;
    return grid->walk().step == rule.step && grid->walk().rowHeight == rule.rowHeight;
}

// A window that changes its width (a phone turned, a desktop window
// resized) gets the columns its new width holds.
void Catalogue::reflowGrid(QQuickItem *tiles)
{
    WindowedGrid *grid = WindowedGrid::find(tiles);
    if (!holdsListGrid(tiles))
        return;
    const GridRule &rule = m_pageButtons.clips ? clipGrid : movieGrid;
    const GridWalk walk = walkAcross(rule, gridWidthOf(tiles));
    if (!grid->reflow(walk))
        return;
    placePageButtons(tiles);
    grid->fitContent();
}

void Catalogue::showNothingFound(bool nothingFound)
{
    Elements::setText(contentArea(m_ground.scene, Screen::Thumbs), QStringLiteral("nothingFound"),
                      nothingFound ? QStringLiteral("Nothing found for \u201c%1\u201d. Try another word.").arg(searchkeyword) : QString());
}

void Catalogue::showOnView(const ServiceAnswer &answer)
{
    QQuickItem *area = contentArea(m_ground.scene, Screen::View);
    Elements::setText(Elements::find(area, QStringLiteral("TitleBar")), QStringLiteral("Title"), shownTitle(answer.caption()));
    Elements::setText(area, QStringLiteral("Caption"), answer.text(QStringLiteral("moviesPaging/paging")));
    slides.clear();
    for (const XmlNode &banner : answer.childrenNamed(QString(), QStringLiteral("banners"))) {
        BannerSlide slide;
        slide.id = banner.text(QStringLiteral("Movie/movie_id"));
        slide.type = slide.id;
        slide.artwork = banner.text(QStringLiteral("Movie/movie_banner"));
        slide.isAdvert = banner.text(QStringLiteral("Movie/is_advert")) == QLatin1String("1");
        if (slide.isAdvert) {
            slide.click_url = banner.text(QStringLiteral("Movie/click_url"));
            slide.advert_banner_url = banner.text(QStringLiteral("Movie/movie_banner_url"));
        }
        slides.append(slide);
    }
    emit slidesChanged();
}

void Catalogue::takeAdverts(const ServiceAnswer &answer)
{
    const XmlNode adverts = answer.node(QStringLiteral("adverts"));
    // No adverts element, or one holding just "0" and no children, means this list brings no
    // adverts. The earlier ADVERT_INFO then stays and no signal is sent.
    if (adverts.isNull() || (adverts.children().isEmpty() && adverts.text().trimmed() == QLatin1String("0")))
        return;
    ADVERT_INFO = answer;
    emit advertsChanged();
}

int Catalogue::layOutTiles(const ServiceAnswer &answer, QQuickItem *tiles, bool clips)
{
    const GridRule &rule = clips ? clipGrid : movieGrid;
    const GridWalk walk = walkAcross(rule, gridWidthOf(tiles));
    const QString image = clips ? m_ground.session.addresses().IMAGE_OMBREL : m_ground.session.addresses().IMAGE;
    // One "movies" element per tile, each holding a Movie or an Ombrel. The
    // tiles are made as they come near the window, long after this returns.
    const auto entries = answer.childrenNamed(QString(), QStringLiteral("movies"));
    const QString w = QString::fromLatin1(rule.pictureWidth), h = QString::fromLatin1(rule.pictureHeight);
    return fillGrid(tiles, entries, walk, [this, tiles, clips, image, w, h](const XmlNode &entry) {
        TileBox *tile = clips ? clipTile(tiles, entry.node(QStringLiteral("Ombrel")))
                              : movieTile(tiles, entry.node(QStringLiteral("Movie")));
        if (tile) {
            tile->url = image;
            tile->w = w;
            tile->h = h;
        }
        return tile;
    });
}

TileBox *Catalogue::movieTile(QQuickItem *grid, const XmlNode &movie)
{
    auto *tile = createTile<TileBox>(movieTileLayout, grid);
    if (tile) {
        // toInt gives 0 when the id is missing or not a number.
        tile->id = movie.text(QStringLiteral("movie_id")).toInt();
        tile->title = movie.text(QStringLiteral("movie_title"));
        tile->artwork = movie.text(QStringLiteral("movie_artwork"));
    }
    return tile;
}

TileBox *Catalogue::clipTile(QQuickItem *grid, const XmlNode &clip)
{
    // Created as an Ombrel because only that type takes the video address; it is returned as its
    // base so layOutTiles can treat both kinds alike.
    auto *tile = createTile<Ombrel>(clipTileLayout, grid);
    if (tile) {
        tile->id = clip.text(QStringLiteral("ombrel_id")).toInt();
        tile->title = clip.text(QStringLiteral("ombrel_title"));
        tile->artwork = clip.text(QStringLiteral("ombrel_filename"));
        tile->video = clip.text(QStringLiteral("video_url"));
    }
    return tile;
}

// Without a windowed grid no slots are made and the count is 0.
int Catalogue::fillGrid(QQuickItem *grid, const QList<XmlNode> &items, const GridWalk &walk,
                        WindowedGrid::TileMaker makeTile)
{
    WindowedGrid *windowed = WindowedGrid::of(grid);
    return windowed ? windowed->fill(items, walk, std::move(makeTile)) : 0;
}

qreal Catalogue::gridWidth() const
{
    return m_ground.scaling.contentBand().width - gridX;
}

const ScrollUI *Catalogue::listOf(const QQuickItem *tiles)
{
    const QQuickItem *up = tiles ? tiles->parentItem() : nullptr;
    while (up && !qobject_cast<const ScrollUI *>(up))
        up = up->parentItem();
    return qobject_cast<const ScrollUI *>(up);
}

qreal Catalogue::gridWidthOf(const QQuickItem *tiles) const
{
    const ScrollUI *list = listOf(tiles);
    return list ? std::min(gridWidth(), gridWidth() - (list->x() - gridX)) : gridWidth();
}

void Catalogue::addPageButtons(const ServiceAnswer &answer, QQuickItem *tiles, int count, bool clips)
{
    m_pageButtons = {nullptr, nullptr, count, clips};
    if (answer.text(QStringLiteral("moviesPaging/display")) != QLatin1String("visible") || m_ground.screen.searchNow())
        return;
    QQuickItem *next = pageButton(tiles, QStringLiteral("NEXT"), &Catalogue::NextBtnClicked);
    QQuickItem *prev = pageButton(tiles, QStringLiteral("PREV"), &Catalogue::PrevBtnClicked);
    if (!next || !prev)
        return;
    m_pageButtons = {next, prev, count, clips};
    placePageButtons(tiles);
    bool ok = false;
    const int totalPages = answer.text(QStringLiteral("moviesPaging/total_pages")).trimmed().toInt(&ok);
    namePageButton(next, true, m_ground.screen.page() + 1, ok ? totalPages : 0);
    namePageButton(prev, false, m_ground.screen.page() - 1, ok ? totalPages : 0);
    prev->setVisible(m_ground.screen.page() != 1);
    // A total that is not a number never hides NEXT.
    next->setVisible(!(ok && m_ground.screen.page() >= totalPages));
}

void Catalogue::placePageButtonPair(QQuickItem *next, QQuickItem *prev, qreal reach)
{
    prev->setX(reach - prevFromRight - prev->width());
    next->setX(reach - nextFromRight);
}

// The pair stands at the right of the grid's columns, under the last row.
void Catalogue::placePageButtons(QQuickItem *tiles)
{
    QQuickItem *next = m_pageButtons.next, *prev = m_pageButtons.prev;
    if (!next || !prev)
        return;
    const GridRule &rule = m_pageButtons.clips ? clipGrid : movieGrid;
    const int columns = walkAcross(rule, gridWidthOf(tiles)).columns();
    // Counted rows are lower than the clips' real ones: past a few rows of
    // clips the buttons would stand over the last tiles, so they never go
    // above the grid's bottom.
    // A list window too short for a row, that room and the buttons, but tall
    // enough for them at the least gap (home on a phone held sideways), takes
    // them up under the last row, so that the row and the buttons can be seen
    // together.
    const qreal room = m_ground.session.isDesktop() ? 50 : 100;
    const ScrollUI *list = listOf(tiles);
    const qreal window = list ? m_ground.scaling.heightBelow(list) : 0;
    const qreal atLeastGap = rule.rowHeight + pageButtonGap + next->height() + WindowedGrid::endMargin;
    const bool closeUp = window >= atLeastGap && window < rule.rowHeight + room + next->height() + WindowedGrid::endMargin;
    const qreal countedY = std::ceil(double(m_pageButtons.count) / columns) * rule.countedRowHeight
                         + (closeUp ? 0 : room);
    const WindowedGrid *grid = WindowedGrid::find(tiles);
    const qreal rowY = std::max(countedY, grid ? grid->extent().height() + pageButtonGap : 0);
    placePageButtonPair(next, prev, std::min(gridWidthOf(tiles), columns * rule.step + gridX));
    next->setY(rowY);
    prev->setY(rowY);
}

void Catalogue::namePageButton(QQuickItem *button, bool next, int target, int total)
{
    const QString what = next ? QStringLiteral("Next page") : QStringLiteral("Previous page");
    const bool known = total > 0 && target >= 1 && target <= total;
    button->setProperty("accessiblePage", known ? what + QStringLiteral(", page %1 of %2").arg(target).arg(total) : what);
}

QQuickItem *Catalogue::pageButton(QQuickItem *tiles, const QString &title, void (Catalogue::*handler)())
{
    // A child of the grid's content, so the next emptyGrid removes the button along with the
    // tiles, and its connection ends with it.
    QQuickItem *button = createItem(pageButtonLayout, tiles);
    if (!button)
        return nullptr;
    button->setObjectName(title);
    button->setProperty("title", title);
    if (auto *tap = qobject_cast<TapButton *>(button))
        connect(tap, &TapButton::tapped, this, handler);
    return button;
}

void Catalogue::renderGrid(ScrollUI *list)
{
    // The grid sits inside the screen's content area, so its own y is not
    // where it stands on the display; and the same grid stands lower under
    // the music tabs than under a list's title, so its window is worked out
    // again each time.
    if (list->isRendered()) {
        list->scrollToTop();
        list->reDraw(m_ground.scaling.heightBelow(list));
        return;
    }
    list->setScrollHeight(m_ground.scaling.heightBelow(list));
    list->render();
}

void Catalogue::wireSearchBox()
{
    SearchBox *box = searchBox();
    // m_wiredSearchBox is a QPointer and turns null when its box is destroyed, so a new box gets
    // wired, while a repeated call for the same box cannot start each search twice.
    if (!box || box == m_wiredSearchBox)
        return;
    m_wiredSearchBox = box;
    connect(box, &SearchBox::searchRequested, this, [this](const QString &section, const QString &keyword) {
        // Both fields are stored before startSearch, which takes its section and keyword from them
        // and not from arguments.
        returnedPage = section;
        searchkeyword = keyword;
        startSearch();
    });
}

// --- views ----------------------------------------------------------------------

ScrollUI *Catalogue::grid(Screen screen) const
{
    return Elements::find<ScrollUI>(contentArea(m_ground.scene, screen), QStringLiteral("ScrollUI"));
}

SearchBox *Catalogue::searchBox() const
{
    return Elements::find<SearchBox>(contentArea(m_ground.scene, Screen::Thumbs), QStringLiteral("norviSearch"));
}

DetailsPage *Catalogue::details()
{
    const QList<DetailsPage *> pages = Elements::findAll<DetailsPage>(m_ground.scene.element(Screens::label(Screen::Info)));
    if (pages.isEmpty())
        return nullptr;
    pages.first()->setGround(m_ground, *this, m_downloads);
    pages.first()->setWatchPositions(m_positions);
    return pages.first();
}

bool Catalogue::hasTiles(Screen screen) const
{
    ScrollUI *list = grid(screen);
    QQuickItem *tiles = list ? list->container() : nullptr;
    return tiles && !tiles->childItems().isEmpty();
}

QQuickItem *Catalogue::createItem(const QString &layout, QQuickItem *parent)
{
    QQmlComponent *&component = m_layouts[layout];
    if (!component)
        component = new QQmlComponent(m_ground.scene.engine(), QUrl(QStringLiteral("qrc:/Norvi/") + layout));
    QObject *object = component->create();
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(lcCatalogue) << "layout" << layout << "failed:" << component->errorString();
        delete object;
        return nullptr;
    }
    item->setParent(parent);
    item->setParentItem(parent);
    return item;
}

void Catalogue::emptyGrid(QQuickItem *tiles)
{
    // Clearing the windowed grid comes first. The loop then drops what is left, such as the page
    // buttons, which fillGrid did not make; childItems() returns a list of its own, so removing
    // items does not disturb it.
    if (WindowedGrid *windowed = WindowedGrid::find(tiles))
        windowed->clear();
    for (QQuickItem *item : tiles->childItems())
        WindowedGrid::dropItem(item);
}

// --- the details page -------------------------------------------------------------

void Catalogue::LoadProduct(const QString &id)
{
    FormBody form;
    form.add(QStringLiteral("token"), m_ground.session.token())
        // Named but never given a value: the user's store name is not the
        // service's store parameter.
        .add(QStringLiteral("store"), QString())
        .add(QStringLiteral("version"), m_ground.session.version())
        .add(QStringLiteral("platform"), m_ground.session.platformName());
    m_ground.service.send(Endpoint::ZarnelView, {id}, form, this,
                          [this](const ServiceAnswer &answer) { onLoadProduct(answer); },
                          [this] { m_ground.reactions.onReadFailure(QStringLiteral("this movie")); });
    m_ground.overlays.GetBusy(QStringLiteral("Please wait"));
}

void Catalogue::onLoadProduct(const ServiceAnswer &answer)
{
    m_ground.overlays.DoneBusy();
    m_ground.screen.setRefreshAfterLogin(false);
    if (!answer.isSuccess())
        return;
    // A product opened from a details page ("More like this") is one step
    // further: the back button returns to the page it was opened from.
    if (m_ground.navigator.current() == Screen::Info && MOVIE_INFO) {
        if (m_productTrail.size() == maxProductTrail)
            m_productTrail.removeFirst();
        m_productTrail.append(*MOVIE_INFO);
    }
    showProduct(answer);
}

bool Catalogue::backToPreviousProduct()
{
    if (m_productTrail.isEmpty())
        return false;
    // Goes to showProduct directly, not through onLoadProduct, so no request is sent and the page
    // being left is not added to the trail.
    showProduct(m_productTrail.takeLast());
    return true;
}

void Catalogue::showProduct(const ServiceAnswer &answer)
{
    MOVIE_INFO = answer;
    m_ground.navigator.gotoScreen(Screen::Info);
    // The title bar names what the page is: a Date & Time film stays in its
    // section; elsewhere a page that sells belongs to Movies, one that only
    // has a trailer to Trailers.
    const bool sells = DetailsPage::sellsProduct(m_ground.screen.module(), answer);
    const bool datetime = m_ground.screen.module() == QLatin1String("datetime");
    m_ground.navigator.setNavigatorLook(datetime ? Screens::lookOfList(m_ground.screen.module()) : sells ? 2 : 8);
    shareProduct(answer, sells);
    if (DetailsPage *page = details())
        page->fill(answer);
    emit productShown();
}

void Catalogue::shareProduct(const ServiceAnswer &answer, bool sells)
{
    const QString title = answer.text(QStringLiteral("movie/Movie/movie_title"));
    // A movie that the home list sells is shared as the movie store's.
    const bool movies = m_ground.screen.module() == QLatin1String("movies") || (m_ground.screen.module().isEmpty() && sells);
    const QString store = movies ? QStringLiteral("zarnel") : QStringLiteral("kelvat");
    ShareParameters share;
    share.messageCaption = QStringLiteral("Check out ") + title + QStringLiteral(" on ") + store;
    share.messageURL = m_ground.config.publicWebBase() + store + QStringLiteral("/view/")
                       + answer.text(QStringLiteral("movie/Movie/movie_id")) + QStringLiteral("/Movie");
    share.messageDescription = answer.text(QStringLiteral("movie/Movie/movie_synopsis"));
    share.messageImage = m_ground.session.addresses().IMAGE + answer.text(QStringLiteral("movie/Movie/movie_artwork"));
    m_ground.screen.setShare(share);
    m_ground.session.trackView((movies ? QStringLiteral("Movie Details : ") : QStringLiteral("Trailer Details : ")) + title);
}

void Catalogue::playVideo(const QString &address, const QString &productId)
{
    try {
        emit videoRequested(address, productId);
    } catch (const std::exception &error) {
        qCWarning(lcCatalogue) << "the player did not start:" << error.what();
    }
}

// Only a page that was shown has a box state; an Info screen not built yet
// is left unbuilt.
void Catalogue::refreshBoxState()
{
    const QList<DetailsPage *> pages = Elements::findAll<DetailsPage>(m_ground.scene.peek(Screens::label(Screen::Info)));
    if (!pages.isEmpty())
        pages.first()->refreshBoxState();
}
