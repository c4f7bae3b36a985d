/*
 * Builds XML elements from catalogue, account and purchase data, returning each by value for the
 * caller to place in an answer. URLs are formed through the ApiCall, so they follow the request
 * being answered, and sampleMedia decides which media name a video or download URL points to. The
 * functions keep no state, so they can be called in any order.
 */
#include "Records.h"

#include "ApiCall.h"
#include "Catalogue.h"
#include "Money.h"
#include "PurchaseRecord.h"

using namespace Qt::Literals::StringLiterals;

XmlElement Records::movieTile(const Movie &movie)
{
    XmlElement tile(u"Movie"_s);
    tile.add(u"movie_id"_s, movie.id).add(u"movie_title"_s, movie.title).add(u"movie_artwork"_s, movie.artwork);
    return tile;
}

XmlElement Records::clip(const Clip &clip, const ApiCall &call)
{
    XmlElement element(u"Ombrel"_s);
    element.add(u"ombrel_id"_s, clip.id)
        .add(u"ombrel_title"_s, clip.title)
        .add(u"ombrel_filename"_s, clip.artwork)
        .add(u"video_url"_s, call.mediaUrl(sampleMedia(u"mp4"_s)));
    return element;
}

XmlElement Records::musicVideo(const MusicVideo &video, const ApiCall &call)
{
    XmlElement element(u"Tamvor"_s);
    element.add(u"music_id"_s, video.id)
        .add(u"music_title"_s, video.title)
        .add(u"music_artiste"_s, video.artiste)
        .add(u"music_views"_s, video.views)
        .add(u"music_filename"_s, video.artwork)
        .add(u"video_url"_s, call.mediaUrl(sampleMedia(u"mp4"_s)));
    return element;
}

// The lower-case user element is the wrapper and the capitalised User inside it holds the account
// fields, so the two names are not interchangeable. The token is passed in by the caller because
// the account record is not its source here.
XmlElement Records::user(const UserAccount &account, const QString &token)
{
    XmlElement user(u"user"_s);
    user.child(u"User"_s)
        .add(u"token"_s, token)
        .add(u"user_id"_s, account.id)
        .add(u"name"_s, account.name())
        .add(u"phone"_s, account.phone)
        .add(u"force_update"_s, account.forceUpdate ? 1 : 0);
    user.child(u"Store"_s).add(u"name"_s, storeName()).add(u"symbol"_s, Money::symbol());
    user.child(u"Wallet"_s).add(u"user_balance"_s, Money::amount(account.balance));
    return user;
}

XmlElement Records::adverts(const Catalogue &catalogue, const ApiCall &call)
{
    XmlElement adverts(u"adverts"_s);
    // Distinct place words in the order the catalogue first mentions them. Spots with places top,
    // bottom, top give the list top, bottom, so both loops below emit two entries, and the second
    // top spot joins the first one's element.
    QStringList places;
    for (const AdvertSpot &spot : catalogue.adverts()) {
        if (!places.contains(spot.placeWord))
            places.append(spot.placeWord);
    }
    // The names are listed before the elements they refer to. Both loops build the name as
    // platform plus place word, and the two must stay equal for a listed name to match its
    // element.
    for (const QString &word : std::as_const(places))
        adverts.add(u"advertsNodes"_s, call.platform() + word);
    for (const QString &word : std::as_const(places)) {
        XmlElement &place = adverts.child(call.platform() + word);
        for (const AdvertSpot &spot : catalogue.adverts()) {
            if (spot.placeWord != word)
                continue;
            // One place may hold several ActiveAdvert children, in catalogue order. A spot without
            // a click URL gets an empty click_url; prefixing it regardless would turn it into a
            // link to the bare base.
            place.child(u"ActiveAdvert"_s)
                .add(u"filename"_s, spot.fileName)
                .add(u"resolution"_s, spot.resolution)
                .add(u"resized_file_url"_s, call.imageUrl(u"files/adverts"_s, spot.fileName,
                                                          spot.size.width(), spot.size.height()))
                .add(u"click_url"_s, spot.clickUrl.isEmpty() ? QString() : call.base() + spot.clickUrl);
        }
    }
    return adverts;
}

XmlElement Records::purchase(const PurchaseRecord &purchase, const Movie &movie, const ApiCall &call)
{
    XmlElement result(u"movie"_s);
    // The download name combines both ids, so two purchases of one movie get different names:
    // movie 12, purchase 7 and type mp4 give zarnel-12-7.mp4. The URL depends on the file type
    // alone.
    result.child(u"Movie"_s)
        .add(u"movie_id"_s, movie.id)
        .add(u"movie_title"_s, movie.title)
        .add(u"movie_artwork"_s, movie.artwork)
        .add(u"download_filename"_s, u"zarnel-%1-%2.%3"_s.arg(movie.id).arg(purchase.id).arg(purchase.fileType))
        .add(u"download_url"_s, call.mediaUrl(sampleMedia(purchase.fileType)));
    result.child(u"MovieProduct"_s)
        .add(u"id"_s, purchase.productId)
        .add(u"max_views"_s, purchase.maxViews);
    // The purchase's id is written twice, as id and as purchase_id, while movie_product_id carries
    // the product's id, the same value as id in MovieProduct above.
    result.child(u"ActivePurchase"_s)
        .add(u"id"_s, purchase.id)
        .add(u"purchase_id"_s, purchase.id)
        .add(u"movie_product_id"_s, purchase.productId)
        .add(u"expires"_s, purchase.expires)
        .add(u"views"_s, purchase.views)
        .add(u"downloaded"_s, purchase.completed ? 1 : 0);
    result.child(u"PurchaseType"_s).add(u"name"_s, purchase.typeName);
    return result;
}

QString Records::sampleMedia(const QString &fileType)
{
    // Any type other than exactly 3gp, including an empty one, falls back to the mp4 sample.
    return fileType == u"3gp"_s ? u"sample.3gp"_s : u"sample.mp4"_s;
}
