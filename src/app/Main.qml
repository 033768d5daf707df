import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    title: "Вельмора"
    width: 1100
    height: 760
    minimumWidth: 420
    minimumHeight: 560
    visible: true

    Material.accent: "#F43F6E"
    Material.primary: "#F43F6E"
    Accessible.name: title

    Label {
        anchors.centerIn: parent
        text: "Вельмора"
        font.pixelSize: 28
        color: Material.accent
    }
}
