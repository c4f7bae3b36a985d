/*
 * Turns the end of a download, finished or failed, into a system notice when the user is not
 * looking at the download box, and turns a tap on such a notice back into the tile it was about.
 * The tag carries the tile's identity both ways: tell writes it through tagOf, and onActivated
 * takes it apart and emits opened.
 */
#include "DownloadNotices.h"

#include "Downloads.h"
#include "core/Logging.h"
#include "platform/AppLifecycle.h"
#include "platform/SystemNotifier.h"

namespace {

// The order must follow the numeric values of DownloadsBox::List, because tagOf writes int(list)
// and onActivated uses that number as an index here.
constexpr DownloadsBox::List lists[] = {DownloadsBox::List::Movies, DownloadsBox::List::Trailers,
                                        DownloadsBox::List::Music};

// A notice's tag: the tile's list and row key ("1:31").
QString tagOf(DownloadsBox::List list, const QString &key)
{
    return QString::number(int(list)) + QLatin1Char(':') + key;
}

QString named(const QString &title)
{
    // A title of nothing but whitespace counts as empty, which gives "Your download is ready to
    // watch".
    const QString trimmed = title.simplified();
    return trimmed.isEmpty() ? QStringLiteral("Your download") : trimmed;
}

} // namespace

DownloadNotices::DownloadNotices(SystemNotifier &notifier, const AppLifecycle &lifecycle, Downloads &downloads,
                                 QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_lifecycle(lifecycle)
    , m_downloads(downloads)
{
    connect(&notifier, &SystemNotifier::activated, this, &DownloadNotices::onActivated);
}

QString DownloadNotices::finishedTitle(const QString &title)
{
    return named(title) + QStringLiteral(" is ready to watch");
}

QString DownloadNotices::failedTitle(const QString &title)
{
    return named(title) + QStringLiteral(" couldn't be downloaded");
}

// The tile in sight tells it itself. A failure the user knows of already
// is not told again.
void DownloadNotices::tell(DownloadsBox::List list, const QString &key, const QString &title, bool finished)
{
    if (!finished && m_downloads.isFailureKnown(list, key)) {
        qCInfo(lcDownloads) << "a download failed again; the user was told before";
        return;
    }
    // Recorded before the check for sight, so a failure seen only on the tile counts as known too.
    // A finish clears the mark, and a later failure is told again.
    m_downloads.setFailureKnown(list, key, !finished);
    if (m_downloads.isDownloadBoxOpen() && m_lifecycle.isInForeground())
        return;
    qCInfo(lcDownloads) << "a download" << (finished ? "finished" : "failed") << "out of sight: a notice";
    m_notifier.post(tagOf(list, key), finished ? finishedTitle(title) : failedTitle(title),
                    finished ? QStringLiteral("It is in My Box, downloaded to this device.")
                             : QStringLiteral("The download stopped. Open My Box to try again."),
                    finished ? SystemNotifier::Kind::Done : SystemNotifier::Kind::Failed);
}

void DownloadNotices::onActivated(const QString &tag, const QString &activationToken)
{
    bool ok = false;
    const int list = tag.section(QLatin1Char(':'), 0, 0).toInt(&ok);
    if (!ok || list < 0 || list >= int(std::size(lists)))
        return;
    // The key is everything after the first colon, so it may hold colons itself: "1:31" gives
    // lists[1] and "31".
    emit opened(lists[list], tag.section(QLatin1Char(':'), 1), activationToken);
}
