#pragma once

// What a stream tells its player, in the player's own terms. StreamReporter
// derives them from the media player's status, state and error signals.
enum class StreamReport {
    Connected,     // the source answered and its first data arrived (once)
    End,           // playing stopped at the end
    Paused,
    Resumed,
    NotFound,      // the source cannot be opened or played (once)
    BufferEmpty,   // playback stalled for want of data
    Seek,          // a seek was carried out
    BufferFull,    // enough data again: playback goes on
};
