#pragma once

// The Qt Multimedia backend of the app, chosen before the first media object
// exists (Qt reads the choice once per process).
//
// GStreamer: it reports a missing or unplayable source as an error and as
// invalid media and then stops, which is what the player's Error panel needs;
// the FFmpeg backend of Qt 6.4 reports the error but then claims to be
// playing buffered media. For RTMP, GStreamer's librtmp source (rtmpsrc) is
// preferred over rtmp2src, which has been seen to stall on loopback.
//
// QT_MEDIA_BACKEND and GST_PLUGIN_FEATURE_RANK set in the environment win.
namespace MediaBackend {
void choose();
}
