import QtQuick

// An opaque rounded fill that reads as one solid shape on every scene graph.
//
// Without a GPU the software scene graph paints a rounded Rectangle in
// pieces: four corner pictures, and plain fills between and beside them. It
// rounds a corner picture's place and its size to device pixels each on its
// own, but a plain fill's edges where they fall. Under the phone's
// fractional scale a left corner can then end one pixel before the middle
// fill begins (or a top corner one pixel above the side fills), and a line
// of whatever lies beneath shows through the shape. Two plain fills of the
// same colour beneath it, a band across the middle each way reaching a little
// into the corners, fill those lines: plain fills meet the pixels the same
// way whatever the scale. They lie inside the outline (within a tenth of a
// unit where they reach into the curve) and under the border, so the shape
// looks the same. The GPU scene graph draws the shape whole and needs no
// bands. Only for opaque colours; and where the shape is shown faded (an
// opacity of its own or of a parent: each piece is faded alone, so the bands
// would show through), set `faded`, which leaves them out.
Rectangle {
    id: fill
    // Where the corners' curve ends, as the scene graph cuts the shape.
    readonly property real corner: Math.min(radius, width / 2, height / 2)
    // How far the bands reach into the corners: a seam lies within half a
    // pixel of the corner's end, and two units are nearly a pixel even at
    // the narrowest phone's scale.
    readonly property real overlap: Math.min(2, corner / 4)
    property bool faded: false
    readonly property bool banded: GraphicsInfo.api === GraphicsInfo.Software && corner > 0 && !faded

    Rectangle {
        z: -1
        visible: fill.banded
        color: fill.color
        x: fill.corner - fill.overlap
        width: Math.max(0, fill.width - 2 * x); height: fill.height
    }
    Rectangle {
        z: -1
        visible: fill.banded
        color: fill.color
        y: fill.corner - fill.overlap
        width: fill.width; height: Math.max(0, fill.height - 2 * y)
    }
}
