#include "DetailsPage.h"

#include "Catalogue.h"
#include "PictureFetch.h"
#include "PurchaseCalls.h"
#include "TilePicture.h"
#include "TileBox.h"
#include "api/ServiceClient.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/TapButton.h"
#include "downloads/Downloads.h"
#include "purchase/Prices.h"
#include "widgets/ScrollUI.h"

#include "player/WatchPositions.h"
#include <QImage>
#include <algorithm>

namespace {
constexpr qreal relatedStep = 163;
// Where the first offer stands, and the room between two.
constexpr qreal offersLeft = 250;
constexpr qreal offerGap = 7;
constexpr qreal relatedWrap = 489;
constexpr qreal relatedRow = 270;

bool isPurchaseSection(const QString &module)
{
    return module == QLatin1String("movies") || module == QLatin1String("datetime");
}

// An offer is either the text "0" or an element holding its MovieProduct. A
// missing offer is no offer either.
bool isOffered(const ServiceAnswer &answer, const char *product)
{
    const QString path = QStringLiteral("movie/") + QString::fromLatin1(product);
    return answer.has(path) && answer.text(path).trimmed() != QLatin1String("0")
        && !answer.node(path + QStringLiteral("/MovieProduct")).isNull();
}

bool isTrailerOnly(const ServiceAnswer &answer)
{
    return answer.text(QStringLiteral("movie/MovieType/type_name")) == QLatin1String("Kelvat");
}
}

// The home list and its banners mix movies and trailers: there the product
// decides, and a movie with offers gets them (a page with no way to rent or
// buy a movie would be a dead end). The movie and date-and-time sections
// always sell; every other section downloads the trailer.
bool DetailsPage::sellsProduct(const QString &module, const ServiceAnswer &answer)
{
    if (isPurchaseSection(module))
        return true;
    // Any other named section is settled here, whatever offers the answer holds; the loop below is
    // for the home list, whose module is empty.
    if (!module.isEmpty() || isTrailerOnly(answer))
        return false;
    for (const char *product : {"BuyProduct", "RentProduct", "StreamProduct"})
        if (isOffered(answer, product))
            return true;
    return false;
}

DetailsPage::DetailsPage(QQuickItem *parent)
    : QQuickItem(parent)
{
}

TapButton *DetailsPage::button(const char *name) const
{
    return Elements::find<TapButton>(const_cast<DetailsPage *>(this), QString::fromLatin1(name));
}

ScrollUI *DetailsPage::related() const
{
    return Elements::find<ScrollUI>(const_cast<DetailsPage *>(this), QStringLiteral("ScrollUI"));
}

void DetailsPage::bind(const char *name, void (DetailsPage::*handler)())
{
    if (TapButton *control = button(name))
        connect(control, &TapButton::tapped, this, handler);
}

void DetailsPage::setGround(const Ground &ground, Catalogue &catalogue, Downloads *downloads)
{
    if (m_ground)
        return;
    m_ground = &ground;
    m_catalogue = &catalogue;
    m_downloads = downloads;
    Elements::setVisible(this, QStringLiteral("downloadTrailer"), false);
    bind("trailer", &DetailsPage::PlayMovie);
    bind("share", &DetailsPage::shareMovie);
    bind("free", &DetailsPage::DownloadMovie);
    bind("inMyBox", &DetailsPage::openMyBox);
    PurchaseCalls *calls = &catalogue.purchases();
    if (TapButton *control = button("watchNow"))
        connect(control, &TapButton::tapped, this, [this, calls] { calls->PreStreamMovie(movie_product_id_stream); });
    if (TapButton *control = button("buy"))
        connect(control, &TapButton::tapped, this, [this, calls] { calls->PreBuyMovie(movie_product_id_buy); });
    if (TapButton *control = button("rent"))
        connect(control, &TapButton::tapped, this, [this, calls] { calls->PreRentMovie(movie_product_id_rent); });
}

void DetailsPage::fill(const ServiceAnswer &answer)
{
    scrollToTop();
    id = answer.text(QStringLiteral("movie/Movie/movie_id")).toInt();
    trailer_filename = answer.text(QStringLiteral("movie/Trailer/filename"));
    fillTexts(answer);
    m_sells = sellsProduct(m_ground->screen.module(), answer);
    m_trailerOnly = isTrailerOnly(answer);
    fillOffer(answer, "BuyProduct", "buy", movie_product_id_buy);
    fillOffer(answer, "RentProduct", "rent", movie_product_id_rent);
    fillOffer(answer, "StreamProduct", "watchNow", movie_product_id_stream);
    // After the prices: each offer is as wide as its price.
    resetMovieButtons();
    m_filled = true;
    showBoxState();
    showWatched();
    Elements::setVisible(this, QStringLiteral("Multipart"), false);
    Elements::setText(m_ground->scene.element(QStringLiteral("MovieStatus")), QStringLiteral("Title"),
                      answer.text(QStringLiteral("movie/Movie/movie_title")));
    fillRelated(answer);
    loadArtwork(answer.text(QStringLiteral("movie/Movie/movie_artwork")));
}

// The offers and their prices are the product's, the same for every
// account; only whose box holds the movie changes with the login.
void DetailsPage::showBoxState()
{
    m_inMyBox = m_sells && m_downloads && m_downloads->isMovieInBox(QString::number(id));
    for (const char *name : {"buy", "rent", "watchNow"})
        Elements::setVisible(this, QString::fromLatin1(name), !m_trailerOnly && !m_inMyBox);
    Elements::setVisible(this, QStringLiteral("inMyBox"), m_inMyBox && !m_trailerOnly);
}

void DetailsPage::refreshBoxState()
{
    if (m_filled) {
        showBoxState();
        showWatched();
    }
}

void DetailsPage::setWatchPositions(WatchPositions *positions)
{
    if (m_positions || !positions)
        return;
    m_positions = positions;
    connect(positions, &WatchPositions::changed, this, [this] {
        if (m_filled)
            showWatched();
    });
}

// The furthest any of the page's titles got: the movie's downloads in the
// box, else its trailer.
void DetailsPage::showWatched()
{
    double fraction = 0;
    if (m_positions && m_downloads) {
        QStringList keys = m_downloads->watchKeysOfMovie(QString::number(id));
        if (keys.isEmpty() && !trailer_filename.isEmpty())
            keys.append(WatchPositions::keyFor(trailer_filename));
        for (const QString &key : std::as_const(keys))
            fraction = std::max(fraction, m_positions->watchedFraction(key));
    }
    if (QQuickItem *bar = Elements::find(this, QStringLiteral("watched")))
        bar->setProperty("fraction", fraction);
}

void DetailsPage::fillTexts(const ServiceAnswer &answer)
{
    const std::pair<const char *, const char *> texts[] = {
        {"Title", "movie/Movie/movie_title"}, {"Cast", "movie/Movie/movie_cast"},
        {"Synopsis", "movie/Movie/movie_synopsis"}, {"Meta", "movie/Movie/movie_meta"},
        {"duration", "movie/Movie/movie_duration"}, {"category", "movie/MovieCategory/category_name"},
    };
    for (const auto &[element, path] : texts)
        Elements::setText(this, QString::fromLatin1(element), answer.text(QString::fromLatin1(path)));
    Elements::setLook(this, QStringLiteral("Rating"), answer.text(QStringLiteral("movie/Movie/movie_rating")));
}

// An offer not made reads as "N/A" and its control ignores taps. The product
// id of an offer not made keeps its earlier value.
void DetailsPage::fillOffer(const ServiceAnswer &answer, const char *product, const char *control, int &productId)
{
    // May be null when the offer is missing; price and id are read from it just when isOffered has
    // found a MovieProduct.
    const XmlNode offer = answer.node(QStringLiteral("movie/") + QString::fromLatin1(product) + QStringLiteral("/MovieProduct"));
    const bool offered = isOffered(answer, product);
    QQuickItem *face = Elements::find(this, QString::fromLatin1(control));
    Elements::setText(face, QStringLiteral("Price"), offered ? Prices::shown(offer.text(QStringLiteral("price"))) : QStringLiteral("N/A"));
    if (face)
        face->setEnabled(offered);
    if (offered)
        productId = offer.text(QStringLiteral("id")).toInt();
}

void DetailsPage::resetMovieButtons()
{
    const bool purchases = m_sells;
    // Side by side from the first one's place, each as wide as its price
    // needs with room around it.
    qreal x = offersLeft;
    for (const char *name : {"watchNow", "rent", "buy"}) {
        if (QQuickItem *control = Elements::find(this, QString::fromLatin1(name))) {
            control->setX(purchases ? x : -1000);
            x += control->width() + offerGap;
        }
    }
    TapButton *download = button("downloadTrailer");
    if (!download)
        return;
    download->setVisible(!purchases);
    disconnect(m_trailerDownload);
    if (!purchases)
        m_trailerDownload = connect(download, &TapButton::tapped, this, &DetailsPage::onTrailerDownload);
}

void DetailsPage::onTrailerDownload()
{
    m_catalogue->purchases().ProcessTrailerDownload(id, trailer_filename);
}

void DetailsPage::fillRelated(const ServiceAnswer &answer)
{
    ScrollUI *list = related();
    QQuickItem *grid = list ? list->container() : nullptr;
    if (!grid)
        return;
    Catalogue &catalogue = *m_catalogue;
    catalogue.emptyGrid(grid);
    const QList<XmlNode> movies = answer.childrenNamed(QStringLiteral("movies"), QStringLiteral("Movie"));
    const QString image = m_ground->session.addresses().IMAGE;
    catalogue.fillGrid(grid, movies.mid(0, maxRelated), {relatedStep, relatedWrap, relatedRow},
                       [&catalogue, grid, image](const XmlNode &movie) {
        TileBox *tile = catalogue.movieTile(grid, movie);
        if (tile) {
            tile->url = image;
            tile->w = QStringLiteral("200");
        }
        return tile;
    });
    // The page sits below the screen's header, so the list's own y is not
    // where it stands on the display.
    list->setScrollHeight(m_ground->scaling.heightBelow(list));
    list->render();
    layOut();
}

void DetailsPage::loadArtwork(const QString &artwork)
{
    QQuickItem *thumb = Elements::find(this, QStringLiteral("thumb"));
    if (!thumb)
        return;
    for (QQuickItem *old : thumb->childItems()) {
        if (qobject_cast<TilePicture *>(old)) {
            old->setParentItem(nullptr);
            old->deleteLater();
        }
    }
    const int request = ++m_artworkRequest;
    if (artwork.isEmpty())
        return;
    PictureFetch *fetch = PictureFetch::get(&m_ground->pictureNetwork,
                                            PictureFetch::address(m_ground->session.addresses().IMAGE, artwork, QStringLiteral("&w=200&h=300")), {});
    connect(fetch, &PictureFetch::finished, this, [this, request, thumb = QPointer<QQuickItem>(thumb)](const QImage &picture) {
        if (!thumb || request != m_artworkRequest || picture.isNull())
            return;
        auto *shown = new TilePicture(thumb);
        shown->setSize(thumb->size());
        shown->setImage(picture);
    });
}

void DetailsPage::PlayMovie()
{
    m_ground->service.send(Endpoint::KelvatWatch, {QString::number(id)}, m_ground->session.commonVariables(), this,
                           [this](const ServiceAnswer &answer) { onPlayMovie(answer); },
                           [this] { m_ground->reactions.onReadFailure(QStringLiteral("the trailer")); });
    m_ground->overlays.GetBusy(QStringLiteral("Loading video"));
}

void DetailsPage::onPlayMovie(const ServiceAnswer &answer)
{
    m_ground->overlays.DoneBusy();
    if (!answer.isSuccess()) {
        m_ground->reactions.showRefusal(answer);
        return;
    }
    update_view();
    m_catalogue->playVideo(answer.text(QStringLiteral("movie/Movie/trailer_url")), QString());
}

// Fire and forget: neither the answer nor a failure changes anything.
void DetailsPage::update_view()
{
    m_ground->service.send(Endpoint::MovieViewed, {QString::number(id)}, m_ground->session.commonVariables(), this,
                           [](const ServiceAnswer &) {}, [] {});
}

void DetailsPage::shareMovie()
{
    m_ground->overlays.ShowShareAlert();
}

// The box holds the user's copy; buying it again would only be refused.
void DetailsPage::openMyBox()
{
    m_ground->navigator.DoNavigateTo(QStringLiteral("mybox"));
}

void DetailsPage::DownloadMovie()
{
    m_catalogue->purchases().DoDownloadMovie(QStringLiteral("mp4"));
}

QQuickItem *DetailsPage::pageScroller() const
{
    // Climbs the visual parents, since the scroller is an ancestor of the page. Null means the
    // page stands in no such window, and layOut then treats it as fitting.
    for (QQuickItem *item = parentItem(); item; item = item->parentItem())
        if (item->objectName() == QLatin1String("DetailsScroller"))
            return item;
    return nullptr;
}

void DetailsPage::scrollToTop()
{
    if (QQuickItem *scroller = pageScroller())
        scroller->setProperty("contentY", 0);
}

// Where the page fits, the related titles scroll in their own window down to
// the display's bottom. In a shorter window (a phone held sideways) the page
// scrolls as a whole, with the related titles at their full height inside it.
void DetailsPage::layOut()
{
    const Scaling &scaling = m_ground->scaling;
    QQuickItem *scroller = pageScroller();
    const bool fits = !scroller || scaling.heightBelow(scroller) >= height();
    if (fits)
        scrollToTop();
    ScrollUI *list = related();
    qreal bottom = height();
    if (list && list->isRendered()) {
        list->setAllowScroll(fits);
        if (fits) {
            list->reDraw(scaling.heightBelow(list));
        } else {
            list->scrollToTop();
            const qreal listHeight = std::max(list->height(), list->container()->height());
            list->reDraw(listHeight);
            bottom = std::max(bottom, list->y() + listHeight);
        }
    }
    if (scroller) {
        scroller->setProperty("contentHeight", bottom);
        QMetaObject::invokeMethod(scroller, "returnToBounds");
    }
}
