import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora
import Velmora.Widgets

ApplicationWindow {
    id: window

    readonly property var palette_: Scope.theme.palette

    title: "Вельмора"
    width: 1100
    height: 760
    minimumWidth: 420
    minimumHeight: 560
    visible: true

    Material.theme: Scope.theme.dark ? Material.Dark : Material.Light
    Material.accent: palette_.primary
    Material.primary: palette_.primary
    Material.background: palette_.background
    Material.foreground: palette_.onBackground

    // The switch between light and dark is animated.
    color: palette_.background
    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }

    RouteStack {
        anchors.fill: parent
        stackId: -1
    }

    ToastHost {
        anchors.fill: parent
    }
}
