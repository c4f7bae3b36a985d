#include "Downloads.h"

#include "app/AppRoot.h"

Downloads::Downloads(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void Downloads::openDatabase() {}
void Downloads::CreateTamvorVideoTable() {}
void Downloads::RefreshDownloadBox() {}
void Downloads::ShowDownloadBox() {}
void Downloads::HideDownloadBox() {}
void Downloads::SyncPrevDownloads(const QList<XmlNode> &) {}
