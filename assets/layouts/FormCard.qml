import QtQuick
import Norvi

// The panel an account form sits on; its boxes stack in a column.
Item {
    default property alias fields: column.data
    width: 688
    height: column.height + 88
    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Column {
        id: column
        x: 44; y: 44; width: parent.width - 88
        spacing: 24
    }
}
