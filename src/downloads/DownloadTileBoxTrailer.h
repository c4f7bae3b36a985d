#pragma once

#include "DownloadTile.h"

// The tile of one trailerdownloads row: plays the finished trailer (after its
// view report), pauses or resumes the download, deletes after a prompt.
class DownloadTileBoxTrailer : public DownloadTile
{
    Q_OBJECT
public:
    DownloadTileBoxTrailer(const Ground &ground, Downloads &downloads, const Database::Row &row);

    void firstDisplay() override;
    void StartPlayingTrailer();
    void setShareParameters();
    void update_view();
    void confirmDeleteTrailer();
    void onConfirmDeleteTrailer();

protected:
    void storeProgress(qint64 bytes, qint64 fileSize) override;
    void markComplete(qint64 bytes) override;
};
