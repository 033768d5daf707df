import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmora
import Velmora.Widgets

// What a list or screen shows when it could not load, with a way to try again.
EmptyState {
    id: root

    signal retry()

    iconName: "cloud_off"
    title: "Не получилось загрузить"
    action: Component {
        Button {
            objectName: "retryButton"
            text: "Повторить"
            // A tonal button: filled in the secondary container colour.
            Material.background: Scope.theme.palette.secondaryContainer
            Material.foreground: Scope.theme.palette.onSecondaryContainer
            Material.elevation: 0
            Accessible.name: text
            onClicked: root.retry()
        }
    }
}
