#pragma once

#include <QString>
#include <thread>

// A first launch makes the database: the file, its write-ahead log and the
// app's tables cost about seven syncs of the disk, tens of milliseconds on a
// slow one, which would all lie between the splash and the home. The maker
// makes them on a thread of its own while the display is built and shown;
// the downloads wait for it (wait()) before they open the file. A file that
// is there already is left alone: the downloads check it and set an
// unusable one aside as before. A making that fails leaves no file behind,
// so that the downloads make it themselves and say what went wrong.
class DatabaseMaker
{
public:
    // Starts the making if filePath does not exist yet.
    explicit DatabaseMaker(const QString &filePath);
    ~DatabaseMaker();
    DatabaseMaker(const DatabaseMaker &) = delete;
    DatabaseMaker &operator=(const DatabaseMaker &) = delete;

    // Returns once the making is done (at once when there was none).
    void wait();

private:
    static void make(const QString &filePath);

    std::thread m_thread;
};
