pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora
import Velmora.Widgets

// The tilted stamp that grows on the card as it is dragged: its strength `progress`, its
// resting angle `angle` (radians). `look` is the controller's reading of both.
Item {
    id: root
    readonly property real strokeWidth: 3.5

    property string text
    property string iconName
    property color color
    property var look: ({ visible: false, opacity: 0, rotation: 0, scale: 1 })

    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight
    visible: look.visible
    rotation: look.rotation
    scale: look.scale
    Accessible.ignored: true

    // How strongly the stamp shows, 0 … 1: its glow and its box are drawn in the one colour,
    // so where they lie over each other their alphas combine into one, drawn once.
    readonly property real strength: look.opacity
    // How much of what lies beneath shows through the glow's steps from `step` outwards.
    function through(step) {
        let rest = 1;
        for (let i = step; i < 3; ++i)
            rest *= 1 - root.strength * 0.45 * root.strength / (i + 2);
        return rest;
    }

    // The glow: the colour spreading around the box in three steps, each step a band from the
    // step inside it outwards.
    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            anchors.centerIn: body
            width: body.width + (index + 1) * 8 * root.strength
            height: body.height + (index + 1) * 8 * root.strength
            radius: Theme.units.radiusField + (index + 1) * Theme.units.spacingXs
            color: "transparent"
            border.width: 4 * root.strength
            border.color: Theme.alpha(root.color, 1 - root.through(index))
        }
    }
    Rectangle {
        id: body
        implicitWidth: row.implicitWidth + 2 * Theme.units.radiusField
        implicitHeight: row.implicitHeight + Theme.units.radiusField
        radius: Theme.units.radiusField
        border.width: root.strokeWidth
        border.color: Theme.alpha(root.color, 1 - root.through(0) * (1 - root.strength))
        color: Theme.alpha(root.color,
                           1 - root.through(0) * (1 - root.strength * (0.16 + 0.24 * root.strength)))

        Row {
            id: row
            anchors.centerIn: parent
            opacity: root.strength
            spacing: Theme.units.spacingS
            Icon {
                name: root.iconName
                size: Theme.units.fontDisplay
                color: Theme.palette.onPhoto
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                // A soft dark shadow under the white letters.
                Label {
                    x: 1
                    y: 2
                    text: label.text
                    textFormat: Text.PlainText
                    font: label.font
                    color: Theme.alpha(Theme.palette.photoFade, 0.3)
                }
                Label {
                    id: label
                    text: root.text
                    textFormat: Text.PlainText
                    color: Theme.palette.onPhoto
                    font.pixelSize: Theme.units.fontDisplay
                    font.weight: Font.Black
                    font.letterSpacing: Theme.units.spacingXxs
                }
            }
        }
    }
}
