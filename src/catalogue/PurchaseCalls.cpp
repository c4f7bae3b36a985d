#include "PurchaseCalls.h"

#include "app/AppRoot.h"
#include "core/Logging.h"
#include "purchase/DownloadGrants.h"
#include "purchase/MoviePurchase.h"
#include "purchase/PurchasePrompt.h"

PurchaseCalls::PurchaseCalls(AppRoot &root)
    : QObject(&root)
    , m_prompt(new PurchasePrompt(root))
    , m_movies(new MoviePurchase(root, *m_prompt, this))
    , m_grants(new DownloadGrants(root, *m_prompt, this))
{
}

void PurchaseCalls::ask(const char *operation, const QString &argument)
{
    qCDebug(lcPurchase) << operation;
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
    ask("ProcessTrailerDownload", QString::number(movieId));
    m_grants->ProcessTrailerDownload(movieId, trailerFileName);
}

void PurchaseCalls::TamvorConfirmation(int musicId)
{
    ask("TamvorConfirmation", QString::number(musicId));
    m_grants->TamvorConfirmation(musicId);
}
