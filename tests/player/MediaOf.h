#pragma once

#include "media/ModuleStream.h"
#include "player/PlayerBase.h"

#include <QtGlobal>

// The media module's stream inside a player, for the suites that watch the
// pipeline itself (its status, its threads, its sink). They link the module.
inline MediaStream &mediaOf(PlayerBase *player)
{
    EngineStream *stream = player->stream().engineStream();
    if (!stream)
        qFatal("the player has no media stream: the media module did not load");
    return ModuleStream::of(stream);
}
