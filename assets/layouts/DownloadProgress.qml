import QtQuick
import Norvi

// A download's progress, drawn over the tile's artwork: the status, a bar
// whose fill shows the share written with the percentage beside it, and the
// control that says what a tap does: "pause" while it runs, "resume" once
// paused, "retry" after a failure (no look: hidden). Looks of the bar:
// "running" and "error"; a failed download turns the whole panel red so that
// the tile to tap again stands out.
Item {
    id: panel
    width: 156
    height: (control.visible ? control.y + control.height : bar.y + bar.height) + 8
    visible: false
    readonly property bool failed: bar.state === "error"
    // What the panel says, as a screen reader reads it: "Downloading 34%".
    readonly property string spoken: visible ? shown.sentence + (percent.visible ? " " + percent.text : "") : ""

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: panel.failed ? "#e0401818" : Theme.scrim
        border.width: panel.failed ? 3 : 0
        border.color: Theme.danger
    }
    // What the download code writes; a percentage goes beside the bar, so the
    // line above it keeps saying what the download is doing.
    Text { textFormat: Text.PlainText; objectName: "Status"; id: status; visible: false }
    Text {
        textFormat: Text.PlainText
        id: shown
        objectName: "statusShown"
        x: 3; y: 6; width: parent.width - 6
        horizontalAlignment: Text.AlignHCenter
        // Room for the longest state, a retry's "The server stopped sending
        // this download; it will try again", at a size a phone user reads: a
        // text never shrinks to fit, it wraps, and the one word too wide for
        // a phone's panel ("Reconnecting…") breaks at its syllable with a
        // hyphen (a soft hyphen, drawn only where the line breaks), and so
        // does a failure's bold "Connection".
        wrapMode: Text.WordWrap
        maximumLineCount: 6
        elide: Text.ElideRight
        // In sentence case, which is narrower and easier to read than the
        // capitals the download code writes; a text already in sentence case
        // (with its sizes, "Needs 1.2 GB, 0.8 GB free") stays as it is.
        // "Connectivity" is wider than a phone's tile at a readable size,
        // and "tap to retry" is what the Retry control under it says.
        readonly property string said: /%$/.test(status.text) ? "DOWNLOADING"
            : status.text === "INTERNET CONNECTIVITY LOST" ? "CONNECTION LOST"
            : status.text.replace(/ — TAP TO RETRY$/, "")
        readonly property string sentence: said !== said.toUpperCase() ? said : said.charAt(0) + said.slice(1).toLowerCase()
        text: sentence.replace(/\b(Recon)(necting)/i, "$1\u00AD$2").replace(/\b(Connec)(tion)/i, "$1\u00AD$2")
        // What a running or paused download is doing is secondary to the
        // control under it that says what a tap does (condensed, so that
        // "Downloading" fits), at the secondary size; a failure is said in
        // white and bold, at the body size.
        color: panel.failed ? Theme.text : Theme.textMuted
        font.family: Theme.condensedFont
        font.pixelSize: panel.failed ? Theme.bodySize : Theme.smallSize
        font.weight: panel.failed ? Theme.labelWeight : Theme.bodyWeight
        font.letterSpacing: -0.6
    }
    Item {
        id: bar
        objectName: "bar"
        property real fraction: 0
        x: 8; y: shown.y + shown.height + 6; width: parent.width - 16 - (percent.visible ? percent.width + 4 : 0); height: 18
        Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.line }
        Rectangle {
            id: fill
            objectName: "fill"
            width: parent.width * Math.max(0, Math.min(1, bar.fraction)); height: parent.height
            // Nearly square ends, so that a small share still reads as a fill.
            radius: 4
            color: Theme.accent
            SequentialAnimation on opacity {
                id: pulse
                running: false
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.55; duration: 600 }
                NumberAnimation { from: 0.55; to: 1; duration: 600 }
            }
        }
        states: [
            State { name: "running"; PropertyChanges { target: pulse; running: true } },
            State { name: "error"; PropertyChanges { target: fill; color: Theme.danger; opacity: 1; width: bar.width } }
        ]
    }
    Text {
        textFormat: Text.PlainText
        id: percent
        objectName: "percent"
        visible: bar.fraction > 0 && !panel.failed
        anchors.right: parent.right; anchors.rightMargin: 6
        anchors.verticalCenter: bar.verticalCenter
        width: implicitWidth
        horizontalAlignment: Text.AlignRight
        text: Math.floor(Math.max(0, Math.min(1, bar.fraction)) * 100 + 0.5) + "%"
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
        font.weight: Theme.labelWeight
    }
    TapButton {
        id: control
        objectName: "downloadControl"
        visible: state !== ""
        Accessible.name: controlCaption.text
        x: 8; y: bar.y + bar.height + 8; width: parent.width - 16
        height: controlCaption.implicitHeight + 12
        RoundedFill {
            anchors.fill: parent
            radius: height / 2
            color: control.pressed ? Theme.accentPressed : Theme.accent
        }
        Text {
            textFormat: Text.PlainText
            id: controlCaption
            objectName: "controlCaption"
            anchors.centerIn: parent
            color: Theme.textOnAccent
            font.family: Theme.condensedFont
            font.pixelSize: Theme.bodySize
            font.weight: Theme.labelWeight
        }
        states: [
            State { name: "pause"; PropertyChanges { target: controlCaption; text: "Pause" } },
            State { name: "resume"; PropertyChanges { target: controlCaption; text: "Resume" } },
            State { name: "retry"; PropertyChanges { target: controlCaption; text: "Retry" } }
        ]
    }
}
