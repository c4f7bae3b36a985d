/*
 * Answers the app's browsing requests with XML built from the shared catalogue. Routes are
 * registered once; after that each request reaches a single handler, which reads its path number
 * or keyword from the call, looks the item up and assembles the answer from the Answer and Records
 * helpers. Paged lists share the same page arithmetic, and a page or id that can't be found
 * becomes a not-found answer before any content is built. The home answer also draws on the
 * purchase store and the signed-in user. Handlers leave the catalogue unchanged, except the one
 * that counts a music view.
 */
#include "CatalogueApi.h"

#include "Answer.h"
#include "ApiCall.h"
#include "ApiRouter.h"
#include "Catalogue.h"
#include "Money.h"
#include "PurchaseStore.h"
#include "Records.h"
#include "ServiceContext.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Rounds up, so a part-filled last page counts: 25 items at 12 a page give (25 + 11) / 12 = 3, and
// 24 give 2. An empty list still has one page, which lets a request for page 1 of it succeed with
// no items.
int pageCount(qsizetype items, int pageSize)
{
    return int(qMax<qsizetype>(1, (items + pageSize - 1) / pageSize));
}

// Pages are numbered from 1. Page 3 of 25 items at 12 a page starts at index 24 and holds the
// single item left.
template<typename T>
QList<T> pageOf(const QList<T> &items, int page, int pageSize)
{
    // The page is widened before multiplying so the offset is worked out in qsizetype. QList::mid
    // shortens a range that runs past the end, so the last page needs no special case.
    return items.mid(qsizetype(page - 1) * pageSize, pageSize);
}

XmlElement noSuchPage(int page, const QString &label)
{
    return Answer::notFound(u"There is no page %1 of %2."_s.arg(page).arg(label));
}

} // namespace

// The lambdas keep a plain pointer to this object, so it has to outlive the router. Handlers read
// the {page} or {id} part of a path as call.number(0), so a pattern with a further placeholder in
// front would change what they read.
void CatalogueApi::addRoutes(ApiRouter &router)
{
    // These routes ask for both the version and the token check; only the country list at the end
    // is registered with neither.
    const int listChecks = ApiRouter::Version | ApiRouter::Token;
    router.add(u"home/index.xml"_s, listChecks, [this](ApiCall &c) { return home(c); });
    // Page 1 of the home list can be fetched here too, but without the balance, banners and
    // purchases, which only home() adds.
    router.add(u"home/index/{page}.xml"_s, listChecks, [this](ApiCall &c) { return moviePage(c, u"home"_s, u"Home"_s); });
    router.add(u"zarnel/index/{page}.xml"_s, listChecks, [this](ApiCall &c) { return moviePage(c, u"zarnel"_s, u"Zarnel"_s); });
    router.add(u"kelvat/index/{page}.xml"_s, listChecks, [this](ApiCall &c) { return moviePage(c, u"kelvat"_s, u"Kelvat"_s); });
    router.add(u"datetime/index/{page}.xml"_s, listChecks, [this](ApiCall &c) { return moviePage(c, u"datetime"_s, u"Date & Time"_s); });
    router.add(u"ombrel/index/{page}.xml"_s, listChecks, [this](ApiCall &c) { return clipPage(c); });
    // The searches pass the same list name and caption as the section pages, so a search looks
    // only within its own section.
    router.add(u"zarnel.xml"_s, listChecks, [this](ApiCall &c) { return search(c, u"zarnel"_s, u"Zarnel"_s); });
    router.add(u"kelvat.xml"_s, listChecks, [this](ApiCall &c) { return search(c, u"kelvat"_s, u"Kelvat"_s); });
    router.add(u"zarnel/view/{id}.xml"_s, listChecks, [this](ApiCall &c) { return product(c); });
    router.add(u"kelvat/watch/{id}.xml"_s, listChecks, [this](ApiCall &c) { return watchTrailer(c); });
    router.add(u"movies/viewed/{id}.xml"_s, listChecks, [this](ApiCall &c) { return viewed(c); });
    router.add(u"tamvor/index.xml"_s, listChecks, [this](ApiCall &c) { return musicCatalogue(c); });
    router.add(u"tamvor/tamvor_search.xml"_s, listChecks, [this](ApiCall &c) { return musicSearch(c); });
    router.add(u"tamvor/tamvor_details/{id}.xml"_s, listChecks, [this](ApiCall &c) { return musicDetails(c); });
    router.add(u"tamvor/update_tamvor_count/{id}.xml"_s, listChecks, [this](ApiCall &c) { return countMusicView(c); });
    router.add(u"ombrel/ombrel_details/{id}.xml"_s, listChecks, [this](ApiCall &c) { return clipDetails(c); });
    router.add(u"countries.xml"_s, ApiRouter::NoCheck, [this](ApiCall &c) { return countries(c); });
}

// Starts from the same answer as page 1 of any movie list, then adds what belongs to the home feed
// alone.
XmlElement CatalogueApi::home(ApiCall &call)
{
    const QList<int> ids = m_context.catalogue.movieList(u"home"_s);
    XmlElement answer = listAnswer(call, u"Home"_s, ids, 1);
    // The balance element is written even when no user is attached to the call, with empty text
    // instead of an amount.
    answer.add(u"balance"_s, call.user() ? Money::text(call.user()->balance) : QString());
    for (const Banner &banner : m_context.catalogue.banners()) {
        XmlElement &movie = answer.child(u"banners"_s).child(u"Movie"_s);
        // A banner without a click target keeps an empty click_url; adding the base to it
        // regardless would yield a link to the service root. Only adverts get a full picture
        // address, sized 660 by 300, while other banners carry just the picture name.
        movie.add(u"movie_id"_s, banner.movieId)
            .add(u"movie_banner"_s, banner.picture)
            .add(u"is_advert"_s, banner.isAdvert ? 1 : 0)
            .add(u"click_url"_s, banner.clickUrl.isEmpty() ? QString() : call.base() + banner.clickUrl)
            .add(u"movie_banner_url"_s,
                 banner.isAdvert ? call.imageUrl(u"files/banners"_s, banner.picture, 660, 300) : QString());
    }
    addMovieProducts(answer, call);
    return answer;
}

void CatalogueApi::addMovieProducts(XmlElement &answer, ApiCall &call)
{
    // With no user the answer is left as it was, so movieProducts is not added.
    if (!call.user())
        return;
    XmlElement &products = answer.child(u"movieProducts"_s);
    for (const PurchaseRecord &purchase : m_context.purchases.forUser(call.user()->id)) {
        // A purchase whose movie id is not in the catalogue is left out, because its record can't
        // be built without the movie.
        if (const Movie *movie = m_context.catalogue.movie(purchase.movieId))
            products.append(Records::purchase(purchase, *movie, call));
    }
}

// Does not check the page itself: moviePage() refuses numbers past the last page first, and home()
// passes 1. Each id in the list must name a catalogue movie, since the looked-up pointer is
// dereferenced directly.
XmlElement CatalogueApi::listAnswer(ApiCall &call, const QString &label, const QList<int> &ids, int page)
{
    XmlElement answer = Answer::success(label, QString());
    for (const int id : pageOf(ids, page, Catalogue::moviePageSize))
        answer.child(u"movies"_s).append(Records::movieTile(*m_context.catalogue.movie(id)));
    addPaging(answer, page, pageCount(ids.size(), Catalogue::moviePageSize), true);
    // Total stays empty for paged lists; search() puts its result message in the same element.
    answer.add(u"total"_s, QString());
    answer.append(Records::adverts(m_context.catalogue, call));
    return answer;
}

// The page count is written in both cases, but the "Page 2 of 3" text only when paging is visible.
void CatalogueApi::addPaging(XmlElement &answer, int page, int pages, bool visible)
{
    answer.child(u"moviesPaging"_s)
        .add(u"display"_s, visible ? u"visible"_s : u"hidden"_s)
        .add(u"total_pages"_s, pages)
        .add(u"paging"_s, visible ? u"Page %1 of %2"_s.arg(page).arg(pages) : QString());
}

XmlElement CatalogueApi::moviePage(ApiCall &call, const QString &list, const QString &label)
{
    const QList<int> ids = m_context.catalogue.movieList(list);
    const int page = call.number(0);
    // With 25 movies there are three pages, so page 4 is refused here. Page 1 passes even for an
    // empty list.
    if (page > pageCount(ids.size(), Catalogue::moviePageSize))
        return noSuchPage(page, label);
    return listAnswer(call, label, ids, page);
}

// Follows the shape of listAnswer() but with clip records and the smaller clip page: 10 clips at 9
// a page make two pages.
XmlElement CatalogueApi::clipPage(ApiCall &call)
{
    const QList<Clip> &clips = m_context.catalogue.clips();
    const int page = call.number(0);
    const int pages = pageCount(clips.size(), Catalogue::clipPageSize);
    if (page > pages)
        return noSuchPage(page, u"Ombrel"_s);
    // The caption "Ombrel" is what tells the client to lay out clip tiles.
    XmlElement answer = Answer::success(u"Ombrel"_s, QString());
    for (const Clip &clip : pageOf(clips, page, Catalogue::clipPageSize))
        answer.child(u"movies"_s).append(Records::clip(clip, call));
    addPaging(answer, page, pages, true);
    answer.add(u"total"_s, QString());
    answer.append(Records::adverts(m_context.catalogue, call));
    return answer;
}

XmlElement CatalogueApi::search(ApiCall &call, const QString &list, const QString &label)
{
    // A missing keyword is refused as an invalid request, which differs from a search that finds
    // nothing: that one succeeds with a count of 0.
    if (!call.has(u"keyword"_s))
        return Answer::invalid(u"A search needs a keyword."_s);
    const QString keyword = call.var(u"keyword"_s);
    const QList<const Movie *> found = m_context.catalogue.searchMovies(list, keyword);
    XmlElement answer = Answer::success(label, QString());
    for (const Movie *movie : found)
        answer.child(u"movies"_s).append(Records::movieTile(*movie));
    // Matches are all returned at once, so paging is reported as one hidden page.
    addPaging(answer, 1, 1, false);
    // The keyword is filled in last. Put in earlier, a keyword containing text such as %1 could
    // itself be taken for a placeholder by the following arg call.
    answer.add(u"total"_s, u"%1 result(s) found for \"%2\""_s.arg(found.size()).arg(keyword));
    answer.append(Records::adverts(m_context.catalogue, call));
    return answer;
}

// An offer that isn't available becomes an element with the text "0" and no children; an available
// one has empty text and a MovieProduct child.
XmlElement CatalogueApi::offer(const QString &name, const Offer &offer, int freeOfferId)
{
    XmlElement element(name, offer.offered() ? QString() : u"0"_s);
    if (!offer.offered())
        return element;
    // Zero means there is no free offer, and then no id is written. product() passes 0 for buying
    // and streaming, so only renting can carry one.
    if (freeOfferId > 0)
        element.add(u"id"_s, freeOfferId);
    element.child(u"MovieProduct"_s)
        .add(u"id"_s, offer.productId)
        .add(u"price"_s, Money::text(offer.price))
        .add(u"max_views"_s, offer.maxViews);
    return element;
}

XmlElement CatalogueApi::product(ApiCall &call)
{
    const Movie *movie = m_context.catalogue.movie(call.number(0));
    if (!movie)
        return Answer::notFound(u"This movie is not in the catalogue."_s);
    XmlElement answer = Answer::success(movie->title, QString());
    XmlElement &details = answer.child(u"movie"_s);
    details.child(u"Movie"_s)
        .add(u"movie_id"_s, movie->id)
        .add(u"movie_title"_s, movie->title)
        .add(u"movie_synopsis"_s, movie->synopsis)
        .add(u"movie_artwork"_s, movie->artwork)
        .add(u"movie_cast"_s, movie->cast)
        .add(u"movie_meta"_s, movie->meta)
        .add(u"movie_duration"_s, movie->duration)
        .add(u"movie_rating"_s, movie->rating);
    details.child(u"Trailer"_s).add(u"filename"_s, movie->trailerFileName());
    details.child(u"MovieCategory"_s).add(u"category_name"_s, movie->category);
    details.append(offer(u"BuyProduct"_s, movie->buy, 0));
    details.append(offer(u"RentProduct"_s, movie->rent, movie->freeOfferId));
    details.append(offer(u"StreamProduct"_s, movie->stream, 0));
    // The type name follows the trailerOnly flag, using the same two captions as the section
    // pages.
    details.child(u"MovieType"_s).add(u"type_name"_s, movie->trailerOnly ? u"Kelvat"_s : u"Zarnel"_s);
    // The details reference is finished with before this second child is added to the answer. Keep
    // that order, as a reference into the answer may not survive its growth.
    XmlElement &related = answer.child(u"movies"_s);
    for (const Movie *other : m_context.catalogue.related(*movie))
        related.append(Records::movieTile(*other));
    answer.append(Records::adverts(m_context.catalogue, call));
    return answer;
}

// Accepts any catalogue movie, not just trailer-only ones. The address points to the same sample
// mp4 whichever movie is asked for.
XmlElement CatalogueApi::watchTrailer(ApiCall &call)
{
    const Movie *movie = m_context.catalogue.movie(call.number(0));
    if (!movie)
        return Answer::notFound(u"This trailer is not in the catalogue."_s);
    XmlElement answer = Answer::success(movie->title, QString());
    answer.child(u"movie"_s)
        .child(u"Movie"_s)
        .add(u"movie_id"_s, movie->id)
        .add(u"movie_title"_s, movie->title)
        .add(u"trailer_url"_s, call.mediaUrl(Records::sampleMedia(u"mp4"_s)));
    return answer;
}

XmlElement CatalogueApi::viewed(ApiCall &call)
{
    if (!m_context.catalogue.movie(call.number(0)))
        return Answer::notFound(u"This movie is not in the catalogue."_s);
    return Answer::success(u"Viewed"_s, u"The viewing has been counted."_s);
}

XmlElement CatalogueApi::musicCatalogue(ApiCall &call)
{
    XmlElement answer = Answer::success(u"Tamvor"_s, QString());
    // Each name serves both as the catalogue list to read and as the element its videos go under.
    // A list with no videos adds no element, since the child is reached only inside the inner
    // loop.
    for (const QString &list : {u"hotBox"_s, u"inBox"_s, u"general"_s}) {
        for (const MusicVideo *video : m_context.catalogue.musicList(list))
            answer.child(list).append(Records::musicVideo(*video, call));
    }
    return answer;
}

XmlElement CatalogueApi::musicSearch(ApiCall &call)
{
    if (!call.has(u"keyword"_s))
        return Answer::invalid(u"A search needs a keyword."_s);
    const QList<const MusicVideo *> found = m_context.catalogue.searchMusic(call.var(u"keyword"_s));
    XmlElement answer = Answer::success(u"Tamvor"_s, QString());
    // The count matches the records that follow, and is 0 when nothing is found.
    answer.add(u"recordCount"_s, found.size());
    XmlElement &videos = answer.child(u"videos"_s);
    for (const MusicVideo *video : found)
        videos.append(Records::musicVideo(*video, call));
    return answer;
}

XmlElement CatalogueApi::musicDetails(ApiCall &call)
{
    const MusicVideo *video = m_context.catalogue.musicVideo(call.number(0));
    if (!video)
        return Answer::notFound(u"This music video is not in the catalogue."_s);
    XmlElement answer = Answer::success(video->title, QString());
    answer.child(u"tamvor"_s).append(Records::musicVideo(*video, call));
    return answer;
}

XmlElement CatalogueApi::countMusicView(ApiCall &call)
{
    // The id is checked first so that an unknown one gets a not-found answer and never reaches the
    // counter.
    if (!m_context.catalogue.musicVideo(call.number(0)))
        return Answer::notFound(u"This music video is not in the catalogue."_s);
    m_context.catalogue.countMusicView(call.number(0));
    return Answer::success(u"Tamvor"_s, u"The viewing has been counted."_s);
}

XmlElement CatalogueApi::clipDetails(ApiCall &call)
{
    const Clip *clip = m_context.catalogue.clip(call.number(0));
    if (!clip)
        return Answer::notFound(u"This clip is not in the catalogue."_s);
    XmlElement answer = Answer::success(clip->title, QString());
    answer.child(u"ombrel"_s).append(Records::clip(*clip, call));
    return answer;
}

// Nothing is read from the call, which fits a route registered without checks: no user or token is
// needed to build the list.
XmlElement CatalogueApi::countries(ApiCall &)
{
    XmlElement answer = Answer::success(u"Countries"_s, QString());
    for (const Country &country : m_context.catalogue.countries()) {
        answer.child(u"countries"_s)
            .child(u"Country"_s)
            .add(u"country_id"_s, country.id)
            .add(u"calling_code"_s, country.callingCode)
            .add(u"short_name"_s, country.shortName);
    }
    return answer;
}
