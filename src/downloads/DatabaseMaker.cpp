#include "DatabaseMaker.h"

#include "Database.h"
#include "core/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

void removeWithJournals(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// What was written is on the disk, the file's or the folder's entries.
bool syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}

DatabaseMaker::DatabaseMaker(const QString &filePath)
{
    if (QFileInfo::exists(filePath))
        return;
    std::promise<void> placed;
    m_placed = placed.get_future();
    m_thread = std::thread(&DatabaseMaker::make, filePath, std::move(placed));
}

DatabaseMaker::~DatabaseMaker()
{
    if (m_thread.joinable())
        m_thread.join();
}

void DatabaseMaker::wait()
{
    if (m_placed.valid())
        m_placed.wait();
}

QString DatabaseMaker::makingPath(const QString &filePath)
{
    return filePath + QStringLiteral(".making");
}

// The connection is this thread's own. Its closing moves the log's pages
// into the file and removes the log, so that the one file holds it all when
// it is synced; the rename never replaces a file that came meanwhile.
void DatabaseMaker::make(const QString &filePath, std::promise<void> placed)
{
    const QString making = makingPath(filePath);
    removeWithJournals(making);
    bool made = false;
    {
        Database database(making);
        made = database.makeUnsynced();
    }
    made = made && !QFileInfo::exists(making + QStringLiteral("-wal")) && syncToDisk(making)
           && QFile::rename(making, filePath);
    if (!made) {
        qCWarning(lcDatabase) << "the database could not be made ahead; the downloads make it when they open it";
        removeWithJournals(making);
    }
    placed.set_value();
    if (made && !syncToDisk(QFileInfo(filePath).absolutePath()))
        qCWarning(lcDatabase) << "the database's folder could not be synced";
}
