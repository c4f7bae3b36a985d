#pragma once

#include "AdvertSpot.h"
#include "Banner.h"
#include "Clip.h"
#include "Country.h"
#include "Movie.h"
#include "MusicVideo.h"

#include <QHash>
#include <QList>

// The sample catalogue, generated at start from fixed word lists, so every run
// and every machine sees the same titles, ids, prices and pictures.
class Catalogue
{
public:
    // A purchasable product and the movie and offer it belongs to.
    struct Product
    {
        const Movie *movie = nullptr;
        const Offer *offer = nullptr;
        QString typeName; // "Rent", "Buy" or "Stream"
    };

    Catalogue();

    // Movie ids of a movie list: "home", "zarnel", "kelvat" or "datetime".
    QList<int> movieList(const QString &list) const { return m_lists.value(list); }
    const Movie *movie(int id) const;
    Product product(int productId) const;
    const Movie *movieForFreeOffer(int offerId) const;
    QList<const Movie *> related(const Movie &movie) const;
    // Movies of a list whose title, cast or category contains the keyword.
    QList<const Movie *> searchMovies(const QString &list, const QString &keyword) const;
    // Gives a movie or trailer a test's own title, and synopsis when one is
    // given (not null); false for an unknown id.
    bool retitle(int id, const QString &title, const QString &synopsis);

    const QList<Clip> &clips() const { return m_clips; }
    const Clip *clip(int id) const;

    QList<const MusicVideo *> musicList(const QString &list) const;
    const MusicVideo *musicVideo(int id) const;
    QList<const MusicVideo *> searchMusic(const QString &keyword) const;
    void countMusicView(int id);

    const QList<Banner> &banners() const { return m_banners; }
    const QList<AdvertSpot> &adverts() const { return m_adverts; }
    const QList<Country> &countries() const { return m_countries; }
    const Country *country(const QString &id) const;
    const Country &homeCountry() const { return m_countries.first(); }

    // The title drawn on a picture: the item's title when the name is one of
    // the catalogue's pictures, otherwise the name made readable.
    QString pictureTitle(const QString &fileName) const;

    static constexpr int moviePageSize = 12;
    static constexpr int clipPageSize = 9;

private:
    void makeMovies();
    void makeTrailers();
    void makeLists();
    void makeClips();
    void makeMusic();
    void makeBanners();
    void makeAdverts();
    void makeCountries();
    void addMovie(Movie movie);

    QList<Movie> m_movies;
    QHash<int, qsizetype> m_movieIndex;
    QHash<QString, QList<int>> m_lists;
    QList<Clip> m_clips;
    QList<MusicVideo> m_music;
    QList<Banner> m_banners;
    QList<AdvertSpot> m_adverts;
    QList<Country> m_countries;
    QHash<QString, QString> m_pictureTitles;
};
