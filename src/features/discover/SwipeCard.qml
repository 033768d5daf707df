pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// One person of the deck: the photo with paging by the card's halves, the photo bars, the
// chips, the name line, the info line, up to four interests, "Подробнее об анкете" and the
// "Ещё" menu. Without actions (`interactive` false) it is a plain picture of the card: the
// next card, the flying card, the own-card preview.
Item {
    id: root

    property userCard card
    // Which actions the card offers; a card with none is a plain picture.
    property bool showDetails: false
    property bool showReport: false
    property bool showBlock: false
    readonly property bool interactive: showDetails || showReport || showBlock
    readonly property alias title: person.title
    // Whether the photo (not its placeholder) is shown.
    readonly property bool photoShown: photo.ready

    readonly property color likedColor: Theme.palette.brand
    readonly property color boostColor: Theme.palette.boost
    readonly property color onlineColor: Theme.palette.online
    readonly property color verifiedColor: Theme.palette.verifiedOnPhoto
    readonly property int barHeight: 3

    signal detailsRequested()
    signal reportRequested()
    signal blockRequested()

    Accessible.role: Accessible.Grouping
    Accessible.name: person.spokenTitle

    SwipeCardModel {
        id: person
        card: root.card
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Theme.units.radiusCard
        color: Theme.palette.surfaceVariant

        RemotePhoto {
            id: photo
            objectName: "cardPhoto"
            anchors.fill: parent
            url: person.photoUrl
            radius: frame.radius
            // The name and the lines under it stay readable on any photo: drawn with the photo
            // when it can be, else by the gradient below.
            fade: Theme.palette.photoFade
        }
        Rectangle {
            anchors.fill: parent
            visible: !photo.fadeDrawn
            radius: frame.radius
            gradient: Gradient {
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1.0; color: Theme.palette.photoFade }
            }
        }
        // The halves page through the photos; drags pass on to the card area.
        Row {
            anchors.fill: parent
            visible: root.interactive && person.photoCount >= 2
            TapHandlerZone { objectName: "previousPhoto"; delta: -1 }
            TapHandlerZone { objectName: "nextPhoto"; delta: 1 }
        }
        Row {
            id: bars
            objectName: "photoBars"
            visible: person.photoCount >= 2
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.units.spacingM
            spacing: Theme.units.spacingXs
            Repeater {
                model: person.photoCount
                delegate: Rectangle {
                    required property int index
                    width: (bars.width - (person.photoCount - 1) * bars.spacing) / person.photoCount
                    height: root.barHeight
                    radius: height / 2
                    color: index === person.photoIndex ? Theme.palette.onPhoto : Theme.palette.onPhotoFaint
                }
            }
        }
        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.units.spacingM
            anchors.topMargin: person.photoCount >= Theme.units.spacingXxs ? Theme.units.spacingM + root.barHeight + Theme.units.spacingS
                                                     : Theme.units.spacingM
            spacing: Theme.units.spacingS

            CardChip {
                visible: person.likedYou
                iconName: "favorite"
                text: "Вы понравились"
                color: root.likedColor
            }
            Item { Layout.fillWidth: true }
            CardChip {
                visible: person.boosted
                iconName: "bolt"
                text: "В центре внимания"
                color: root.boostColor
            }
            RoundButton {
                id: menuButton
                objectName: "cardMenuButton"
                visible: root.showReport || root.showBlock
                text: "Ещё"
                display: AbstractButton.IconOnly
                focusPolicy: Qt.StrongFocus
                implicitWidth: Theme.units.controlHeightSmall
                implicitHeight: Theme.units.controlHeightSmall
                padding: 0
                ToolTip.text: text
                ToolTip.visible: hovered || visualFocus
                Accessible.name: text
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: Icon { name: "more_horiz"; size: Theme.units.iconSmall; color: Theme.palette.onPhoto }
                background: Rectangle {
                    radius: width / 2
                    color: menuButton.hovered ? Theme.palette.shadeOnPhotoHover : Theme.palette.shadeOnPhoto
                    border.width: menuButton.visualFocus ? Theme.units.focusWidth : 0
                    border.color: Theme.palette.onPhoto
                }
                onClicked: cardMenu.open()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                Menu {
                    id: cardMenu
                    objectName: "cardMenu"
                    y: menuButton.height
                    CardMenuItem {
                        objectName: "cardMenuReport"
                        visible: root.showReport
                        text: "Пожаловаться"
                        iconName: "flag"
                        onTriggered: root.reportRequested()
                    }
                    CardMenuItem {
                        objectName: "cardMenuBlock"
                        visible: root.showBlock
                        text: "Заблокировать"
                        iconName: "block"
                        onTriggered: root.blockRequested()
                    }
                }
            }
        }
        ColumnLayout {
            // Toasts show above the name and the details button.
            readonly property bool keepsToastAbove: true
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.units.spacingL
            spacing: Theme.units.spacingXs

            // The name at its own width, cut only when the marks after it would not fit; the
            // marks follow the name, the filler takes the rest.
            RowLayout {
                id: nameRow
                Layout.fillWidth: true
                spacing: Theme.units.spacingS
                Label {
                    objectName: "cardTitle"
                    readonly property bool mayElide: true
                    Layout.fillWidth: true
                    // Up to whole pixels: a layout rounds a width, and a fraction short cuts the name.
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: person.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.palette.onPhoto
                    font.pixelSize: Theme.units.fontDisplay
                    font.weight: Theme.units.weightExtraBold
                }
                Icon {
                    id: verifiedMark
                    objectName: "verifiedMark"
                    visible: person.verified
                    name: "verified"
                    size: Theme.units.iconMedium
                    color: root.verifiedColor
                    Layout.minimumWidth: size
                }
                Rectangle {
                    id: onlineDot
                    objectName: "onlineDot"
                    visible: person.online
                    implicitWidth: Theme.units.dot
                    implicitHeight: Theme.units.dot
                    Layout.minimumWidth: implicitWidth
                    radius: width / 2
                    color: root.onlineColor
                }
                Item { Layout.fillWidth: true }
            }
            Label {
                objectName: "cardInfo"
                Layout.fillWidth: true
                text: person.infoLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.palette.onPhotoMuted
                font.pixelSize: Theme.units.fontBody
            }
            Flow {
                objectName: "cardInterests"
                visible: person.interests.length > 0
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingXs
                spacing: Theme.units.spacingXs
                Repeater {
                    model: person.interests
                    delegate: Rectangle {
                        required property string modelData
                        width: Math.min(pillText.implicitWidth + 2 * Theme.units.spacingM, parent.width)
                        height: pillText.implicitHeight + Theme.units.spacingXs * 2
                        radius: height / 2
                        color: Theme.alpha(Theme.palette.onPhoto, 0.18)
                        border.width: 1
                        border.color: Theme.palette.glassOnPhoto
                        Label {
                            id: pillText
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 2 * Theme.units.spacingM)
                            text: parent.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.palette.onPhoto
                            font.pixelSize: Theme.units.fontCaption + 1
                            font.weight: Theme.units.weightSemiBold
                        }
                    }
                }
            }
            Button {
                id: detailsButton
                objectName: "cardDetails"
                visible: root.showDetails
                Layout.topMargin: Theme.units.spacingXs
                text: "Подробнее об анкете"
                flat: true
                focusPolicy: Qt.StrongFocus
                leftPadding: 0
                Accessible.name: text
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: Row {
                    spacing: Theme.units.spacingXs
                    Icon { name: "info_outline"; size: Theme.units.iconSmall; color: Theme.palette.onPhoto; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: detailsButton.text
                        textFormat: Text.PlainText
                        color: Theme.palette.onPhoto
                        font.pixelSize: Theme.units.fontBody
                        font.weight: Theme.units.weightSemiBold
                        font.underline: detailsButton.hovered || detailsButton.visualFocus
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                background: Item {}
                onClicked: root.detailsRequested()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }

    component CardMenuItem: MenuItem {
        id: item
        property string iconName
        height: visible ? implicitHeight : 0
        Accessible.name: text
        contentItem: Row {
            spacing: Theme.units.spacingS
            Icon { name: item.iconName; size: Theme.units.iconSmall; color: Theme.palette.onSurface; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: item.text
                textFormat: Text.PlainText
                color: Theme.palette.onSurface
                font.pixelSize: Theme.units.fontBody
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // A badge on the photo: white icon and text on a colour.
    component CardChip: Rectangle {
        id: chip
        property string iconName
        property string text
        implicitWidth: chipRow.implicitWidth + 2 * Theme.units.spacingS + Theme.units.spacingXxs
        implicitHeight: chipRow.implicitHeight + 2 * Theme.units.spacingXs
        radius: height / 2
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: Theme.units.spacingXxs
            Icon { name: chip.iconName; size: Theme.units.fontBody; color: Theme.palette.onPhoto; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: chip.text
                textFormat: Text.PlainText
                color: Theme.palette.onPhoto
                font.pixelSize: Theme.units.fontCaption + 1
                font.weight: Theme.units.weightSemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // One half of the photo: a tap pages, a drag is left to the card area.
    component TapHandlerZone: Item {
        id: zone
        property int delta
        width: parent.width / 2
        height: parent.height
        TapHandler {
            gesturePolicy: TapHandler.DragThreshold
            onTapped: person.flip(zone.delta)
        }
    }
}
