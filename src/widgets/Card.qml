pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Core

// A card in the surface colour with the card radius, holding its children in a column.
Rectangle {
    id: card

    default property alias rows: column.data
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    radius: Theme.units.radiusCard
    color: Theme.palette.surface
    clip: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
    }
}
