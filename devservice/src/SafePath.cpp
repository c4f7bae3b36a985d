/*
 * Checks a name in two stages: first its text alone, then the file it really leads to on disk. The
 * second stage catches links, which the text cannot reveal.
 */
#include "SafePath.h"

#include <QDir>
#include <QFileInfo>

bool SafePath::isPlainRelative(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.size() > 512)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == u'\\' || c == u':' || c.unicode() == 0x7f)
            return false;
    }
    // Splitting keeps empty parts, so a//b and a trailing slash are refused too.
    for (const QStringView segment : QStringView(name).split(u'/')) {
        if (segment.isEmpty() || segment.startsWith(u'.'))
            return false;
    }
    return true;
}

QString SafePath::resolve(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !isPlainRelative(name))
        return {};
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return {};
    const QFileInfo file(QDir(root).filePath(name));
    const QString canonical = file.canonicalFilePath();
    // The slash matters: with root /srv/media, a bare prefix test would also accept
    // /srv/media2/a.mp4.
    if (canonical.isEmpty() || !file.isFile() || !canonical.startsWith(root + u'/'))
        return {};
    return canonical;
}
