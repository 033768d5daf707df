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

    // Nothing of the shell's own shows: its tabs' screens and its tab bar cover it, and the
    // window beneath has the same colour. A background here would be one more full-window fill
    // in every frame.
    background: null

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
            // A tab's stack is built when the tab is first shown, then kept: the start builds
            // the first tab alone, and the others' screens fetch nothing until they are seen.
            Loader {
                id: tab
                required property int index
                readonly property bool shown: shell.router.tab === index

                function build(): void {
                    if (shown && status === Loader.Null)
                        setSource("qrc:/Velmora/router/RouteStack.qml",
                                  { scope: shell.context.scope, stackId: index })
                }
                onShownChanged: build()
                Component.onCompleted: build()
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
