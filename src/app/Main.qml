pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora
import Velmora.Core
import Velmora.Widgets

// The window. The one place that reads the run's scope: everything below is handed what it
// needs from here.
ApplicationWindow {
    id: window
    readonly property int defaultWidth: 1100
    readonly property int defaultHeight: 760
    readonly property int leastWidth: 420
    readonly property int leastHeight: 560

    readonly property AppScope scope: Scope.current

    title: "Вельмора"
    width: defaultWidth
    height: defaultHeight
    minimumWidth: leastWidth
    minimumHeight: leastHeight
    visible: true
    // Texts as written: the style would put button labels in capitals.
    font.capitalization: Font.MixedCase

    // Every control draws with the variant the user chose.
    Binding {
        target: Theme
        property: "palette"
        value: window.scope.theme.palette
    }

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.palette.primary
    Material.primary: Theme.palette.primary
    Material.background: Theme.palette.background
    // No foreground here: tooltips take theirs from the style's dark variant, and a foreground
    // set on the window would make their text dark on their grey.

    // The switch between light and dark is animated.
    color: Theme.palette.background
    Behavior on color { ColorAnimation { duration: Theme.units.durationMedium; easing.type: Easing.Linear } }

    // The screens are built when the window is first shown: the start keeps it hidden until
    // the stored session is known, so the first screen built is the one the user sees, and
    // the splash only when the restore takes a while. The start builds them right before it
    // shows the window: a shown window is told so only after the show has drawn it, and it
    // would draw its first frames empty.
    onVisibleChanged: if (visible) buildScreens()
    Component.onCompleted: if (visible) buildScreens()

    function buildScreens(): void {
        if (screens.status === Loader.Null)
            screens.setSource("qrc:/Velmora/router/RouteStack.qml",
                              { scope: window.scope, stackId: -1 })
    }

    Loader {
        id: screens
        anchors.fill: parent
    }

    // The toasts' host is made for the first toast, by its address: a window that shows none
    // does not load it. That toast reaches only the handler below, and the host shows it as
    // it is made; the host listens for the next ones itself.
    Loader {
        id: toastHost
        anchors.fill: parent
    }
    Connections {
        target: Toasts
        enabled: toastHost.status === Loader.Null
        function onRequested(message: string, error: bool) {
            toastHost.setSource("qrc:/Velmora/Widgets/ToastHost.qml",
                                { firstMessage: message, firstError: error })
        }
    }

    // What the session has to tell outside any screen (a sign-in that will not be kept).
    Connections {
        target: window.scope.session
        function onNotice(message: string) { Toasts.show(message, true) }
    }
}
