/*
 * Announces each purchase or download call through requested(), then forwards it to the movie
 * purchases or the download grants. Both work through one shared prompt, and both receive the
 * downloads later through handDownloads().
 */
#include "PurchaseCalls.h"

#include "core/Logging.h"
#include "purchase/DownloadGrants.h"
#include "purchase/MoviePurchase.h"
#include "purchase/PurchasePrompt.h"

// The prompt has to exist before the two flows that take a reference to it; the declaration order
// of the members in the class ensures this, not the order written here.
PurchaseCalls::PurchaseCalls(const Ground &ground, const std::optional<ServiceAnswer> &shownProduct, QObject *parent)
    : QObject(parent)
    , m_prompt(new PurchasePrompt(ground, parent))
    , m_movies(new MoviePurchase(ground, shownProduct, *m_prompt, this))
    , m_grants(new DownloadGrants(ground, *m_prompt, this))
{
}

void PurchaseCalls::handDownloads(Downloads &downloads)
{
    m_movies->handDownloads(downloads);
    m_grants->handDownloads(downloads);
}

void PurchaseCalls::ask(const char *operation, const QString &argument)
{
    qCDebug(lcPurchase) << operation;
    // Emitted before the flow is called, so a directly connected listener runs before the
    // operation has any effect.
    emit requested(QString::fromLatin1(operation), argument);
}

void PurchaseCalls::PreStreamMovie(int streamProductId)
{
    ask("PreStreamMovie", QString::number(streamProductId));
    m_movies->PreStreamMovie(streamProductId);
}

void PurchaseCalls::PreBuyMovie(int buyProductId)
{
    ask("PreBuyMovie", QString::number(buyProductId));
    m_movies->PreBuyMovie(buyProductId);
}

void PurchaseCalls::PreRentMovie(int rentProductId)
{
    ask("PreRentMovie", QString::number(rentProductId));
    m_movies->PreRentMovie(rentProductId);
}

void PurchaseCalls::DoDownloadMovie(const QString &fileType)
{
    ask("DoDownloadMovie", fileType);
    m_movies->DoDownloadMovie(fileType);
}

void PurchaseCalls::ProcessTrailerDownload(int movieId, const QString &trailerFileName)
{
    // Listeners get the movie id alone; the trailer's file name goes only to the grants.
    ask("ProcessTrailerDownload", QString::number(movieId));
    m_grants->ProcessTrailerDownload(movieId, trailerFileName);
}

void PurchaseCalls::TamvorConfirmation(int musicId)
{
    ask("TamvorConfirmation", QString::number(musicId));
    m_grants->TamvorConfirmation(musicId);
}
