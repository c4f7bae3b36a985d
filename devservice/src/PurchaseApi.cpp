/*
 * Answers requests to confirm, grant, renew and complete downloads, with the catalogue as the
 * source of offers and the purchase store as the record of what each account holds. A confirmation
 * only describes the price and sizes, and the later grant request repeats the checks itself. Paid
 * and free movies meet in grantPurchase, which finds the account, looks for a purchase still held,
 * charges if needed and then records. Trailers and music videos skip the wallet and are recorded
 * as grants. Refusals come before the first write, because identifying a visitor already creates
 * an account.
 */
#include "PurchaseApi.h"

#include "Answer.h"
#include "ApiCall.h"
#include "ApiRouter.h"
#include "Catalogue.h"
#include "MediaLibrary.h"
#include "Money.h"
#include "PurchaseStore.h"
#include "Records.h"
#include "SampleUsers.h"
#include "ServiceContext.h"
#include "UserStore.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace {

// Uses the same layout as the other expiry texts, because the store compares them as text and this
// one must sort after present dates.
const QString neverExpires = u"2099-12-31 23:59:59"_s;

XmlElement needLogin()
{
    return Answer::make(u"LOGIN_REQUIRED"_s, u"Log In"_s, u"Please log in to continue."_s);
}

XmlElement renewalError(const QString &message)
{
    return Answer::make(u"ERROR"_s, u"Subscription Renewal"_s, message);
}

QString verb(const QString &typeName)
{
    // Types other than Buy and Stream read as "rent".
    return typeName == u"Buy"_s ? u"buy"_s : typeName == u"Stream"_s ? u"stream"_s : u"rent"_s;
}

} // namespace

void PurchaseApi::addRoutes(ApiRouter &router)
{
    // Captures are numbered from 0 in path order, so handlers read {id} as 0 and {uid} as 1. The
    // lambdas keep this object's address, so it must outlive the router's use of them.
    const int checks = ApiRouter::Version | ApiRouter::Token;
    router.add(u"zarnel/confirm_purchase/{id}.xml"_s, checks, [this](ApiCall &c) { return confirmPurchase(c, false); });
    router.add(u"zarnel/confirm_purchase/{id}/1.xml"_s, checks, [this](ApiCall &c) { return confirmPurchase(c, true); });
    router.add(u"zarnel/purchase/{id}/{uid}.xml"_s, checks, [this](ApiCall &c) { return purchase(c); });
    router.add(u"zarnel/download/{id}/{uid}.xml"_s, checks, [this](ApiCall &c) { return freeDownload(c); });
    router.add(u"zarnel/renew_purchase/{id}/{uid}.xml"_s, checks, [this](ApiCall &c) { return renew(c); });
    router.add(u"zarnel/download_completed/{id}/{uid}.xml"_s, checks, [this](ApiCall &c) { return movieCompleted(c); });
    router.add(u"kelvat/confirm_download/{id}.xml"_s, checks, [this](ApiCall &c) { return confirmTrailer(c); });
    router.add(u"kelvat/download/{id}.xml"_s, checks, [this](ApiCall &c) { return grantTrailer(c); });
    // The kind given here must equal the one grantTrailer records, or the completion finds no row.
    // The music route below depends on grantMusic in the same way.
    router.add(u"kelvat/download_completed/{id}/{uid}.xml"_s, checks,
               [this](ApiCall &c) { return grantCompleted(c, u"trailer"_s); });
    router.add(u"tamvor/confirm_download/{id}.xml"_s, checks, [this](ApiCall &c) { return confirmMusic(c); });
    router.add(u"tamvor/download/{id}.xml"_s, checks, [this](ApiCall &c) { return grantMusic(c); });
    router.add(u"tamvor/download_completed/{id}/{uid}.xml"_s, checks,
               [this](ApiCall &c) { return grantCompleted(c, u"music"_s); });
}

// Turns a duration into the expiry text of a purchase. Zero or fewer hours means no expiry, and 48
// hours adds 172800 seconds to the current local time.
QString PurchaseApi::expiryAfter(int hours)
{
    if (hours <= 0)
        return neverExpires;
    return QDateTime::currentDateTime().addSecs(qint64(hours) * 3600).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

qint64 PurchaseApi::fileSize(const QString &fileType) const
{
    return m_context.media.sizeOf(Records::sampleMedia(fileType));
}

// Finds the least space a download could need before a format is chosen. A null movie stands for
// content that comes in both formats, so the smaller of the two files counts.
qint64 PurchaseApi::smallestFile(const Movie *movie) const
{
    const bool mp4 = !movie || movie->hasMp4;
    const bool threeGp = !movie || movie->has3gp;
    if (mp4 && threeGp)
        return qMin(fileSize(u"mp4"_s), fileSize(u"3gp"_s));
    return fileSize(mp4 ? u"mp4"_s : u"3gp"_s);
}

std::optional<XmlElement> PurchaseApi::wrongUser(const ApiCall &call, int uidCapture)
{
    const QString uid = call.capture(uidCapture);
    // A visitor has no id to compare and passes, as does the literal "undefined" from a client
    // that has no id to send. Other text that is not a number converts to 0 and so differs from an
    // ordinary account id.
    if (call.user() && uid != u"undefined"_s && uid.toInt() != call.user()->id)
        return Answer::invalid(u"The user id in the address is not the logged-in user's."_s);
    return std::nullopt;
}

std::optional<XmlElement> PurchaseApi::refuseSpace(const ApiCall &call, const QString &variable, qint64 needed)
{
    bool ok = false;
    const double space = call.var(variable).toDouble(&ok);
    // Missing text fails the conversion, so the variable is required even when nothing needs to be
    // stored.
    if (!ok || space < 0)
        return Answer::invalid(u"The free space (%1) is missing or not a number."_s.arg(variable));
    // Space exactly equal to the need is enough.
    if (space < double(needed))
        return Answer::insufficientDiskSpace(needed);
    return std::nullopt;
}

// Checks the requested format first, then whether the title has it. A null movie, used for
// trailers and music videos, skips the second check.
std::optional<XmlElement> PurchaseApi::refuseFileType(const ApiCall &call, const Movie *movie) const
{
    const QString fileType = call.var(u"fileType"_s);
    if (fileType != u"mp4"_s && fileType != u"3gp"_s)
        return Answer::invalid(u"The file type must be mp4 or 3gp."_s);
    if (movie && !(fileType == u"mp4"_s ? movie->hasMp4 : movie->has3gp))
        return Answer::notFound(u"This title has no %1 file."_s.arg(fileType.toUpper()));
    return std::nullopt;
}

// Gives the account and token that the rest of a grant works with. For a visitor this writes a new
// account with a welcome balance and issues a token, so handlers call it only after their own
// checks. The account is a copy: a later charge does not change its balance.
PurchaseApi::Buyer PurchaseApi::buyer(const ApiCall &call)
{
    if (call.user())
        return {*call.user(), call.token()};
    UserStore::NewUser guest;
    guest.firstName = u"Guest"_s;
    guest.forceUpdate = true;
    guest.balance = SampleUsers::welcomeBalance();
    const int id = m_context.users.create(guest);
    return {*m_context.users.byId(id), m_context.users.issueToken(id)};
}

// Builds the answer shared by the confirmation requests. A null movie means both formats are
// offered and there is no operator offer.
XmlElement PurchaseApi::confirmation(const QString &caption, const QString &message, qint64 price,
                                     const Movie *movie, ApiCall &call) const
{
    XmlElement answer = Answer::success(caption, message);
    answer.add(u"amount"_s, Money::text(price));
    const auto sizeText = [this](bool offered, const QString &fileType) {
        const qint64 size = fileSize(fileType);
        // A format that is not offered, or whose size is negative, is reported as "0".
        return offered && size >= 0 ? Money::fileSizeText(size) : u"0"_s;
    };
    answer.child(u"fileDetails"_s)
        .add(u"file_mp4"_s, sizeText(!movie || movie->hasMp4, u"mp4"_s))
        .add(u"file_3gp"_s, sizeText(!movie || movie->has3gp, u"3gp"_s));
    // Without an operator offer, telco is the plain text "0". With one, it is an element with
    // children, so a client has to handle both forms.
    if (!movie || !movie->telco) {
        answer.add(u"telco"_s, u"0"_s);
        return answer;
    }
    answer.child(u"telco"_s)
        .add(u"logo"_s, movie->telcoLogo ? call.imageUrl(u"files/banners"_s, u"telco-logo.png"_s, 120, 40) : QString())
        .add(u"background_color_code"_s, u"E4002B"_s)
        .add(u"text_color_code"_s, u"FFFFFF"_s)
        .add(u"message"_s, u"Pay with your NorviTel airtime"_s)
        .add(u"amount"_s, Money::text(price * 5 / 6));
    return answer;
}

// Describes an offer without charging or recording anything. The id is a product id in both forms
// of the path, unlike in renew, where it names a purchase.
XmlElement PurchaseApi::confirmPurchase(ApiCall &call, bool renewal)
{
    const Catalogue::Product product = m_context.catalogue.product(call.number(0));
    // The null movie marks an unknown product, so this test must come before the offer is read.
    if (!product.movie)
        return Answer::notFound(u"There is no such offer."_s);
    if (renewal && !call.user())
        return needLogin();
    const QString title = product.movie->title;
    const QString price = Money::text(product.offer->price);
    if (renewal) {
        return confirmation(u"Renew Subscription"_s,
                            u"Renew <b>%1</b> for %2?"_s.arg(title, price), product.offer->price, product.movie, call);
    }
    QString message = u"You are about to %1 <b>%2</b> for %3."_s.arg(verb(product.typeName), title, price);
    // Zero hours or zero views mean no limit and add no sentence. An offer of 48 hours and 3 views
    // adds "You can watch it for 48 hours. Up to 3 viewings."
    if (product.offer->hours > 0)
        message += u" You can watch it for %1 hours."_s.arg(product.offer->hours);
    if (product.offer->maxViews > 0)
        message += u" Up to %1 viewings."_s.arg(product.offer->maxViews);
    return confirmation(product.typeName.toUpper() + u' ' + title, message, product.offer->price, product.movie, call);
}

// Checks that the request agrees with the offer before it costs anything: the user, the type, the
// movie id, the format and the space, in that order.
XmlElement PurchaseApi::purchase(ApiCall &call)
{
    const Catalogue::Product product = m_context.catalogue.product(call.number(0));
    if (!product.movie)
        return Answer::notFound(u"There is no such offer."_s);
    if (auto refusal = wrongUser(call, 1))
        return std::move(*refusal);
    // Type 2 is missing because it belongs to freeDownload. A value not listed gives an empty
    // name, which does not match a named type.
    static const QHash<QString, QString> types{{u"0"_s, u"Rent"_s}, {u"1"_s, u"Buy"_s}, {u"3"_s, u"Stream"_s}};
    if (types.value(call.var(u"type"_s)) != product.typeName)
        return Answer::invalid(u"The purchase type does not fit this offer."_s);
    if (call.var(u"id"_s) != QString::number(product.movie->id))
        return Answer::invalid(u"The movie id does not fit this offer."_s);
    if (auto refusal = refuseFileType(call, product.movie))
        return std::move(*refusal);
    // A stream stores no file, so it needs no space, though the variable must still hold a valid
    // number. The format was checked above, so the size is looked up for mp4 or 3gp only.
    const qint64 needed = product.typeName == u"Stream"_s ? 0 : fileSize(call.var(u"fileType"_s));
    if (auto refusal = refuseSpace(call, u"spaceAvailable"_s, needed))
        return std::move(*refusal);
    return grantPurchase(call, *product.movie, product.offer->productId, product.typeName, product.offer->price,
                         product.offer->hours, product.offer->maxViews);
}

XmlElement PurchaseApi::freeDownload(ApiCall &call)
{
    const Movie *movie = m_context.catalogue.movieForFreeOffer(call.number(0));
    if (!movie)
        return Answer::notFound(u"There is no such free download."_s);
    // The offer's existence does not make it free, so this test keeps a paid movie from being
    // granted at the price of 0 used below.
    if (!movie->isFree())
        return Answer::make(u"NOT_FREE"_s, u"Free Download"_s, u"This movie is not offered as a free download."_s);
    if (auto refusal = wrongUser(call, 1))
        return std::move(*refusal);
    if (call.var(u"type"_s) != u"2"_s)
        return Answer::invalid(u"A free download is of type 2."_s);
    if (auto refusal = refuseFileType(call, movie))
        return std::move(*refusal);
    if (auto refusal = refuseSpace(call, u"spaceAvailable"_s, fileSize(call.var(u"fileType"_s))))
        return std::move(*refusal);
    // The grant is recorded as a rental under the movie's rent product, so it expires and
    // completes like a paid one. The last 0 means unlimited views.
    return grantPurchase(call, *movie, movie->rent.productId, u"Rent"_s, 0, movie->rent.hours, 0);
}

// Turns a checked request into a purchase. The order matters: a purchase still held is returned
// before the wallet is touched, and the record is created only after the charge succeeds, so a
// refused payment leaves no purchase.
XmlElement PurchaseApi::grantPurchase(ApiCall &call, const Movie &movie, int productId, const QString &typeName,
                                      qint64 price, int hours, int maxViews)
{
    // For a visitor this creates the account, which then holds nothing yet and pays from its
    // welcome balance.
    Buyer paying = buyer(call);
    // Asked again for what the user still holds (a retry after a lost answer,
    // a second tap), the service grants the same purchase without a charge.
    const QString now = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    if (auto held = m_context.purchases.activeForProduct(paying.account.id, productId, now))
        return purchaseGranted(call, movie, *held, paying);
    // The operator bills a 3GP file of an operator offer to the phone's
    // airtime, at the operator's price; the wallet pays for everything else.
    const bool billedToAirtime = movie.telco && call.var(u"fileType"_s) == u"3gp"_s;
    // The first condition skips the charge altogether for airtime billing. On an operator offer a
    // 3gp file leaves the wallet alone, while an mp4 file of the same title is charged to it.
    if (!billedToAirtime && !m_context.users.charge(paying.account.id, price)) {
        return Answer::make(u"INSUFFICIENT_FUNDS"_s, u"Insufficient Balance"_s,
                            u"Your wallet balance of %1 is not enough for this purchase (%2)."_s
                                .arg(Money::text(paying.account.balance), Money::text(price)));
    }
    PurchaseRecord record;
    record.userId = paying.account.id;
    record.movieId = movie.id;
    record.productId = productId;
    record.typeName = typeName;
    record.fileType = call.var(u"fileType"_s);
    record.expires = expiryAfter(hours);
    record.maxViews = maxViews;
    // The id must be set before the answer is built, because the answer carries this record.
    record.id = m_context.purchases.create(record);
    return purchaseGranted(call, movie, record, paying);
}

XmlElement PurchaseApi::purchaseGranted(const ApiCall &call, const Movie &movie, const PurchaseRecord &record,
                                        const Buyer &paying) const
{
    // Read again from the store because the copy in paying dates from before the charge and would
    // show the old balance.
    const UserAccount account = *m_context.users.byId(paying.account.id);
    XmlElement answer = Answer::success(u"Payment Successful"_s,
                                        u"Enjoy <b>%1</b>. It is now in your Download Box."_s.arg(movie.title));
    answer.add(u"balance"_s, Money::text(account.balance));
    answer.append(Records::user(account, paying.token));
    answer.append(Records::purchase(record, movie, call));
    return answer;
}

// Extends an existing purchase in place, keeping its id. The id in the path is the purchase's own,
// and the product comes from the stored record. All refusals use the renewal's own error answer,
// so the one built by wrongUser is only tested and then dropped.
XmlElement PurchaseApi::renew(ApiCall &call)
{
    if (!call.user())
        return renewalError(u"Please log in to renew your subscription."_s);
    if (wrongUser(call, 1))
        return renewalError(u"This purchase belongs to another account."_s);
    auto record = m_context.purchases.byId(call.number(0));
    // A missing purchase and one of another account get the same message.
    if (!record || record->userId != call.user()->id)
        return renewalError(u"There is no such purchase on your account."_s);
    const Catalogue::Product product = m_context.catalogue.product(record->productId);
    // The movie is tested first because the offer is read only for a known product. An offer
    // without a time limit has nothing to extend.
    if (!product.movie || product.offer->hours <= 0)
        return renewalError(u"A bought movie does not expire and needs no renewal."_s);
    // The last check, since it takes the money when it succeeds.
    if (!m_context.users.charge(call.user()->id, product.offer->price))
        return renewalError(u"Your wallet balance is not enough to renew this subscription."_s);
    // The new term runs from now and not from the old expiry: renewing a 48-hour rental with 10
    // hours left gives 48 hours, not 58. The view count starts again, under the offer's present
    // limit.
    record->expires = expiryAfter(product.offer->hours);
    record->views = 0;
    record->maxViews = product.offer->maxViews;
    m_context.purchases.update(*record);

    XmlElement answer = Answer::success(u"Subscription Renewal"_s, u"Your subscription has been renewed."_s);
    // The balance is fetched after the charge, because the caller's own account data was loaded
    // before it.
    answer.add(u"balance"_s, Money::text(m_context.users.byId(call.user()->id)->balance));
    XmlElement &movie = answer.child(u"movie"_s);
    movie.child(u"ActivePurchase"_s)
        .add(u"id"_s, record->id)
        .add(u"purchase_id"_s, record->id)
        .add(u"movie_product_id"_s, record->productId)
        .add(u"expires"_s, record->expires)
        .add(u"views"_s, record->views);
    movie.child(u"MovieProduct"_s).add(u"id"_s, record->productId).add(u"max_views"_s, record->maxViews);
    return answer;
}

// Records that a movie has arrived on the device. The id is a product id, so the store picks the
// purchase, preferring one whose download is still open.
XmlElement PurchaseApi::movieCompleted(ApiCall &call)
{
    if (!call.user())
        return needLogin();
    if (auto refusal = wrongUser(call, 1))
        return std::move(*refusal);
    auto record = m_context.purchases.latestForProduct(call.user()->id, call.number(0));
    if (!record)
        return Answer::notFound(u"There is no purchase of this product on your account."_s);
    const Catalogue::Product product = m_context.catalogue.product(record->productId);
    // A rental's time starts when its download has completed.
    if (!record->completed && record->typeName == u"Rent"_s && product.movie)
        record->expires = expiryAfter(product.offer->hours);
    record->completed = true;
    m_context.purchases.update(*record);
    XmlElement answer = Answer::success(u"Download Complete"_s, u"Your movie is ready to watch."_s);
    answer.add(u"expires"_s, record->expires);
    answer.child(u"movieProduct"_s).child(u"MovieProduct"_s).add(u"id"_s, record->productId);
    return answer;
}

XmlElement PurchaseApi::confirmTrailer(ApiCall &call)
{
    const Movie *movie = m_context.catalogue.movie(call.number(0));
    if (!movie)
        return Answer::notFound(u"This trailer is not in the catalogue."_s);
    // The format is not known yet, so it is enough that the smaller file fits.
    if (auto refusal = refuseSpace(call, u"spaceAvailable"_s, smallestFile(nullptr)))
        return std::move(*refusal);
    return confirmation(u"Download Trailer"_s, u"Download the trailer of <b>%1</b> for free."_s.arg(movie->title),
                        0, nullptr, call);
}

XmlElement PurchaseApi::grantTrailer(ApiCall &call)
{
    const Movie *movie = m_context.catalogue.movie(call.number(0));
    if (!movie)
        return Answer::notFound(u"This trailer is not in the catalogue."_s);
    if (auto refusal = refuseFileType(call, nullptr))
        return std::move(*refusal);
    // Called after the refusals because it may create an account. The token in the answer is how a
    // visitor gets to use that account afterwards.
    const Buyer receiving = buyer(call);
    m_context.purchases.recordGrant(receiving.account.id, u"trailer"_s, movie->id, call.var(u"fileType"_s));
    XmlElement answer = Answer::success(u"Trailer Download"_s, u"The trailer is now in your Download Box."_s);
    answer.child(u"movie"_s)
        .child(u"Movie"_s)
        .add(u"movie_id"_s, movie->id)
        .add(u"movie_title"_s, movie->title)
        .add(u"movie_artwork"_s, movie->artwork)
        .add(u"trailer_url"_s, call.mediaUrl(Records::sampleMedia(call.var(u"fileType"_s))));
    answer.append(Records::user(receiving.account, receiving.token));
    return answer;
}

XmlElement PurchaseApi::confirmMusic(ApiCall &call)
{
    const MusicVideo *video = m_context.catalogue.musicVideo(call.number(0));
    if (!video)
        return Answer::notFound(u"This music video is not in the catalogue."_s);
    // Music confirmations read the space from AvailableSpace, while trailers and movies use
    // spaceAvailable.
    if (auto refusal = refuseSpace(call, u"AvailableSpace"_s, smallestFile(nullptr)))
        return std::move(*refusal);
    return confirmation(u"Download Music Video"_s,
                        u"Download <b>%1</b> by %2 for free."_s.arg(video->title, video->artiste), 0, nullptr, call);
}

XmlElement PurchaseApi::grantMusic(ApiCall &call)
{
    const MusicVideo *video = m_context.catalogue.musicVideo(call.number(0));
    if (!video)
        return Answer::notFound(u"This music video is not in the catalogue."_s);
    if (auto refusal = refuseFileType(call, nullptr))
        return std::move(*refusal);
    const QString fileType = call.var(u"fileType"_s);
    const Buyer receiving = buyer(call);
    m_context.purchases.recordGrant(receiving.account.id, u"music"_s, video->id, fileType);
    XmlElement answer = Answer::success(u"Tamvor Download"_s, u"The music video is now in your Download Box."_s);
    // The reference is kept so that both children below go into the same element.
    XmlElement &tamvor = answer.child(u"tamvor"_s);
    tamvor.child(u"Tamvor"_s)
        .add(u"music_id"_s, video->id)
        .add(u"music_title"_s, video->title)
        .add(u"music_artiste"_s, video->artiste)
        .add(u"music_album_art"_s, video->albumArt)
        .add(u"video_download_url"_s, call.mediaUrl(Records::sampleMedia(fileType)));
    // Video 12 as mp4 is named "tamvor-12.mp4".
    tamvor.child(u"Video"_s).add(u"filename"_s, u"tamvor-%1.%2"_s.arg(video->id).arg(fileType));
    answer.append(Records::user(receiving.account, receiving.token));
    return answer;
}

// Closes a trailer or music grant of the logged-in user. The kind is part of the lookup because a
// movie and a music video may have the same id.
XmlElement PurchaseApi::grantCompleted(ApiCall &call, const QString &kind)
{
    if (!call.user())
        return needLogin();
    if (auto refusal = wrongUser(call, 1))
        return std::move(*refusal);
    if (!m_context.purchases.completeGrant(call.user()->id, kind, call.number(0)))
        return Answer::notFound(u"There is no such download on your account."_s);
    return Answer::success(u"Download Complete"_s, u"The download has been recorded."_s);
}
