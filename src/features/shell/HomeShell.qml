import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// The four main screens, each with its own stack kept alive while another tab is shown.
Page {
    id: shell
    objectName: "homeShell"

    readonly property var router: Scope.router
    readonly property var palette_: Scope.theme.palette

    background: Rectangle { color: shell.palette_.background }

    ShellBadges {
        id: badges
        objectName: "shellBadges"
        scope: Scope
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: shell.router.tab
        Repeater {
            model: 4
            RouteStack { stackId: index }
        }
    }

    footer: TabBar {
        id: bar
        currentIndex: shell.router.tab
        background: Rectangle { color: shell.palette_.surface }

        Repeater {
            model: [
                { label: "Знакомства", icon: "filter_none", selectedIcon: "style" },
                { label: "Симпатии", icon: "favorite_border", selectedIcon: "favorite" },
                { label: "Чаты", icon: "chat_bubble_outline", selectedIcon: "chat_bubble" },
                { label: "Профиль", icon: "person_outline", selectedIcon: "person" }
            ]
            TabButton {
                id: tabButton
                required property var modelData
                required property int index
                readonly property bool selected: shell.router.tab === index
                readonly property int count: index === 1 ? badges.likes : index === 2 ? badges.chats : 0

                text: modelData.label
                Accessible.name: count > 0 ? text + ", " + count : text
                height: 64
                onClicked: shell.router.selectTab(index)

                background: Rectangle {
                    anchors.fill: parent
                    anchors.margins: 6
                    radius: 16
                    color: tabButton.selected ? shell.palette_.selectedTab : "transparent"
                }
                contentItem: Column {
                    spacing: 2
                    Item {
                        width: 24
                        height: 24
                        anchors.horizontalCenter: parent.horizontalCenter
                        Icon {
                            anchors.fill: parent
                            name: tabButton.selected ? tabButton.modelData.selectedIcon : tabButton.modelData.icon
                            size: 24
                            color: tabButton.selected ? shell.palette_.primary : shell.palette_.onSurfaceVariant
                        }
                        // The count on the tab, only while it is above 0.
                        Rectangle {
                            visible: tabButton.count > 0
                            x: parent.width - 8
                            y: -4
                            height: 16
                            width: Math.max(16, countLabel.implicitWidth + 8)
                            radius: 8
                            color: shell.palette_.error
                            Label {
                                id: countLabel
                                anchors.centerIn: parent
                                text: tabButton.count
                                color: shell.palette_.onError
                                font.pixelSize: 10
                                font.bold: true
                            }
                        }
                    }
                    Label {
                        text: tabButton.text
                        anchors.horizontalCenter: parent.horizontalCenter
                        font.pixelSize: 12
                        font.weight: tabButton.selected ? Font.DemiBold : Font.Normal
                        color: tabButton.selected ? shell.palette_.primary : shell.palette_.onSurfaceVariant
                    }
                }
            }
        }
    }
}
