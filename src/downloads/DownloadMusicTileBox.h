#pragma once

#include "DownloadTile.h"

// The tile of one tamvordownloads row: plays the finished music video, pauses
// or resumes the download, deletes without a prompt.
class DownloadMusicTileBox : public DownloadTile
{
    Q_OBJECT
public:
    DownloadMusicTileBox(const Ground &ground, Downloads &downloads, const Database::Row &row);

    void firstDisplay() override;
    void StartPlayingMusic();
    void setShareParameters();
    void confirmDeleteMusic();
    void DeleteMusic();

    QString artist;

protected:
    void storeProgress(qint64 bytes, qint64 fileSize) override;
    void markComplete(qint64 bytes) override;
};
