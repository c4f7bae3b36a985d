#pragma once

#include <QObject>
#include <QString>

class AppRoot;

// The operations that the details page and the music tiles start but that
// the purchase and download-request flows carry out. Until those land, each
// only logs that it was asked for.
class PurchaseCalls : public QObject
{
    Q_OBJECT
public:
    explicit PurchaseCalls(AppRoot &root);

    // Details page controls; the product ids come from the page's fields and
    // MOVIE_INFO.
    void PreStreamMovie(int streamProductId);
    void PreBuyMovie(int buyProductId);
    void PreRentMovie(int rentProductId);
    void DoDownloadMovie(const QString &fileType);
    void ProcessTrailerDownload(int movieId, const QString &trailerFileName);
    // The download control of a music tile.
    void TamvorConfirmation(int musicId);

signals:
    // Every call, by its operation name (tests watch it).
    void requested(const QString &operation, const QString &argument);

private:
    void ask(const char *operation, const QString &argument);
    AppRoot &m_root;
};
