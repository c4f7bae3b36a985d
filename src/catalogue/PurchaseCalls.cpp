#include "PurchaseCalls.h"

#include "app/AppRoot.h"
#include "app/Logging.h"

PurchaseCalls::PurchaseCalls(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void PurchaseCalls::ask(const char *operation, const QString &argument)
{
    qCInfo(lcPurchase) << operation << "is not built yet";
    emit requested(QString::fromLatin1(operation), argument);
}

void PurchaseCalls::PreStreamMovie(int streamProductId) { ask("PreStreamMovie", QString::number(streamProductId)); }
void PurchaseCalls::PreBuyMovie(int buyProductId) { ask("PreBuyMovie", QString::number(buyProductId)); }
void PurchaseCalls::PreRentMovie(int rentProductId) { ask("PreRentMovie", QString::number(rentProductId)); }
void PurchaseCalls::DoDownloadMovie(const QString &fileType) { ask("DoDownloadMovie", fileType); }
void PurchaseCalls::ProcessTrailerDownload(int movieId, const QString &) { ask("ProcessTrailerDownload", QString::number(movieId)); }
void PurchaseCalls::TamvorConfirmation(int musicId) { ask("TamvorConfirmation", QString::number(musicId)); }
