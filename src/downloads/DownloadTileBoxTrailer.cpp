/*
 * Gives the shared tile behaviour of DownloadTile what a trailer needs: the constructor takes the
 * tile's identity from its database row, firstDisplay wires the taps before it lets the base class
 * decide about the download, and progress, completion and deletion go back through Downloads to
 * the row, under movie_product_id.
 */
#include "DownloadTileBoxTrailer.h"

#include "Downloads.h"
#include "api/ServiceClient.h"
#include "core/AppConfig.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/Session.h"

DownloadTileBoxTrailer::DownloadTileBoxTrailer(const Ground &ground, Downloads &downloads, const Database::Row &row)
    : DownloadTile(ground, downloads, row, QStringLiteral("DownloadTileBoxTrailer.qml"))
{
    // For a trailer both ids are the same value, because Downloads::DownloadTrailer stores the
    // movie's own id in the movie_product_id column. The view report and the share link use id,
    // the database calls use movie_product_id.
    id = row.value(QStringLiteral("movie_product_id")).toString();
    movie_product_id = id;
    purchaseType = QStringLiteral("Rent");
    url = ground.session.addresses().IMAGE;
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
        // The report is sent without waiting for its answer, so playback starts whatever the
        // service says.
        update_view();
        playLocalFile();
    });
}

void DownloadTileBoxTrailer::setShareParameters()
{
    setShareVisible({QStringLiteral("Check out ") + title + QStringLiteral(" on kelvat."), QString(),
                     m_ground.config.publicWebBase() + QStringLiteral("kelvat/view/") + id + QStringLiteral("/Movie"),
                     m_ground.session.addresses().IMAGE + artwork});
}

// The view report; its answer and any failure are of no interest.
void DownloadTileBoxTrailer::update_view()
{
    m_ground.service.send(Endpoint::MovieViewedPlain, {id}, m_ground.session.commonVariables(), this,
                          [](const ServiceAnswer &) {}, {});
}

void DownloadTileBoxTrailer::confirmDeleteTrailer()
{
    // Escaping keeps a character such as & or < in a title from being read as markup in the
    // prompt.
    m_ground.overlays.ShowPrompt(QStringLiteral("Confirm Delete"),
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
