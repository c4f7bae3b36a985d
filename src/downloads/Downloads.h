#pragma once

#include "api/XmlNode.h"

#include <QObject>

class AppRoot;

// Downloads and local storage: the database, the download engine, the
// download tiles, the downloads box and the download reports.
class Downloads : public QObject
{
    Q_OBJECT
public:
    explicit Downloads(AppRoot &root);

    // Opens the database file and creates the download and country tables.
    void openDatabase();
    void CreateTamvorVideoTable();
    void RefreshDownloadBox();
    void ShowDownloadBox();
    void HideDownloadBox();
    bool isDownloadBoxOpen() const { return false; }
    // Records purchased movies of a home answer that the downloads table lacks.
    void SyncPrevDownloads(const QList<XmlNode> &movies);

private:
    AppRoot &m_root;
};
