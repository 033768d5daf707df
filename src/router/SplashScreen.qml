import QtQuick
import QtQuick.Controls
import Velmora
import Velmora.Widgets

// Shown while the stored session is restored, or when the service could not be reached.
Page {
    id: splash

    readonly property var session: Scope.session
    readonly property var palette_: Scope.theme.palette

    background: Rectangle { color: splash.palette_.background }

    Column {
        anchors.centerIn: parent
        spacing: 28
        visible: splash.session.status !== SessionNotifier.Offline

        VelmoraLogo {
            size: 88
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Spinner {
            width: 22
            height: 22
            strokeWidth: 2.4
            color: splash.palette_.primary
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.name: "Загрузка"
        }
    }

    ErrorState {
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        visible: splash.session.status === SessionNotifier.Offline
        message: splash.session.message
        onRetry: splash.session.retryRestore()
    }
}
