/*
 * Builds a sample catalogue in memory and answers lookups on it. The constructor derives titles,
 * prices and pictures from running numbers by fixed arithmetic, so each start gives the same data
 * and ids. Lookups return pointers into the catalogue's own lists, which hold good only while the
 * catalogue lives and those lists do not grow. Each step that makes an entry with a picture also
 * records a title for that file name, which pictureTitle() later returns.
 */
#include "Catalogue.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList adjectives{u"Silent"_s, u"Iron"_s, u"Golden"_s, u"Hidden"_s, u"Broken"_s, u"Midnight"_s,
                             u"Scarlet"_s, u"Wild"_s, u"Lagos"_s, u"Last"_s, u"Crimson"_s, u"Distant"_s};
const QStringList nouns{u"Harbour"_s, u"Promise"_s, u"River"_s, u"Kingdom"_s, u"Verdict"_s, u"Journey"_s,
                        u"Market"_s, u"Crown"_s, u"Season"_s, u"Echo"_s, u"Bridge"_s, u"Frontier"_s};
const QStringList risings{u"Rising"_s, u"Returns"_s, u"Reborn"_s, u"Unbound"_s, u"Forever"_s,
                          u"Awakens"_s, u"Calling"_s, u"Divided"_s, u"Legacy"_s, u"Origins"_s};
const QStringList categories{u"Action"_s, u"Drama"_s, u"Comedy"_s, u"Romance"_s, u"Thriller"_s,
                             u"Nollywood Classics"_s};
const QStringList actors{u"Ada Okafor"_s, u"Tunde Bello"_s, u"Kemi Adeyemi"_s, u"Chidi Eze"_s,
                         u"Funke Ojo"_s, u"Emeka Nnaji"_s, u"Zainab Musa"_s, u"Segun Afolabi"_s};
const QStringList artistes{u"Kaya Blaze"_s, u"DJ Ruma"_s, u"Ife Sunny"_s, u"Obi Flow"_s, u"Lola Tide"_s,
                           u"MC Zaro"_s, u"Nneka Rays"_s, u"Femi Groove"_s, u"Amara Vibe"_s};
const QStringList songWords{u"Dance"_s, u"Heartbeat"_s, u"Sunrise"_s, u"Money"_s, u"Lagos Nights"_s,
                            u"Sweet Love"_s, u"Rain"_s, u"Fire"_s, u"Homecoming"_s, u"Shine"_s, u"Jollof"_s};

// Amounts are held in hundredths, so 300 * naira is stored as 30000.
constexpr qint64 naira = 100;

QString makeMovieTitle(int n)
{
    // The noun moves on by one after each round of twelve adjectives, so titles do not repeat for
    // the first 144 numbers: 0 gives "The Silent Harbour" and 12 "The Silent Promise".
    return u"The %1 %2"_s.arg(adjectives[n % 12], nouns[(n * 5 + n / 12) % 12]);
}

QString readable(QString fileName)
{
    // Folders and everything from the first dot on are dropped, so "banners/details-1.jpg" reads
    // "details 1".
    fileName = fileName.section(u'/', -1).section(u'.', 0, 0);
    fileName.replace(u'-', u' ').replace(u'_', u' ');
    return fileName;
}

// Fills the fields that movies and trailers share. n drives the variety and must not be negative,
// as it indexes the word lists through a remainder.
Movie describe(int id, const QString &title, int n)
{
    Movie movie;
    movie.id = id;
    movie.title = title;
    movie.category = categories[n % categories.size()];
    // A step of 3 in a list of eight never lands on the same actor twice.
    movie.cast = u"%1, %2"_s.arg(actors[n % actors.size()], actors[(n + 3) % actors.size()]);
    movie.synopsis = u"%1 is a %2 story from the Norvi sample catalogue: a city, a secret and "
                     "one long night that changes everything."_s.arg(title, movie.category.toLower());
    // Lengths run from 85 to 134 minutes, years from 2008 to 2013 and ratings from 1 to 5. For n =
    // 5 that is 120 mins, 2013 and rating 1.
    movie.duration = u"%1 mins"_s.arg(85 + (n * 7) % 50);
    movie.meta = u"%1 | %2 | %3"_s.arg(2008 + n % 6).arg(movie.category, movie.duration);
    movie.rating = QString::number(n % 5 + 1);
    return movie;
}

} // namespace

Catalogue::Catalogue()
{
    makeCountries();
    // Movies have to exist before makeBanners() runs, because it uses the movies 1 to 4 without
    // checking that they were found.
    makeMovies();
    makeTrailers();
    makeLists();
    makeClips();
    makeMusic();
    makeBanners();
    makeAdverts();
}

void Catalogue::addMovie(Movie movie)
{
    m_pictureTitles.insert(movie.artwork, movie.title);
    m_pictureTitles.insert(movie.banner, movie.title);
    // The index stores the position the movie is about to take, so this has to come before the
    // append; the picture titles are copied out before the move empties the movie.
    m_movieIndex.insert(movie.id, m_movies.size());
    m_movies.append(std::move(movie));
}

bool Catalogue::retitle(int id, const QString &title, const QString &synopsis)
{
    const auto at = m_movieIndex.constFind(id);
    if (at == m_movieIndex.cend())
        return false;
    Movie &movie = m_movies[*at];
    movie.title = title;
    // A null synopsis keeps the old text, while an empty one that is not null clears it.
    if (!synopsis.isNull())
        movie.synopsis = synopsis;
    return true;
}

// Offers vary by id so that every shape of a product page exists: see
// docs/devservice.md for the rules.
void Catalogue::makeMovies()
{
    for (int id = 1; id <= 60; ++id) {
        Movie movie = describe(id, makeMovieTitle(id - 1), id);
        movie.artwork = u"zarnel-%1.jpg"_s.arg(id);
        movie.banner = u"banner-%1.jpg"_s.arg(id);
        // A product id is the movie id times ten plus a digit for the kind of offer, which lets
        // product() find the owner by division. Movie 12 gets rent 121, buy 122 and free offer
        // 124, but no stream because 12 divides by 6. Multiples of 7 rent for an amount of 0.
        movie.rent = {id * 10 + 1, id % 7 == 0 ? 0 : 300 * naira, 48, 0};
        // The amount varies with the id between 1500, 1600 and 1700 naira. Multiples of 5 keep the
        // default offer.
        if (id % 5 != 0)
            movie.buy = {id * 10 + 2, (1500 + (id % 3) * 100) * naira, 0, 0};
        if (id % 6 != 0)
            movie.stream = {id * 10 + 3, 150 * naira, 24, 3};
        movie.freeOfferId = id * 10 + 4;
        movie.telco = id % 4 == 0;
        // Multiples of 8 are telco movies without a logo, and the other multiples of 4 have one,
        // so both cases occur.
        movie.telcoLogo = id % 8 != 0;
        movie.has3gp = id % 9 != 0;
        // Both formats would be missing first at 99, the lowest multiple of 9 and 11, so each of
        // these 60 movies keeps at least one.
        movie.hasMp4 = id % 11 != 0;
        addMovie(std::move(movie));
    }
}

void Catalogue::makeTrailers()
{
    for (int n = 0; n < 40; ++n) {
        // The noun shifts by one more after each ten, which keeps all 40 titles distinct: 0 gives
        // "Harbour Rising" and 10 "Crown Rising".
        const QString title = u"%1 %2"_s.arg(nouns[(n * 3 + n / 10) % 12], risings[n % 10]);
        // Trailer ids run from 101 to 140, clear of the movies' 1 to 60, since both share one
        // index. Trailers are given no offers.
        Movie trailer = describe(101 + n, title, n);
        trailer.artwork = u"kelvat-%1.jpg"_s.arg(trailer.id);
        trailer.banner = u"banner-%1.jpg"_s.arg(trailer.id);
        trailer.trailerOnly = true;
        addMovie(std::move(trailer));
    }
}

// Fills the named lists with ids, not movies. searchMovies() uses each id without a check, so an
// id listed here has to belong to a movie or trailer made earlier.
void Catalogue::makeLists()
{
    for (int id = 1; id <= 60; ++id) {
        m_lists[u"zarnel"_s].append(id);
        if (id % 2 == 0)
            m_lists[u"datetime"_s].append(id);
    }
    for (int id = 101; id <= 140; ++id)
        m_lists[u"kelvat"_s].append(id);
    // The order is 1, 101, 2, 102 and so on up to 18, 118.
    for (int n = 0; n < 18; ++n) { // home: a movie and a trailer in turn
        m_lists[u"home"_s].append(n + 1);
        m_lists[u"home"_s].append(101 + n);
    }
}

void Catalogue::makeClips()
{
    // Ids start at 1 and follow the append order without gaps, because clip() finds an entry at
    // position id - 1.
    for (int id = 1; id <= 30; ++id) {
        const Clip clip{id, u"%1 Highlights %2"_s.arg(nouns[id % 12]).arg(id), u"ombrel-%1.jpg"_s.arg(id)};
        m_pictureTitles.insert(clip.artwork, clip.title);
        m_clips.append(clip);
    }
}

void Catalogue::makeMusic()
{
    // The ids run on across the lists: hotBox has 1 to 125, inBox 126 to 223 and general 224 to
    // 500. musicVideo() relies on this unbroken numbering.
    const QList<QPair<QString, int>> lists{{u"hotBox"_s, 125}, {u"inBox"_s, 98}, {u"general"_s, 277}};
    int id = 1;
    for (const auto &[list, count] : lists) {
        for (int n = 0; n < count; ++n, ++id) {
            MusicVideo video;
            video.id = id;
            // The second word changes after each eleven ids, so a title returns after 132: ids 1
            // and 133 are both "Heartbeat Silent", but by different artistes.
            video.title = u"%1 %2"_s.arg(songWords[id % songWords.size()], adjectives[(id / 11) % 12]);
            video.artiste = artistes[(id * 5) % artistes.size()];
            video.artwork = u"tamvor-%1.jpg"_s.arg(id);
            video.albumArt = u"album-%1.jpg"_s.arg(id);
            video.list = list;
            // Counts start between 1000 and 1899, and countMusicView() raises them from there.
            video.views = 1000 + (id * 37) % 900;
            m_pictureTitles.insert(video.artwork, video.title);
            // The album picture is titled with the artiste, whereas the video's own artwork
            // carries the song title.
            m_pictureTitles.insert(video.albumArt, video.artiste);
            m_music.append(video);
        }
    }
}

void Catalogue::makeBanners()
{
    for (int id = 1; id <= 4; ++id)
        m_banners.append({id, movie(id)->banner, false, {}});
    // Movie id 0 belongs to no movie, which fits an entry that leads to its own address instead.
    m_banners.append({0, u"advert-home.jpg"_s, true, u"advert/home"_s});
    m_pictureTitles.insert(u"advert-home.jpg"_s, u"Advert: Norvi Weekend Deals"_s);
}

// One of the two details adverts has no click address, so a page can show both kinds. The titles
// are derived from the file names: "fullscreen-1.jpg" becomes "Advert: fullscreen 1".
void Catalogue::makeAdverts()
{
    m_adverts = {
        {u"HomeScreenPage"_s, u"home-advert.jpg"_s, u"660x300"_s, {660, 300}, u"advert/home-screen"_s},
        {u"MovieDetailsPage"_s, u"details-1.jpg"_s, u"600x150"_s, {600, 150}, u"advert/details-1"_s},
        {u"MovieDetailsPage"_s, u"details-2.jpg"_s, u"600x150"_s, {600, 150}, QString()},
        {u"MovieDetailsPageFullScreen"_s, u"fullscreen-1.jpg"_s, u"640x960"_s, {640, 960}, u"advert/fullscreen"_s},
        {u"ConfirmationPage"_s, u"confirm-1.jpg"_s, u"500x100"_s, {500, 100}, u"advert/confirm"_s},
    };
    for (const AdvertSpot &spot : std::as_const(m_adverts))
        m_pictureTitles.insert(spot.fileName, u"Advert: "_s + readable(spot.fileName));
}

void Catalogue::makeCountries()
{
    // The home country comes first; the ids are the service's own numbering.
    m_countries = {{u"160"_s, u"234"_s, u"Nigeria"_s},  {u"83"_s, u"233"_s, u"Ghana"_s},
                   {u"113"_s, u"254"_s, u"Kenya"_s},    {u"202"_s, u"27"_s, u"South Africa"_s},
                   {u"39"_s, u"237"_s, u"Cameroon"_s},  {u"22"_s, u"229"_s, u"Benin"_s},
                   {u"215"_s, u"228"_s, u"Togo"_s},     {u"182"_s, u"221"_s, u"Senegal"_s},
                   {u"222"_s, u"44"_s, u"United Kingdom"_s}, {u"223"_s, u"1"_s, u"United States"_s},
                   {u"99"_s, u"91"_s, u"India"_s},      {u"73"_s, u"33"_s, u"France"_s}};
}

// Finds movies and trailers alike, and gives null for an unknown id.
const Movie *Catalogue::movie(int id) const
{
    const auto found = m_movieIndex.find(id);
    return found == m_movieIndex.end() ? nullptr : &m_movies[found.value()];
}

Catalogue::Product Catalogue::product(int productId) const
{
    // Product 123 leads to movie 12. The last digit is not trusted on its own; the loop below
    // compares the full id with the offers the movie really has.
    const Movie *owner = movie(productId / 10);
    if (!owner || productId <= 0)
        return {};
    const QList<QPair<const Offer *, QString>> offers{
        {&owner->rent, u"Rent"_s}, {&owner->buy, u"Buy"_s}, {&owner->stream, u"Stream"_s}};
    for (const auto &[offer, typeName] : offers) {
        // Product 52 is empty, for example, because movie 5 has no buy offer. A free offer's id is
        // not found here either; movieForFreeOffer() handles those.
        if (offer->offered() && offer->productId == productId)
            return {owner, offer, typeName};
    }
    return {};
}

const Movie *Catalogue::movieForFreeOffer(int offerId) const
{
    const Movie *owner = movie(offerId / 10);
    // The division alone would accept any id from 120 to 129 for movie 12, so the full id has to
    // equal 124.
    return owner && owner->freeOfferId == offerId && offerId > 0 ? owner : nullptr;
}

QList<const Movie *> Catalogue::related(const Movie &subject) const
{
    QList<const Movie *> found;
    for (const Movie &candidate : m_movies) {
        // Movies are matched with movies and trailers with trailers, in catalogue order and at
        // most ten. Movie 1 gets the nine others of its category: 7, 13 and so on to 55.
        if (candidate.id != subject.id && candidate.category == subject.category
            && candidate.trailerOnly == subject.trailerOnly && found.size() < 10)
            found.append(&candidate);
    }
    return found;
}

QList<const Movie *> Catalogue::searchMovies(const QString &list, const QString &keyword) const
{
    QList<const Movie *> found;
    // An empty or blank keyword is contained in any text, so it returns the whole list. An unknown
    // list name gives no results.
    const QString needle = keyword.trimmed();
    for (const int id : m_lists.value(list)) {
        const Movie *candidate = movie(id);
        if (candidate->title.contains(needle, Qt::CaseInsensitive)
            || candidate->cast.contains(needle, Qt::CaseInsensitive)
            || candidate->category.contains(needle, Qt::CaseInsensitive))
            found.append(candidate);
    }
    return found;
}

const Clip *Catalogue::clip(int id) const
{
    // The range check comes first because the id is used directly as a position, one higher than
    // the index.
    return id >= 1 && id <= m_clips.size() ? &m_clips[id - 1] : nullptr;
}

QList<const MusicVideo *> Catalogue::musicList(const QString &list) const
{
    QList<const MusicVideo *> found;
    // The results keep the order of the ids, as the videos were appended that way.
    for (const MusicVideo &video : m_music) {
        if (video.list == list)
            found.append(&video);
    }
    return found;
}

const MusicVideo *Catalogue::musicVideo(int id) const
{
    return id >= 1 && id <= m_music.size() ? &m_music[id - 1] : nullptr;
}

QList<const MusicVideo *> Catalogue::searchMusic(const QString &keyword) const
{
    QList<const MusicVideo *> found;
    // As with movies, a blank keyword matches all videos, here across the three lists together.
    const QString needle = keyword.trimmed();
    for (const MusicVideo &video : m_music) {
        if (video.title.contains(needle, Qt::CaseInsensitive)
            || video.artiste.contains(needle, Qt::CaseInsensitive))
            found.append(&video);
    }
    return found;
}

void Catalogue::countMusicView(int id)
{
    // An unknown id is ignored without notice. The change is made in place, so pointers handed out
    // earlier see the new count.
    if (id >= 1 && id <= m_music.size())
        ++m_music[id - 1].views;
}

// Ids are compared as text, so "083" does not find "83"; an unknown id gives null.
const Country *Catalogue::country(const QString &id) const
{
    for (const Country &candidate : m_countries) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

QString Catalogue::pictureTitle(const QString &fileName) const
{
    // A file with no recorded title still gets a usable one: "some_poster-2.jpg" becomes "some
    // poster 2". The lookup needs the bare file name, as the titles were stored without folders.
    return m_pictureTitles.value(fileName, readable(fileName));
}
