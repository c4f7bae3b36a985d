#pragma once

#include <QObject>
#include <QString>
#include <optional>

class DownloadGrants;
class Downloads;
class MoviePurchase;
class PurchasePrompt;
class ServiceAnswer;
struct Ground;

// The operations that the details page and the music tiles start and that
// the purchase and download-request flows (src/purchase) carry out.
class PurchaseCalls : public QObject
{
    Q_OBJECT
public:
    // shownProduct: the catalogue's product shown (MOVIE_INFO); the prompt
    // is parented to parent as well.
    PurchaseCalls(const Ground &ground, const std::optional<ServiceAnswer> &shownProduct, QObject *parent);
    // The purchases ask the downloads (built after the catalogue) about room
    // and the box: the app hands them over once every feature exists.
    void handDownloads(Downloads &downloads);

    // Details page controls; the product ids come from the page's fields and
    // MOVIE_INFO.
    void PreStreamMovie(int streamProductId);
    void PreBuyMovie(int buyProductId);
    void PreRentMovie(int rentProductId);
    void DoDownloadMovie(const QString &fileType);
    void ProcessTrailerDownload(int movieId, const QString &trailerFileName);
    // The download control of a music tile.
    void TamvorConfirmation(int musicId);

    PurchasePrompt &prompt() { return *m_prompt; }
    MoviePurchase &movies() { return *m_movies; }
    DownloadGrants &grants() { return *m_grants; }

signals:
    // Every call, by its operation name (tests watch it).
    void requested(const QString &operation, const QString &argument);

private:
    void ask(const char *operation, const QString &argument);

    PurchasePrompt *m_prompt;
    MoviePurchase *m_movies;
    DownloadGrants *m_grants;
};
