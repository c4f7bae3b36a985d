#pragma once

#include "DownloadsBox.h"

#include <QObject>
#include <QString>

class AppLifecycle;
class Downloads;
class SystemNotifier;

// A notice of the system's own when a download finishes or fails while the
// user cannot see its tile (the downloads box closed, or the app in the
// background): "The Silent Harbour is ready to watch". A failure is told
// once: a download that fails again at the next start, before the user
// tried it again, posts nothing; nor does one he saw fail in the box.
// Activating the notice
// asks for the box open on that tile (opened(), with the activation token
// the window comes to the front with; empty when the system gave none).
class DownloadNotices : public QObject
{
    Q_OBJECT
public:
    DownloadNotices(SystemNotifier &notifier, const AppLifecycle &lifecycle, Downloads &downloads,
                    QObject *parent = nullptr);

    // A tile's download ended (key: its row key in its list).
    void tell(DownloadsBox::List list, const QString &key, const QString &title, bool finished);

    static QString finishedTitle(const QString &title);
    static QString failedTitle(const QString &title);

signals:
    void opened(DownloadsBox::List list, const QString &key, const QString &activationToken);

private:
    void onActivated(const QString &tag, const QString &activationToken);

    SystemNotifier &m_notifier;
    const AppLifecycle &m_lifecycle;
    Downloads &m_downloads;
};
