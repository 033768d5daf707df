pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// One row of a card: an icon (or the emblem), a title with an optional line under it,
// and at the end what the row does: a chevron (opens a page or a dialog), an outward arrow
// (opens the browser or the mail program), a switch, or the mark of the chosen option.
// Rows that do something take focus from Tab and answer Enter and Space.
AbstractButton {
    id: row

    enum Kind { Static, Chevron, External, Switch, Choice }

    property int kind: CardRow.Kind.Chevron
    property string iconName
    property string title
    property string subtitle
    // At most this many lines of the subtitle, the rest cut off (0: all of it).
    property int subtitleLines: 0
    property color iconColor: Theme.palette.onSurfaceVariant
    // The emblem instead of an icon (the product row).
    property bool emblem: false
    // A change of the switch is on its way to the service.
    property bool busy: false
    readonly property bool interactive: kind !== CardRow.Kind.Static
    readonly property color accent: Theme.palette.primary

    // Enter does what a click does; Space is handled by the button itself.
    function activate(): void {
        if (!row.enabled || !row.interactive)
            return;
        if (row.checkable) {
            row.toggle();
            row.toggled();
        }
        row.clicked();
    }

    Layout.fillWidth: true
    implicitHeight: Math.max(subtitle.length > 0 ? Theme.units.avatarLarge : Theme.units.avatarMedium, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: Theme.units.spacingL
    rightPadding: Theme.units.spacingL
    topPadding: Theme.units.spacingS
    bottomPadding: Theme.units.spacingS
    checkable: kind === CardRow.Kind.Switch
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: interactive
    opacity: enabled ? 1 : 0.5

    // Kept by the row's accessible interface: the control's own default would replace it.
    readonly property int accessibleRole: kind === CardRow.Kind.Switch ? Accessible.CheckBox
                   : kind === CardRow.Kind.Choice ? Accessible.RadioButton
                   : kind === CardRow.Kind.Static ? Accessible.StaticText
                   : kind === CardRow.Kind.External ? Accessible.Link : Accessible.Button
    Accessible.role: accessibleRole
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checkable: kind === CardRow.Kind.Switch || kind === CardRow.Kind.Choice
    Accessible.checked: checked
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()

    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()

    HoverHandler {
        enabled: row.interactive && row.enabled
        cursorShape: Qt.PointingHandCursor
    }

    // Inset, so that the card's rounded corners stay whole under a hovered first or last row.
    background: Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.units.spacingXs
        radius: Theme.units.radiusCard - Theme.units.spacingXs
        color: !row.interactive ? "transparent"
             : row.down ? Theme.palette.pressed
             : row.hovered ? Theme.palette.hover : "transparent"
        border.width: row.visualFocus ? Theme.units.focusWidth : 0
        border.color: Theme.palette.primary
    }

    contentItem: RowLayout {
        spacing: Theme.units.spacingL

        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: Theme.units.iconLarge + Theme.units.spacingXs
            implicitHeight: Theme.units.iconLarge + Theme.units.spacingXs
            Icon {
                visible: !row.emblem
                anchors.centerIn: parent
                name: row.iconName
                size: Theme.units.iconLarge
                color: row.kind === CardRow.Kind.Choice && row.checked ? Theme.palette.primaryText : row.iconColor
            }
            VelmoraLogo {
                visible: row.emblem
                anchors.centerIn: parent
                size: Theme.units.iconXLarge
                Accessible.ignored: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: Theme.units.spacingXxs
            Label {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: row.kind === CardRow.Kind.Choice && row.checked ? Theme.units.weightSemiBold
                                                                                : Theme.units.weightMedium
                color: Theme.palette.onSurface
                Accessible.ignored: true
            }
            Label {
                objectName: "rowSubtitle"
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: row.subtitleLines > 0 ? row.subtitleLines : 10000
                elide: Text.ElideRight
                font.pixelSize: Theme.units.fontLabel
                color: Theme.palette.onSurfaceVariant
                Accessible.ignored: true
            }
        }
        Spinner {
            objectName: "rowSpinner"
            Layout.alignment: Qt.AlignVCenter
            visible: row.busy
            implicitWidth: Theme.units.iconSmall
            implicitHeight: Theme.units.iconSmall
            color: Theme.palette.primary
            strokeWidth: Theme.units.spinnerStroke
        }
        Icon {
            Layout.alignment: Qt.AlignVCenter
            visible: row.kind === CardRow.Kind.Chevron
            name: "chevron_right"
            size: Theme.units.iconLarge
            color: Theme.palette.onSurfaceVariant
        }
        Icon {
            Layout.alignment: Qt.AlignVCenter
            visible: row.kind === CardRow.Kind.External
            name: "open_in_new"
            size: Theme.units.iconSmall
            color: Theme.palette.onSurfaceVariant
        }
        Icon {
            objectName: "choiceMark"
            Layout.alignment: Qt.AlignVCenter
            visible: row.kind === CardRow.Kind.Choice
            name: row.checked ? "radio_button_checked" : "radio_button_unchecked"
            size: Theme.units.iconLarge
            color: row.checked ? row.accent : Theme.palette.outline
        }
        // The switch's track and thumb; the row itself is the control.
        Rectangle {
            objectName: "switchTrack"
            Layout.alignment: Qt.AlignVCenter
            visible: row.kind === CardRow.Kind.Switch
            implicitWidth: Theme.units.switchWidth
            implicitHeight: Theme.units.switchHeight
            radius: height / 2
            color: row.checked ? Theme.palette.primary : Theme.palette.surfaceVariant
            border.width: 1
            border.color: row.checked ? Theme.palette.primary : Theme.palette.outline
            Rectangle {
                x: row.checked ? parent.width - width - 4 : 4
                anchors.verticalCenter: parent.verticalCenter
                width: Theme.units.iconSmall
                height: Theme.units.iconSmall
                radius: width / 2
                color: row.checked ? Theme.palette.onPrimary : Theme.palette.outline
                Behavior on x { NumberAnimation { duration: Theme.units.durationFast } }
            }
        }
    }
}
