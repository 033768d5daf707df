pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// What a list or screen shows when it could not load, with a way to try again.
EmptyState {
    id: root

    signal retry()

    iconName: "cloud_off"
    title: "Не получилось загрузить"
    action: Button {
        id: retryButton
        objectName: "retryButton"
        text: "Повторить"
        font.capitalization: Font.MixedCase
        leftPadding: Theme.units.spacingXl
        rightPadding: Theme.units.spacingXl
        Accessible.name: text
        onClicked: root.retry()
        // A tonal button: filled in the secondary container colour.
        contentItem: Text {
            text: retryButton.text
            textFormat: Text.PlainText
            font: retryButton.font
            color: Theme.palette.onSecondaryContainer
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: Theme.units.buttonHeightSmall
            radius: height / 2
            color: Theme.palette.secondaryContainer
            border.width: retryButton.visualFocus ? Theme.units.focusWidth : 0
            border.color: Theme.palette.primary
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Theme.palette.onSecondaryContainer
                opacity: retryButton.down ? 0.12 : (retryButton.hovered ? 0.08 : 0)
            }
        }
    }
}
