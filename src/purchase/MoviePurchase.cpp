/*
 * Takes a movie from a tapped offer to a granted purchase. confirm asks the service for a
 * confirmation, whose prompt calls back choose with a file type; the free download enters at
 * choose directly. choose refuses what must not be requested, and GetMovie sends the request with
 * the ids of the product shown. Its answer goes to the account and then to the downloads box,
 * while a failure may put a guest's movie on the unconfirmed list. handDownloads must come before
 * choose or onGetMovie runs, as m_downloads is null until then.
 */
#include "MoviePurchase.h"

#include "FreeSpace.h"
#include "PurchasePrompt.h"
#include "api/ServiceClient.h"
#include "core/AppConfig.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "downloads/Downloads.h"

namespace {

using Kind = MoviePurchase::Kind;

// What tells the kinds apart.
struct KindRow
{
    Kind kind;
    const char *actionWord;      // the prompt's caption
    Endpoint purchase;
    const char *productIdPath;   // in the product shown
    const char *busyText;
};

const KindRow kinds[] = {
    {Kind::Rent, "RENT", Endpoint::ZarnelPurchase, "movie/RentProduct/MovieProduct/id", "Attempting Payment"},
    {Kind::Buy, "BUY", Endpoint::ZarnelPurchase, "movie/BuyProduct/MovieProduct/id", "Attempting Payment"},
    // The free download takes the id right under the rent offer.
    {Kind::FreeDownload, "DOWNLOAD", Endpoint::ZarnelDownload, "movie/RentProduct/id", "Attempting Download"},
    {Kind::Stream, "STREAM", Endpoint::ZarnelPurchase, "movie/StreamProduct/MovieProduct/id", "Attempting Payment"},
};

const KindRow &rowOf(Kind kind)
{
    for (const KindRow &row : kinds)
        if (row.kind == kind)
            return row;
    // Each Kind must have a row in kinds: without one the loop falls through to here, which is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

MoviePurchase::MoviePurchase(const Ground &ground, const std::optional<ServiceAnswer> &shownProduct,
                             PurchasePrompt &prompt, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_shownProduct(shownProduct)
    , m_prompt(prompt)
    , m_unconfirmed(ground.store)
{
}

QString MoviePurchase::movieIdShown() const
{
    // With no product shown the id is empty, and the unconfirmed list holds no empty id, so the
    // guest check then refuses nothing.
    return m_shownProduct ? m_shownProduct->text(QStringLiteral("movie/Movie/movie_id")) : QString();
}

// A guest's purchase of the movie was sent before and never confirmed: had
// it gone through, another one would make a second account and charge again.
bool MoviePurchase::refusedAsUnconfirmedGuestPurchase()
{
    // A logged-in user is let through without a look at the list, even if the same movie was once
    // remembered for a guest.
    if (m_ground.session.isLoggedIn() || !m_unconfirmed.holds(movieIdShown()))
        return false;
    qCInfo(lcPurchase) << "a guest's earlier purchase of this movie is not confirmed; no second one is sent";
    m_ground.overlays.ShowAlert(Texts::purchaseUnknownTitle, Texts::guestPurchaseNotRepeatedMessage);
    return true;
}

void MoviePurchase::confirm(Kind kind, int productId)
{
    if (isUnderWay()) {
        qCInfo(lcPurchase) << "a purchase or confirmation is already under way; the tap is ignored";
        return;
    }
    // Checked before the service is asked, and again in choose, which the free download reaches
    // without a confirmation.
    if (refusedAsUnconfirmedGuestPurchase())
        return;
    m_confirmation.send(m_ground.service, m_ground.overlays, Endpoint::ZarnelConfirmPurchase,
                        {QString::number(productId)}, m_ground.session.commonVariables(), Texts::pleaseWait,
                        Overlays::WaitKind::Ordinary, this,
                        [this, kind](const ServiceAnswer &answer) { onConfirmation(kind, answer); },
                        [this] { m_ground.reactions.onIOError(); });
}

// RentMovie, BuyMovie and StreamMovie.
void MoviePurchase::onConfirmation(Kind kind, const ServiceAnswer &answer)
{
    if (!answer.isSuccess()) {
        m_ground.reactions.showRefusal(answer);
        return;
    }
    // The kind travels inside the callback, so the prompt itself gets only the word for its
    // captions: Kind::Rent gives "RENT", shown as "RENT MP4" and "RENT 3GP".
    m_prompt.ShowPromptNew(answer.caption(), answer.statusMessage(), answer, QStringLiteral("zarnel"),
                           [this, kind](const QString &fileType) { choose(kind, fileType); },
                           QString::fromLatin1(rowOf(kind).actionWord));
}

void MoviePurchase::choose(Kind kind, const QString &fileType)
{
    const std::optional<ServiceAnswer> &product = m_shownProduct;
    if (!product) {
        qCWarning(lcPurchase) << "no product is shown; nothing to buy";
        return;
    }
    if (refusedAsUnconfirmedGuestPurchase())
        return;
    const QString movieId = product->text(QStringLiteral("movie/Movie/movie_id"));
    // The check takes the movie id alone, so neither the kind nor the file format chosen plays a
    // part in it.
    if (m_downloads->isMovieInBox(movieId)) {
        m_ground.overlays.ShowAlert(QStringLiteral("Movie Download"),
                                    QStringLiteral("Sorry your request has been terminated. The selected movie exist in "
                                                   "your Download Box"));
        return;
    }
    // A stream is watched, not kept: it needs no room.
    if (kind != Kind::Stream && refusedForRoom(*m_downloads, m_ground.overlays, m_prompt.offeredBytes(fileType)))
        return;
    // An offer without a known size gets here as well, since refusedForRoom refuses only on a
    // size; the form still tells the service the free bytes.
    GetMovie(kind, fileType);
}

void MoviePurchase::GetMovie(Kind kind, const QString &fileType)
{
    const std::optional<ServiceAnswer> &product = m_shownProduct;
    // GetMovie is public and can be called without choose, so it tests the product and the
    // purchase guard itself.
    if (!product || m_purchase.isUnderWay()) {
        qCInfo(lcPurchase) << "a purchase is already under way; no second request";
        return;
    }
    const KindRow &row = rowOf(kind);
    const QString uid = m_ground.store.text(StoreKey::uid);
    // The order counts: product id first, then the user id, with the literal "undefined" when the
    // store has none.
    const QStringList path{product->text(QString::fromLatin1(row.productIdPath)),
                           uid.isEmpty() ? QStringLiteral("undefined") : uid};
    // Fixed before sending and captured by value, so a failure is judged by who sent the request
    // and for which movie, even if the session or the product shown has changed since.
    const bool byGuest = !m_ground.session.isLoggedIn();
    const QString movieId = product->text(QStringLiteral("movie/Movie/movie_id"));
    FormBody form;
    form.add(QStringLiteral("token"), m_ground.session.token())
        .add(QStringLiteral("id"), movieId)
        .add(QStringLiteral("type"), QString::number(int(kind)))
        .add(QStringLiteral("version"), m_ground.session.version())
        .add(QStringLiteral("platform"), m_ground.session.platformName())
        .add(QStringLiteral("fileType"), fileType)
        .add(QStringLiteral("spaceAvailable"), freeSpaceText(m_ground.config.dataDir));
    m_purchase.send(m_ground.service, m_ground.overlays, row.purchase, path, form, QString::fromLatin1(row.busyText),
                    Overlays::WaitKind::Charge, this, [this](const ServiceAnswer &answer) { onGetMovie(answer); },
                    [this, byGuest, movieId] { onPurchaseFailure(byGuest, movieId); });
}

void MoviePurchase::onPurchaseFailure(bool byGuest, const QString &movieId)
{
    // Any other failure is not remembered, so the guest may try that movie again.
    if (byGuest && m_ground.service.failureMayHaveReachedService())
        m_unconfirmed.remember(movieId);
    m_ground.reactions.onPurchaseFailure(byGuest ? ServiceReactions::Buyer::Guest : ServiceReactions::Buyer::Account);
}

void MoviePurchase::onGetMovie(const ServiceAnswer &answer)
{
    if (!answer.isSuccess()) {
        m_ground.reactions.showRefusal(answer);
        return;
    }
    // The account comes first: a guest whose purchase was granted owns it
    // even when its row cannot be written here.
    takeAccount(answer);
    recordPurchase(answer.node(QStringLiteral("movie")));
}

// A logged-in user's balance is the service's; a guest is logged in by the
// purchase as the account the service made.
void MoviePurchase::takeAccount(const ServiceAnswer &answer)
{
    if (m_ground.session.isLoggedIn()) {
        m_ground.store.setText(StoreKey::balance, answer.text(QStringLiteral("balance")));
        m_ground.store.flush();
    } else {
        m_downloads->storeGrantUser(answer);
    }
}

void MoviePurchase::recordPurchase(const XmlNode &movie)
{
    // A file name or address that cannot be used is recorded all the same, so
    // the purchase is not lost; its tile refuses it and shows the failure.
    if (!m_downloads->addPurchasedMovie(movie)) {
        qCWarning(lcPurchase) << "granted purchase could not be recorded; the next home refresh copies it";
        return;
    }
    // Reached only once the row is recorded, so the profile box does not follow a purchase that
    // could not be.
    if (m_ground.store.boolean(StoreKey::force_update))
        m_ground.overlays.ShowUpdateProfileModal();
}
