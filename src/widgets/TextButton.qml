pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Velmora.Core

// A flat button whose label is its text as given (no capitals added), in the primary colour.
// Built on the bare button with the style's button metrics: the style's own button would make
// a background, a ripple and a shadow this one replaces, on every screen that has one.
T.Button {
    id: root

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    // The style's button metrics: the same size and place as its own button.
    readonly property int styleInset: 6
    readonly property int stylePadding: 12
    readonly property int styleSideTrim: 4

    topInset: styleInset
    bottomInset: styleInset
    padding: stylePadding
    horizontalPadding: padding - styleSideTrim
    spacing: styleInset

    flat: true
    font.capitalization: Font.MixedCase
    font.weight: Theme.units.weightSemiBold
    hoverEnabled: true
    Accessible.name: text
    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.enabled ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitHeight: Theme.units.buttonHeightSmall
        radius: height / 2
        color: root.down ? Theme.palette.pressed
             : root.hovered ? Theme.palette.hover : "transparent"
        border.width: root.visualFocus ? Theme.units.focusWidth : 0
        border.color: Theme.palette.primary
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
