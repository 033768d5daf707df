pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// A filled text field: a leading icon, a label that floats above the text once the field has
// focus or content, an optional trailing item, and a message under it. Placed by hand, not by a
// layout: the sign-in screen's fields then need no layout module before its first frame.
Item {
    id: field

    property string label
    property string iconName
    property string errorText
    property string hintText
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias maximumLength: input.maximumLength
    property alias input: input
    // A password: its text is never handed to accessibility clients, even while shown.
    property bool secret: false
    // An item at the end of the field (a button), made by the user of the field.
    property Item trailing: null
    readonly property bool floated: input.activeFocus || input.text.length > 0

    signal accepted()

    // As a column of the box and the message would be: as wide as the message's text, as tall
    // as the box and the message when there is one, on whole pixels.
    implicitWidth: message.visible ? message.x + Math.ceil(message.implicitWidth) : 0
    implicitHeight: message.visible ? message.y + message.height : box.height

    Rectangle {
        id: box
        width: field.width
        height: Theme.units.fieldHeight
        radius: Theme.units.radiusField
        color: Theme.palette.fieldFill
        border.width: input.activeFocus ? Theme.units.focusWidth : 1
        border.color: input.activeFocus ? Theme.palette.primary
                    : field.errorText.length > 0 ? Theme.palette.error : Theme.palette.outlineVariant

        Icon {
            id: leading
            name: field.iconName
            size: Theme.units.iconMedium
            color: input.activeFocus ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
            anchors.left: parent.left
            anchors.leftMargin: Theme.units.spacingM + Theme.units.spacingXxs
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: field.label
            textFormat: Text.PlainText
            color: input.activeFocus ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
            font.pixelSize: field.floated ? Theme.units.fontCaption : Theme.units.fontBodyLarge
            x: leading.x + leading.width + Theme.units.spacingM
            y: field.floated ? 7 : (parent.height - height) / 2
            Behavior on y { NumberAnimation { duration: Theme.units.durationFast } }
            Accessible.ignored: true
        }
        TextField {
            id: input
            TextEditMenu { secret: field.secret }
            anchors.left: leading.right
            anchors.leftMargin: Theme.units.spacingM
            anchors.right: trailingSlot.left
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.units.spacingXxs
            topPadding: Theme.units.spacingXl
            bottomPadding: Theme.units.spacingXs + Theme.units.spacingXxs
            leftPadding: 0
            maximumLength: 255
            color: Theme.palette.onSurface
            selectByMouse: true
            background: null
            // Read by the accessible interface of secret fields (see secret_field_accessible.h).
            readonly property bool secret: field.secret
            readonly property string accessibleName: field.label
            Accessible.name: field.label
            Accessible.description: field.errorText
            onAccepted: field.accepted()
        }
        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: Theme.units.spacingXs + Theme.units.spacingXxs
            anchors.verticalCenter: parent.verticalCenter
            width: field.trailing ? field.trailing.implicitWidth : Theme.units.spacingS
            height: field.trailing ? field.trailing.implicitHeight : 0
            children: field.trailing ? [field.trailing] : []
        }
    }
    Text {
        id: message
        visible: text.length > 0
        x: Theme.units.spacingM + Theme.units.spacingXxs
        y: box.height + Theme.units.spacingXs
        width: field.width - x
        height: Math.ceil(implicitHeight)
        text: field.errorText.length > 0 ? field.errorText : field.hintText
        textFormat: Text.PlainText
        color: field.errorText.length > 0 ? Theme.palette.error : Theme.palette.onSurfaceVariant
        font.pixelSize: Theme.units.fontCaption
        wrapMode: Text.Wrap
    }
}
