#pragma once

#include <thread>

// The system's font list is read once per process, at the first text shown:
// fontconfig reads its configuration files and lists every font, a few
// milliseconds of the event thread before the first frame. Read on a thread
// of its own while the layouts load, it is ready when the first text asks
// (the font database may be used from any thread; a text that asks before
// the list is read waits for it, as it would have read it itself).
class FontListAhead
{
public:
    FontListAhead();
    ~FontListAhead();
    FontListAhead(const FontListAhead &) = delete;
    FontListAhead &operator=(const FontListAhead &) = delete;

private:
    std::thread m_thread;
};
