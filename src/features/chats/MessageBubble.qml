pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora
import Velmora.Core
import Velmora.Widgets

// One message: the user's own at the right in the brand gradient, the partner's at the left.
// From top to bottom, each part only when present: the gift, the photo, the text, and the
// footer with the time, the read mark (own messages) and the reaction. A long press, a right
// click, or the menu key on the focused bubble asks for the message's actions.
Item {
    id: root
    readonly property int leastBubbleWidth: 48
    readonly property int bubbleRadius: 18
    readonly property int bubbleMostWidth: 520
    readonly property int photoMaxWidth: 240
    readonly property int photoMaxHeight: 320

    required property int index
    // The message as the list holds it; the parts below are read from it.
    required property message message
    required property string timeText
    required property string spokenName
    readonly property real messageId: message.id
    readonly property string body: message.body
    readonly property bool isMine: message.isMine
    readonly property string reaction: message.reaction
    readonly property string giftEmoji: message.giftEmoji
    readonly property string photoUrl: message.photoUrl
    readonly property bool read: message.isRead
    // Whether this bubble is the list's current (keyboard) item.
    property bool current: false

    readonly property bool hasGift: !!giftEmoji
    readonly property bool hasPhoto: !!photoUrl
    readonly property bool hasText: body.length > 0
    readonly property int hPad: hasGift ? Theme.units.spacingL + Theme.units.spacingXxs : Theme.units.spacingM + Theme.units.spacingXxs
    readonly property int vPad: hasGift ? Theme.units.spacingM + Theme.units.spacingXxs : Theme.units.spacingS + Theme.units.spacingXxs
    readonly property int sideMargin: Theme.units.spacingL
    readonly property real maxBubbleWidth: Math.min(width * 0.78, root.bubbleMostWidth)
    readonly property color footerColor: isMine ? Theme.alpha(Theme.palette.onPrimary, 0.7) : Theme.palette.onSurfaceVariant

    signal actionsRequested(int index)
    signal photoOpened(string url)

    implicitHeight: bubble.height
    Accessible.role: Accessible.ListItem
    Accessible.name: spokenName

    Item {
        id: bubble
        objectName: "bubble"
        x: root.isMine ? root.width - width - root.sideMargin : root.sideMargin
        width: Math.min(root.maxBubbleWidth, Math.max(content.naturalWidth, root.leastBubbleWidth) + 2 * root.hPad)
        height: content.height + 2 * root.vPad

        BrandFill {
            anchors.fill: parent
            radius: root.bubbleRadius
            bottomRightRadius: root.isMine ? Theme.units.spacingXs : root.bubbleRadius
            bottomLeftRadius: root.isMine ? root.bubbleRadius : Theme.units.spacingXs
            color: root.isMine ? "transparent" : Theme.palette.surfaceVariant
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -Theme.units.focusGap
            radius: root.bubbleRadius + Theme.units.focusGap
            color: "transparent"
            border.width: root.current ? Theme.units.focusWidth : 0
            border.color: Theme.palette.primary
        }

        Column {
            id: content
            // The widest part decides, within the bubble's limit.
            readonly property real naturalWidth: Math.max(gift.visible ? gift.implicitWidth : 0,
                                                          photo.visible ? photo.naturalWidth : 0,
                                                          text.visible ? measure.implicitWidth : 0,
                                                          footer.implicitWidth)
            x: root.hPad
            y: root.vPad
            width: bubble.width - 2 * root.hPad
            spacing: 0

            Label {
                id: gift
                objectName: "giftEmoji"
                visible: root.hasGift
                text: root.giftEmoji ? root.giftEmoji : ""
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.emojiLarge
                font.family: Theme.units.emojiFamily
            }
            RemotePhoto {
                id: photo
                objectName: "bubblePhoto"
                visible: root.hasPhoto
                // At most 240 × 320 in the picture's own proportions (3:4 until it has loaded).
                readonly property real ratio: pictureRatio > 0 ? pictureRatio : 0.75
                readonly property real naturalWidth: Math.min(root.photoMaxWidth, root.photoMaxHeight * ratio)
                width: Math.min(naturalWidth, content.width)
                height: Math.min(root.photoMaxHeight, width / ratio)
                radius: Theme.units.radiusToast
                url: root.photoUrl ? root.photoUrl : ""
                TapHandler {
                    onTapped: root.photoOpened(root.photoUrl)
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            Item {
                visible: root.hasPhoto && root.hasText
                width: 1
                height: Theme.units.spacingXs + Theme.units.spacingXxs
            }
            // The text's width on one line (its widest line), measured apart: the shown text
            // wraps to the bubble, whose width follows from this.
            Text {
                id: measure
                visible: false
                text: root.body
                textFormat: Text.PlainText
                font: text.font
            }
            Label {
                id: text
                objectName: "bubbleText"
                visible: root.hasText
                width: content.width
                text: root.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.units.fontBodyLarge
                color: root.isMine ? Theme.palette.onPrimary : Theme.palette.onSurface
            }
            Row {
                id: footer
                objectName: "bubbleFooter"
                anchors.right: root.isMine ? parent.right : undefined
                topPadding: Theme.units.spacingXxs
                spacing: Theme.units.spacingXs
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.timeText
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.units.fontMicro
                    color: root.footerColor
                }
                Icon {
                    objectName: "readMark"
                    visible: root.isMine
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.read ? "done_all" : "done"
                    size: Theme.units.fontLabel
                    color: Theme.alpha(Theme.palette.onPrimary, 0.7)
                    Accessible.name: root.read ? "Прочитано" : "Отправлено"
                }
                Label {
                    objectName: "reaction"
                    visible: !!root.reaction
                    leftPadding: Theme.units.spacingXxs // 6 from what is before it
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.reaction ? root.reaction : ""
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.units.fontBody
                    font.family: Theme.units.emojiFamily
                }
            }
        }

        TapHandler {
            acceptedButtons: Qt.LeftButton
            onLongPressed: root.actionsRequested(root.index)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: root.actionsRequested(root.index)
        }
    }
}
