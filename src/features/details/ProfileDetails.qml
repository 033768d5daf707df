pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// Another person's full card: name, last seen, photos, bio, facts, interests, and the report
// and block actions. Shown in a sheet (`inSheet`) or beside the deck.
Flickable {
    id: root

    required property AppScope scope
    property userCard card
    property bool inSheet: false
    // The sheet this view sits in, if any: its content's scrolling pulls it up first.
    property ModalSheet sheet: null

    readonly property int stripHeight: 160
    readonly property int stripPhotoWidth: 120

    signal closeSheetRequested()

    contentHeight: column.implicitHeight + 2 * Theme.units.spacingXl
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    onContentYChanged: {
        if (sheet && contentY > 0 && sheet.fraction < sheet.maxFraction) {
            const rest = sheet.grow(contentY);
            contentY = rest;
        }
    }

    ProfileDetailsController {
        id: details
        actions: root.scope ? root.scope.people : null
        card: root.card
        inSheet: root.inSheet
        onCloseSheetRequested: root.closeSheetRequested()
        onToast: (message, error) => Toasts.show(message, error)
    }

    // Built when first wanted: most cards are never reported or blocked.
    LazyModal {
        id: blockDialog
        objectName: "blockDialogLoader"
        source: "qrc:/Velmora/Widgets/ConfirmDialog.qml"
        properties: ({
            objectName: "blockDialog",
            title: "Заблокировать?",
            confirmLabel: "Заблокировать",
            destructive: true
        })
    }
    Binding {
        target: blockDialog.item
        property: "message"
        value: details.blockQuestion
        when: blockDialog.item !== null
    }
    LazyModal {
        id: reportSheet
        objectName: "reportSheetLoader"
        source: "qrc:/Velmora/Widgets/ReportSheet.qml"
        properties: ({
            objectName: "reportSheet",
            options: root.scope ? root.scope.options : null
        })
    }

    ColumnLayout {
        id: column
        x: Theme.units.spacingXl
        y: Theme.units.spacingS
        width: root.width - 2 * Theme.units.spacingXl
        spacing: Theme.units.spacingM

        Label {
            objectName: "detailsTitle"
            Layout.fillWidth: true
            text: details.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.units.fontDisplay
            font.weight: Theme.units.weightExtraBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            objectName: "detailsLastSeen"
            visible: details.lastSeen.length > 0
            Layout.fillWidth: true
            Layout.topMargin: -Theme.units.spacingS
            text: details.lastSeen
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.units.fontLabel
            color: Theme.palette.onSurfaceVariant
        }
        ListView {
            objectName: "detailsStrip"
            visible: details.photoUrls.length >= 2
            Layout.fillWidth: true
            Layout.preferredHeight: root.stripHeight
            orientation: ListView.Horizontal
            spacing: Theme.units.spacingS
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: details.photoUrls
            delegate: RemotePhoto {
                required property string modelData
                width: root.stripPhotoWidth
                height: root.stripHeight
                radius: Theme.units.radiusField
                url: modelData
            }
            // The wheel scrolls the strip sideways, as desktop users expect.
            WheelHandler {
                orientation: Qt.Vertical
                property: "contentX"
                rotationScale: -1
                enabled: parent.contentWidth > parent.width
            }
        }
        Label {
            visible: details.bio.length > 0
            Layout.topMargin: Theme.units.spacingS
            text: "О себе"
            font.pixelSize: Theme.units.fontTitle
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            objectName: "detailsBio"
            visible: details.bio.length > 0
            Layout.fillWidth: true
            text: details.bio
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.units.fontBody
            color: Theme.palette.onSurface
        }
        Flow {
            objectName: "detailsChips"
            visible: details.chips.length > 0
            Layout.fillWidth: true
            spacing: Theme.units.spacingS
            Repeater {
                model: details.chips
                delegate: Chip { required property string modelData; text: modelData }
            }
        }
        Label {
            visible: details.interests.length > 0
            Layout.topMargin: Theme.units.spacingS
            text: "Интересы"
            font.pixelSize: Theme.units.fontTitle
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Flow {
            objectName: "detailsInterests"
            visible: details.interests.length > 0
            Layout.fillWidth: true
            spacing: Theme.units.spacingS
            Repeater {
                model: details.interests
                delegate: Chip { required property string modelData; text: modelData }
            }
        }
        OutlinedAction {
            objectName: "detailsReport"
            Layout.topMargin: Theme.units.spacingM
            Layout.fillWidth: true
            text: "Пожаловаться"
            iconName: "flag"
            tint: Theme.palette.onSurface
            onClicked: details.report(reportSheet.request)
        }
        OutlinedAction {
            objectName: "detailsBlock"
            Layout.fillWidth: true
            text: "Заблокировать"
            iconName: "block"
            tint: Theme.palette.error
            onClicked: details.block(blockDialog.request)
        }
    }

    component Chip: Rectangle {
        property alias text: chipLabel.text
        implicitWidth: chipLabel.implicitWidth + 2 * Theme.units.spacingM
        implicitHeight: chipLabel.implicitHeight + Theme.units.spacingS + Theme.units.spacingXs
        width: Math.min(implicitWidth, column.width)
        radius: Theme.units.radiusSmall
        color: "transparent"
        border.width: 1
        border.color: Theme.palette.outlineVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: chipLabel.text
        Label {
            id: chipLabel
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Theme.units.spacingM)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.units.fontLabel
            color: Theme.palette.onSurface
        }
    }

    component OutlinedAction: Button {
        id: action
        property string iconName
        property color tint
        flat: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Row {
            spacing: Theme.units.spacingS
            Icon { name: action.iconName; size: Theme.units.iconSmall; color: action.tint; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: action.text
                textFormat: Text.PlainText
                color: action.tint
                font.pixelSize: Theme.units.fontBody
                font.weight: Theme.units.weightSemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            implicitHeight: Theme.units.touchTarget
            radius: Theme.units.radiusButton
            color: action.down ? Theme.palette.pressed
                 : action.hovered ? Theme.palette.hover : "transparent"
            border.width: action.visualFocus ? Theme.units.focusWidth : 1
            border.color: action.visualFocus ? Theme.palette.primary : action.tint
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }
}
