#include "DownloadTileBoxTrailer.h"

#include "Downloads.h"
#include "api/ServiceClient.h"
#include "app/AppRoot.h"
#include "core/Overlays.h"

DownloadTileBoxTrailer::DownloadTileBoxTrailer(AppRoot &root, Downloads &downloads, const Database::Row &row)
    : DownloadTile(root, downloads, row, QStringLiteral("DownloadTileBoxTrailer.qml"))
{
    id = row.value(QStringLiteral("movie_product_id")).toString();
    movie_product_id = id;
    purchaseType = QStringLiteral("Rent");
    url = root.session().addresses().IMAGE;
    w = QStringLiteral("160");
    h = QStringLiteral("240");
}

void DownloadTileBoxTrailer::firstDisplay()
{
    wireMainButton(QStringLiteral("StartPlayer"), [this] { StartPlayingTrailer(); });
    onTap(QStringLiteral("DeleteTrailer"), [this] { confirmDeleteTrailer(); });
    showTitle();
    m_look.setVisible(QStringLiteral("Type"), false);
    decideDownload();
}

void DownloadTileBoxTrailer::StartPlayingTrailer()
{
    playPauseOrResume([this] {
        setShareParameters();
        update_view();
        playLocalFile();
    });
}

void DownloadTileBoxTrailer::setShareParameters()
{
    setShareVisible({QStringLiteral("Check out ") + title + QStringLiteral(" on kelvat."), QString(),
                     m_root.config().publicWebBase() + QStringLiteral("kelvat/view/") + id + QStringLiteral("/Movie"),
                     m_root.session().addresses().IMAGE + artwork});
}

// The view report; its answer and any failure are of no interest.
void DownloadTileBoxTrailer::update_view()
{
    m_root.service().send(Endpoint::MovieViewedPlain, {id}, m_root.session().commonVariables(), this,
                          [](const ServiceAnswer &) {}, {});
}

void DownloadTileBoxTrailer::confirmDeleteTrailer()
{
    m_root.overlays().ShowPrompt(QStringLiteral("Confirm Delete"),
                                 QStringLiteral("Are you sure you want to delete ") + title.toHtmlEscaped()
                                     + QStringLiteral(" trailer?"),
                                 [this] { onConfirmDeleteTrailer(); }, Overlays::DefaultButton::None);
}

void DownloadTileBoxTrailer::onConfirmDeleteTrailer()
{
    deleteFromBox([this] { m_downloads.DeleteTrailer(movie_product_id); }, DownloadsBox::List::Trailers);
}

void DownloadTileBoxTrailer::storeProgress(qint64 bytes, qint64 fileSize)
{
    m_downloads.TrailerDownloadPaused(movie_product_id, bytes, fileSize);
}

void DownloadTileBoxTrailer::markComplete(qint64 bytes)
{
    m_downloads.TrailerDownloaded(movie_product_id, bytes);
}
