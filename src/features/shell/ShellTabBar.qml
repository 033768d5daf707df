pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The shell's bottom bar: one pill marks the selected tab. Tab reaches it, the arrow keys
// move the selection, and a ring shows where the keyboard is.
FocusScope {
    id: bar
    objectName: "shellTabBar"
    // Toasts show above the tabs, never over them.
    readonly property bool keepsToastAbove: true

    // {name, title, icon, selectedIcon} per tab, left to right.
    property var tabs: []
    property int current: 0
    // The count per tab name; absent or 0 shows no badge.
    property var counts: ({})

    signal selected(int index)

    readonly property int barHeight: 64
    readonly property int badgeSize: 16

    implicitHeight: barHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Разделы"

    Keys.onLeftPressed: selected(Math.max(0, current - 1))
    Keys.onRightPressed: selected(Math.min(tabs.length - 1, current + 1))
    // Keys.onPressed takes every key unless told otherwise: let Tab and the rest go on.
    Keys.onPressed: (event) => {
        event.accepted = true;
        if (event.key === Qt.Key_Home)
            bar.selected(0);
        else if (event.key === Qt.Key_End)
            bar.selected(bar.tabs.length - 1);
        else
            event.accepted = false;
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.surface
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.palette.outlineVariant
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: bar.tabs
            Item {
                id: tab
                required property var modelData
                required property int index
                readonly property bool isCurrent: bar.current === index
                readonly property int count: bar.counts[modelData.name] || 0

                objectName: "tab_" + modelData.name
                Layout.fillWidth: true
                Layout.fillHeight: true
                Accessible.role: Accessible.PageTab
                Accessible.name: count > 0 ? modelData.title + ", " + count : modelData.title
                Accessible.selected: isCurrent
                Accessible.onPressAction: bar.selected(index)

                Rectangle {
                    id: pill
                    anchors.fill: parent
                    anchors.margins: Theme.units.spacingS - Theme.units.spacingXxs
                    radius: Theme.units.radiusField + Theme.units.spacingXxs
                    color: tab.isCurrent ? Theme.palette.selectedTab
                         : mouse.containsMouse ? Theme.palette.hover : "transparent"
                    // The keyboard is on the bar: ring the selected tab.
                    border.width: bar.activeFocus && tab.isCurrent ? Theme.units.focusWidth : 0
                    border.color: Theme.palette.primary
                }

                Column {
                    anchors.centerIn: parent
                    spacing: Theme.units.spacingXxs

                    Item {
                        width: Theme.units.iconLarge
                        height: Theme.units.iconLarge
                        anchors.horizontalCenter: parent.horizontalCenter
                        Icon {
                            anchors.fill: parent
                            name: tab.isCurrent ? tab.modelData.selectedIcon : tab.modelData.icon
                            size: Theme.units.iconLarge
                            color: tab.isCurrent ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
                        }
                        // The count on the tab, only while it is above 0.
                        Rectangle {
                            objectName: "badge_" + tab.modelData.name
                            visible: tab.count > 0
                            x: parent.width - Theme.units.spacingS
                            y: -Theme.units.spacingXs
                            height: bar.badgeSize
                            width: Math.max(bar.badgeSize, countLabel.implicitWidth + Theme.units.spacingS)
                            radius: height / 2
                            color: Theme.palette.error
                            Label {
                                id: countLabel
                                anchors.centerIn: parent
                                text: tab.count
                                textFormat: Text.PlainText
                                color: Theme.palette.onError
                                font.pixelSize: Theme.units.fontMicro
                                font.weight: Theme.units.weightBold
                            }
                        }
                    }
                    Label {
                        text: tab.modelData.title
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        font.pixelSize: Theme.units.fontCaption
                        font.weight: tab.isCurrent ? Theme.units.weightSemiBold : Theme.units.weightRegular
                        color: tab.isCurrent ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
                    }
                }

                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.selected(tab.index)
                }
            }
        }
    }
}
