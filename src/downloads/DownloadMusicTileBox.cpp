/*
 * Fills a download tile from the database row of a music video and passes its taps and download
 * events on to the music video calls of Downloads. The constructor copies the row's values, then
 * firstDisplay wires the buttons, sets the texts and ends with decideDownload. Deletion, progress
 * and completion all name the item by movie_product_id.
 */
#include "DownloadMusicTileBox.h"

#include "Downloads.h"
#include "core/AppConfig.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/Session.h"

DownloadMusicTileBox::DownloadMusicTileBox(const Ground &ground, Downloads &downloads, const Database::Row &row)
    : DownloadTile(ground, downloads, row, QStringLiteral("DownloadMusicTileBox.qml"))
{
    // The music_id serves twice: as id it ends the share link, as movie_product_id it is the key
    // handed to Downloads.
    id = row.value(QStringLiteral("music_id")).toString();
    movie_product_id = id;
    artist = row.value(QStringLiteral("artist")).toString();
    purchaseType = QStringLiteral("Rent");
    url = ground.session.addresses().IMAGE_MUSIC;
    w = QStringLiteral("210");
    h = QStringLiteral("140");
}

void DownloadMusicTileBox::firstDisplay()
{
    wireMainButton(QStringLiteral("playMusicVideo"), [this] { StartPlayingMusic(); });
    onTap(QStringLiteral("DeleteMusicVideo"), [this] { confirmDeleteMusic(); });
    showTitle();
    m_look.setText(QStringLiteral("music_artist"), artist);
    m_look.setVisible(QStringLiteral("Type"), false);
    decideDownload();
}

void DownloadMusicTileBox::StartPlayingMusic()
{
    // The share texts are set before playback starts, and only when playPauseOrResume runs this
    // callback.
    playPauseOrResume([this] {
        setShareParameters();
        playLocalFile();
    });
}

void DownloadMusicTileBox::setShareParameters()
{
    setShareVisible({QStringLiteral("Check out ") + title + QStringLiteral(" music video on Tamvor"), QString(),
                     m_ground.config.publicWebBase() + QStringLiteral("tamvor/watch/") + id,
                     m_ground.session.addresses().IMAGE_MUSIC + artwork});
}

// A delete cannot be undone (the file goes with the row), so it asks first,
// as a trailer's does, and only a tap on its confirm deletes.
void DownloadMusicTileBox::confirmDeleteMusic()
{
    // The title is escaped so that a character such as < or & in it is not read as markup in the
    // prompt.
    m_ground.overlays.ShowPrompt(QStringLiteral("Confirm Delete"),
                                 QStringLiteral("Are you sure you want to delete ") + title.toHtmlEscaped()
                                     + QStringLiteral(" music video?"),
                                 [this] { DeleteMusic(); }, Overlays::DefaultButton::None);
}

void DownloadMusicTileBox::DeleteMusic()
{
    // The tap is dropped before the deletion starts, so that the button cannot ask for the same
    // delete again.
    disconnectTap(QStringLiteral("DeleteMusicVideo"));
    deleteFromBox([this] { m_downloads.DeleteMusicVideo(movie_product_id); }, DownloadsBox::List::Music);
}

void DownloadMusicTileBox::storeProgress(qint64 bytes, qint64 fileSize)
{
    m_downloads.MusicVideoDownloadPaused(movie_product_id, bytes, fileSize);
}

void DownloadMusicTileBox::markComplete(qint64 bytes)
{
    m_downloads.MusicVideoDownloaded(movie_product_id, bytes);
}
