#pragma once

#include <QString>
#include <QStringList>

class MediaEngine;

// Finds and loads the media module (libnorvimedia.so, the playback code that
// uses Qt Multimedia) the first time a stream is made, and never unloads it.
// Only the event thread calls it.
//
// Where it is looked for, in this order:
//   NORVI_MEDIA_MODULE (the full path, for tests and odd layouts),
//   next to the executable (the build tree, a plain copy),
//   ../lib/norvi/ from the executable (an install).
// A module that is missing or broken is logged with every place tried;
// engine() then says nullptr, the stream fails as unplayable, so the player
// shows its Error panel, and the next stream looks again.
namespace MediaModule {

inline constexpr const char *fileName = "libnorvimedia.so";
inline constexpr const char *pathVariable = "NORVI_MEDIA_MODULE";

// The engine, loaded at the first call that finds it; nullptr until then.
MediaEngine *engine();
// Whether the module is loaded (it never is before the first stream).
bool isLoaded();
// The places looked in, in order.
QStringList candidates();
// The streams' threads given up to limitMs to end (true when no module).
bool finishStreams(int limitMs);

}
