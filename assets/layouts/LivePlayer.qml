import QtQuick
import Norvi

// The live channel's player: the video player's layout with only its close
// control; a live stream has no position, no pause and no end.
PlayerView {
    objectName: "RTMPPlayer"
    live: true
}
