#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Catalogue;
class Downloads;
class ScrollUI;
class ServiceAnswer;
class TapButton;
class WatchPositions;
struct Ground;

// The details page of one movie or trailer: artwork, texts, rating, the
// offers with their prices, the trailer, sharing and up to eight related
// titles. Which controls show depends on the section (module): the movie and
// date-and-time sections get the purchase controls, the home list those of a
// product with offers, every other section the trailer download. A movie
// already in the downloads box offers the way to it instead of its offers.
class DetailsPage : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Info_131)
public:
    static constexpr int maxRelated = 8;

    explicit DetailsPage(QQuickItem *parent = nullptr);

    int id = 0;
    int movie_product_id_rent = 0;
    int movie_product_id_buy = 0;
    int movie_product_id_stream = 0;
    QString trailer_filename;

    // First show: binds the controls (once). Its tiles, purchases and
    // videos go through the catalogue; the downloads say whether its movie
    // is in the box (none: never).
    void setGround(const Ground &ground, Catalogue &catalogue, Downloads *downloads);
    // The thin bar under the artwork shows how far the movie (or, without
    // it in the box, the trailer) was watched; set once.
    void setWatchPositions(WatchPositions *positions);
    // Fills the page from a product answer whose status was "SUCCESS".
    void fill(const ServiceAnswer &answer);

    // Whether the page opened from the section module offers the product's
    // purchases (or else its trailer download).
    static bool sellsProduct(const QString &module, const ServiceAnswer &answer);
    bool sells() const { return m_sells; }
    bool inMyBox() const { return m_inMyBox; }
    // Whether the movie is in the logged-in account's box decides between
    // its offers and "In My Box"; a login or logout decides it again, for
    // the page on screen and for one kept under a box or another screen.
    void refreshBoxState();

    void resetMovieButtons();
    void PlayMovie();
    void onPlayMovie(const ServiceAnswer &answer);
    void update_view();
    void shareMovie();
    void DownloadMovie();
    Q_INVOKABLE void DoAction() {}

    // After a resize: the related titles' window reaches the display's bottom,
    // or the whole page scrolls where the window is shorter than the page.
    void layOut();
    // The page's own scrolling window (see layOut), back at its top.
    void scrollToTop();
    ScrollUI *related() const;

private:
    TapButton *button(const char *name) const;
    QQuickItem *pageScroller() const;
    void bind(const char *name, void (DetailsPage::*handler)());
    void fillTexts(const ServiceAnswer &answer);
    void fillOffer(const ServiceAnswer &answer, const char *product, const char *control, int &productId);
    void fillRelated(const ServiceAnswer &answer);
    void loadArtwork(const QString &artwork);
    void onTrailerDownload();
    void openMyBox();
    void showBoxState();
    void showWatched();
    WatchPositions *m_positions = nullptr;

    const Ground *m_ground = nullptr;
    Catalogue *m_catalogue = nullptr;
    Downloads *m_downloads = nullptr;
    QMetaObject::Connection m_trailerDownload;
    int m_artworkRequest = 0;
    bool m_sells = false;
    bool m_inMyBox = false;
    bool m_trailerOnly = false;
    bool m_filled = false;
};
