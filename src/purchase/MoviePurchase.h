#pragma once

#include "RequestGuard.h"
#include "UnconfirmedGuestPurchases.h"

#include <QObject>
#include <QString>
#include <optional>

class Downloads;
class PurchasePrompt;
class ServiceAnswer;
class XmlNode;
struct Ground;

// Renting, buying and streaming a movie, and its free download: the
// confirmation with its prompt, the duplicate check, the purchase request and
// the granted purchase's row in the downloads box. The product ids come from
// the details page and from the product shown (MOVIE_INFO).
//
// One tap, one charge: from the tap until its answer or failure, a purchase
// (and the confirmation before it) holds its own guard, whatever else shows
// or hides the busy indicator meanwhile; no confirmation or purchase starts
// while one is under way. Its wait shows above every other. A purchase whose
// answer cannot be read records nothing: the user is told the outcome is
// unknown and the account's purchases are read again. A guest's has no
// account here to read again: the user is told so, and the movie is not sold
// to a guest again on this phone (it could charge twice).
class MoviePurchase : public QObject
{
    Q_OBJECT
public:
    // The service's number of each kind.
    enum class Kind { Rent = 0, Buy = 1, FreeDownload = 2, Stream = 3 };

    // shownProduct: the catalogue's product shown (MOVIE_INFO), which it
    // alone writes.
    MoviePurchase(const Ground &ground, const std::optional<ServiceAnswer> &shownProduct, PurchasePrompt &prompt,
                  QObject *parent);
    // The downloads are built after the catalogue that owns this: the app
    // hands them over once every feature exists, before any tap.
    void handDownloads(Downloads &downloads) { m_downloads = &downloads; }

    void PreRentMovie(int rentProductId) { confirm(Kind::Rent, rentProductId); }
    void PreBuyMovie(int buyProductId) { confirm(Kind::Buy, buyProductId); }
    void PreStreamMovie(int streamProductId) { confirm(Kind::Stream, streamProductId); }

    // The prompt's choices and the free control.
    void DoRentMovie(const QString &fileType) { choose(Kind::Rent, fileType); }
    void DoBuyMovie(const QString &fileType) { choose(Kind::Buy, fileType); }
    void DoStreamMovie(const QString &fileType) { choose(Kind::Stream, fileType); }
    void DoDownloadMovie(const QString &fileType) { choose(Kind::FreeDownload, fileType); }

    void GetMovie(Kind kind, const QString &fileType);
    // A confirmation or a purchase is waiting for its answer.
    bool isUnderWay() const { return m_purchase.isUnderWay() || m_confirmation.isUnderWay(); }
    void onGetMovie(const ServiceAnswer &answer);

private:
    void confirm(Kind kind, int productId);
    void onConfirmation(Kind kind, const ServiceAnswer &answer);
    void choose(Kind kind, const QString &fileType);
    void onPurchaseFailure(bool byGuest, const QString &movieId);
    bool refusedAsUnconfirmedGuestPurchase();
    QString movieIdShown() const;
    void takeAccount(const ServiceAnswer &answer);
    void recordPurchase(const XmlNode &movie);

    const Ground &m_ground;
    const std::optional<ServiceAnswer> &m_shownProduct;
    Downloads *m_downloads = nullptr;
    PurchasePrompt &m_prompt;
    RequestGuard m_purchase;
    RequestGuard m_confirmation;
    UnconfirmedGuestPurchases m_unconfirmed;
};
