#include "DatabaseMaker.h"

#include "Database.h"
#include "core/Logging.h"

#include <QFile>
#include <QFileInfo>

DatabaseMaker::DatabaseMaker(const QString &filePath)
{
    if (!QFileInfo::exists(filePath))
        m_thread = std::thread(&DatabaseMaker::make, filePath);
}

DatabaseMaker::~DatabaseMaker()
{
    wait();
}

void DatabaseMaker::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

// The connection is this thread's own and closed before the thread ends; a
// new file has no rows, so no account is handed to the movies' table.
void DatabaseMaker::make(const QString &filePath)
{
    bool made = false;
    {
        Database database(filePath);
        made = database.DatabaseConnection() && database.createAppTables(QString());
    }
    if (made)
        return;
    qCWarning(lcDatabase) << "the database could not be made ahead; the downloads make it when they open it";
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(filePath + QLatin1String(suffix));
}
