#pragma once

// The Qt Multimedia backend of the app, chosen before the first media object
// exists (Qt reads the choice once per process).
//
// GStreamer: it reports a missing or unplayable source as an error and as
// invalid media and then stops, which is what the player's Error panel needs;
// the FFmpeg backend of Qt 6.4 reports the error but then claims to be
// playing buffered media.
//
// RTMP goes through GStreamer's own RTMP source (rtmp2src), never the
// librtmp one (rtmpsrc). librtmp is not safe across threads, and rtmpsrc
// uses one connection from two: the events the pipeline sends upstream (the
// flush when the picture's output is set, the seek Qt makes on stop) reach
// librtmp on the stream's thread while the source's own thread is reading
// from it, which crashed in RTMP_SendPacket and RTMP_ReadPacket; and its
// blocking reads keep a closing stream's thread inside librtmp for as long
// as a quiet server stays connected. rtmp2src connects and reads on a loop
// of its own, refuses seeks, gives up on a server that does not answer
// within its timeout, and is cancelled at once when the stream stops.
//
// HTTP stays on GStreamer's first choice, souphttpsrc. The other HTTP source
// this system has, curlhttpsrc, plays every stream the player's suites play,
// but it has no stall timeout (only one on the whole transfer, which a long
// film outlasts, and off by default) and follows any number of redirects: a
// server that takes the connection and says nothing keeps the player
// buffering for good, where souphttpsrc fails it after 15 s and the player
// shows its Error panel.
//
// QT_MEDIA_BACKEND and GST_PLUGIN_FEATURE_RANK set in the environment win.
namespace MediaBackend {
void choose();
}
