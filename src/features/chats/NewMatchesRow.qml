pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// "Новые совпадения": matchups without a message yet, as a strip of round photos in the brand
// ring with the name under each. The wheel scrolls the strip sideways.
Column {
    id: root
    readonly property int itemHeight: 104
    readonly property int ringSize: 68

    property var model: null

    signal chosen(var matchupId)

    spacing: 0

    Label {
        leftPadding: Theme.units.spacingL
        topPadding: Theme.units.spacingS
        bottomPadding: Theme.units.spacingS
        text: "Новые совпадения"
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontTitle
        font.weight: Theme.units.weightBold
        color: Theme.palette.onSurface
        readonly property int accessibleRole: Accessible.Heading
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    ListView {
        id: strip
        objectName: "newMatchesStrip"
        width: root.width
        height: root.itemHeight
        orientation: ListView.Horizontal
        spacing: Theme.units.spacingM
        leftMargin: Theme.units.spacingL
        rightMargin: Theme.units.spacingL
        clip: true
        model: root.model
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: "Новые совпадения"
        WheelHandler {
            onWheel: (event) => {
                const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x;
                const least = strip.originX - strip.leftMargin;
                const most = strip.originX + strip.contentWidth + strip.rightMargin - strip.width;
                strip.contentX = Math.max(least, Math.min(strip.contentX - delta, Math.max(least, most)));
            }
        }
        delegate: Item {
            id: match
            required property int index
            required property var matchupId
            required property var partnerName
            required property var partnerPhotoUrl
            readonly property string shownName: partnerName ? partnerName : "—"
            width: root.ringSize
            height: root.itemHeight
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: shownName
            Keys.onReturnPressed: root.chosen(matchupId)
            Keys.onEnterPressed: root.chosen(matchupId)
            Keys.onSpacePressed: root.chosen(matchupId)
            onActiveFocusChanged: if (activeFocus) strip.positionViewAtIndex(index, ListView.Contain)

            BrandFill {
                id: ring
                anchors.horizontalCenter: parent.horizontalCenter
                y: Theme.units.spacingXs
                width: root.ringSize
                height: root.ringSize
                radius: width / 2
                Rectangle {
                    anchors.centerIn: parent
                    width: Theme.units.avatarLarge
                    height: Theme.units.avatarLarge
                    radius: width / 2
                    color: Theme.palette.background
                }
                RemotePhoto {
                    anchors.centerIn: parent
                    width: Theme.units.avatarLarge
                    height: Theme.units.avatarLarge
                    radius: width / 2
                    url: match.partnerPhotoUrl ? match.partnerPhotoUrl : ""
                }
            }
            Rectangle {
                anchors.fill: ring
                anchors.margins: -Theme.units.focusGap
                radius: width / 2
                color: "transparent"
                border.width: match.activeFocus ? Theme.units.focusWidth : 0
                border.color: Theme.palette.primary
            }
            Label {
                anchors.top: ring.bottom
                anchors.topMargin: Theme.units.spacingXs
                width: root.ringSize
                text: match.shownName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Theme.units.fontLabel
                color: Theme.palette.onSurface
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.chosen(match.matchupId)
            }
        }
    }
    Rectangle {
        width: root.width
        height: 1
        color: Theme.palette.outlineVariant
    }
}
