pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// One person of the likes or visitors grid: the photo, a darkening towards the bottom, the
// super-like pill, the name and info line, and on the likes tab the two answer buttons.
// A click (or Enter) anywhere outside the buttons opens the full profile.
FocusScope {
    id: root

    property string title
    // The title with the badges, for a screen reader.
    property string spokenTitle: title
    property string infoLine
    property string photoUrl
    property bool online: false
    property bool superLiked: false
    property bool likesTab: false

    readonly property color superLikeColor: Theme.palette.superLike
    readonly property color onlineColor: Theme.palette.online
    readonly property color likeColor: Theme.palette.brand
    readonly property int passWidth: 44
    readonly property int answerHeight: 36

    signal openRequested()
    signal answered(string action)

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: spokenTitle
    Keys.onReturnPressed: openRequested()
    Keys.onEnterPressed: openRequested()

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Theme.units.radiusCard
        color: Theme.palette.surfaceVariant
        clip: true
        border.width: root.activeFocus ? Theme.units.focusGap : 0
        border.color: Theme.palette.primary

        RemotePhoto {
            id: photo
            anchors.fill: parent
            url: root.photoUrl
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
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                root.forceActiveFocus(Qt.MouseFocusReason);
                root.openRequested();
            }
        }
        Rectangle {
            objectName: "superLikePill"
            visible: root.superLiked
            x: Theme.units.spacingS
            y: Theme.units.spacingS
            width: pillRow.implicitWidth + 2 * Theme.units.spacingS
            height: pillRow.implicitHeight + Theme.units.spacingXs * 2
            radius: height / 2
            color: root.superLikeColor
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: Theme.units.spacingXxs
                Icon { name: "star"; size: Theme.units.fontBody; color: Theme.palette.onPhoto; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    text: "Суперлайк"
                    color: Theme.palette.onPhoto
                    font.pixelSize: Theme.units.fontCaption
                    font.weight: Theme.units.weightBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.units.spacingM
            spacing: Theme.units.spacingXxs

            Label {
                readonly property bool mayElide: true
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.palette.onPhoto
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightBold
            }
            RowLayout {
                objectName: "infoLine"
                visible: root.infoLine.length > 0
                Layout.fillWidth: true
                spacing: Theme.units.spacingXs
                Rectangle {
                    objectName: "onlineDot"
                    visible: root.online
                    implicitWidth: Theme.units.spacingS
                    implicitHeight: Theme.units.spacingS
                    radius: width / 2
                    color: root.onlineColor
                }
                Label {
                    objectName: "infoText"
                    readonly property bool mayElide: true
                    Layout.fillWidth: true
                    text: root.infoLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.palette.onPhotoMuted
                    font.pixelSize: Theme.units.fontCaption
                }
            }
            RowLayout {
                visible: root.likesTab
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingS
                spacing: Theme.units.spacingS

                Button {
                    id: pass
                    objectName: "passButton"
                    text: "Пропустить"
                    display: AbstractButton.IconOnly
                    focusPolicy: Qt.StrongFocus
                    Layout.preferredWidth: root.passWidth
                    Layout.preferredHeight: root.answerHeight
                    ToolTip.text: text
                    ToolTip.visible: hovered
                    Accessible.name: text
                    // Whom the answer is for.
                    Accessible.description: root.title
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    contentItem: Icon { name: "close"; size: Theme.units.iconSmall; color: Theme.palette.onPhoto }
                    background: Rectangle {
                        radius: Theme.units.radiusSmall + Theme.units.spacingXs
                        color: pass.hovered ? Theme.palette.glassOnPhotoHover : Theme.palette.glassOnPhoto
                        border.width: pass.visualFocus ? Theme.units.focusWidth : 0
                        border.color: Theme.palette.onPhoto
                    }
                    onClicked: root.answered("pass")
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                Button {
                    id: like
                    objectName: "likeBackButton"
                    text: "В ответ"
                    focusPolicy: Qt.StrongFocus
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.answerHeight
                    Accessible.name: text
                    // Whom the answer is for.
                    Accessible.description: root.title
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    contentItem: Item {
                        implicitHeight: Theme.units.iconSmall
                        Row {
                            anchors.centerIn: parent
                            spacing: Theme.units.spacingXs
                            Icon { name: "favorite"; size: Theme.units.iconSmall; color: Theme.palette.onPhoto; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                text: like.text
                                textFormat: Text.PlainText
                                color: Theme.palette.onPhoto
                                font.pixelSize: Theme.units.fontLabel
                                font.weight: Theme.units.weightBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    background: Rectangle {
                        radius: Theme.units.radiusSmall + Theme.units.spacingXs
                        color: like.down ? Qt.darker(root.likeColor, 1.15) : root.likeColor
                        border.width: like.visualFocus ? Theme.units.focusWidth : 0
                        border.color: Theme.palette.onPhoto
                    }
                    onClicked: root.answered("like")
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
    }
}
