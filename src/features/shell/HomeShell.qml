pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// The main screens, each with its own stack kept alive while another tab is shown.
Page {
    id: shell
    objectName: "homeShell"

    required property ScreenContext context
    readonly property Router router: context.router

    background: Rectangle { color: Theme.palette.background }

    ShellBadges {
        id: badges
        objectName: "shellBadges"
        likes: shell.context.scope.likes
        matchups: shell.context.scope.matchups
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: shell.router.tab
        Repeater {
            model: shell.router.tabCount
            RouteStack {
                required property int index
                scope: shell.context.scope
                stackId: index
            }
        }
    }

    footer: ShellTabBar {
        tabs: shell.router.tabs
        current: shell.router.tab
        counts: badges.counts
        onSelected: (index) => shell.router.selectTab(index)
    }
}
