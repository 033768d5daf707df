pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// "Как знакомиться": the four ways to answer a card, shown once.
ModalSheet {
    id: root

    onOpened: okButton.forceActiveFocus(Qt.PopupFocusReason)
    contentHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: Theme.units.spacingM

        Item { implicitHeight: Theme.units.spacingL }
        Label {
            Layout.fillWidth: true
            text: "Как знакомиться"
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.units.fontTitleLarge
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Repeater {
            model: [
                { icon: "swipe_right", color: Theme.palette.like, text: "Свайп вправо — нравится" },
                { icon: "swipe_left", color: Theme.palette.nope, text: "Свайп влево — мимо" },
                { icon: "swipe_up", color: Theme.palette.superLike, text: "Свайп вверх — суперлайк: вас заметят первыми" },
                { icon: "touch_app", color: Theme.palette.brand, text: "Тап по краям фото листает снимки анкеты" },
            ]
            delegate: RowLayout {
                id: hint
                required property var modelData
                Layout.fillWidth: true
                Layout.minimumHeight: Theme.units.touchTarget
                Layout.leftMargin: Theme.units.spacingXl
                Layout.rightMargin: Theme.units.spacingXl
                spacing: Theme.units.spacingM
                Rectangle {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: Theme.units.touchTarget
                    implicitHeight: Theme.units.touchTarget
                    radius: width / 2
                    readonly property color tint: hint.modelData.color
                    color: Theme.alpha(tint, 0.14)
                    Icon {
                        anchors.centerIn: parent
                        name: hint.modelData.icon
                        size: Theme.units.iconMedium
                        color: parent.tint
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: hint.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.units.fontBody
                    color: Theme.palette.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        BrandButton {
            id: okButton
            objectName: "hintOk"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            Layout.rightMargin: Theme.units.spacingXl
            Layout.topMargin: Theme.units.spacingS
            text: "Понятно"
            onClicked: root.answer(true)
        }
        Item { implicitHeight: Theme.units.spacingL }
    }
}
