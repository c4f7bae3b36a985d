#pragma once

#include <QString>
#include <future>
#include <thread>

// A first launch makes the database. Opened and filled in place, the file,
// its write-ahead log and the app's tables cost about seven syncs of the disk,
// tens of milliseconds on a busy one, all between the splash and the home.
// The maker makes the file on a thread of its own while the display is built
// and shown, under a name of its own, without a sync per statement (nobody
// uses it yet), then syncs it whole once and puts it in place under its name;
// a crash on the way leaves at most the unfinished file, which the next
// making replaces. The downloads wait until it is in place (wait()) before
// they open the file; the folder's sync that makes the new name last comes
// after (a power cut before it leaves no file, and the next start makes it
// again). A file that is there already is left alone: the downloads check it
// and set an unusable one aside as before. A making that fails leaves nothing
// behind, and the downloads make the file themselves as they always did.
class DatabaseMaker
{
public:
    // Starts the making if filePath does not exist yet.
    explicit DatabaseMaker(const QString &filePath);
    ~DatabaseMaker();
    DatabaseMaker(const DatabaseMaker &) = delete;
    DatabaseMaker &operator=(const DatabaseMaker &) = delete;

    // Returns once the file is in place, or the making failed (at once when
    // there was none).
    void wait();

    // The name the file is made under before it is put in place.
    static QString makingPath(const QString &filePath);

private:
    static void make(const QString &filePath, std::promise<void> placed);

    std::future<void> m_placed;
    std::thread m_thread;
};
