pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora
import Velmora.Core
import Velmora.Widgets

// Shown while the stored session is restored, or when the service could not be reached.
Page {
    id: splash

    required property ScreenContext context
    readonly property SessionNotifier session: context.scope.session

    // The splash's fixed look.
    readonly property int logoSize: 88
    readonly property int logoGap: 28
    readonly property int spinnerSize: 22
    readonly property real spinnerStroke: 2.4
    // A restore that ends within this time shows the logo alone: a spinner that turns only for
    // a moment is flicker, and every turn is a frame drawn before the first screen.
    readonly property int spinnerDelay: 600
    property bool waitedLong: false

    background: Rectangle { color: Theme.palette.background }

    Timer {
        interval: splash.spinnerDelay
        running: true
        onTriggered: splash.waitedLong = true
    }

    Column {
        anchors.centerIn: parent
        spacing: splash.logoGap
        visible: splash.session.status !== SessionNotifier.Offline

        VelmoraLogo {
            size: splash.logoSize
            anchors.horizontalCenter: parent.horizontalCenter
        }
        // Keeps its place while it waits, so the logo does not move when it appears; hidden,
        // it does not turn.
        Spinner {
            width: splash.spinnerSize
            height: splash.spinnerSize
            strokeWidth: splash.spinnerStroke
            color: Theme.palette.primary
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: splash.waitedLong ? 1 : 0
            running: splash.waitedLong
            Accessible.name: "Загрузка"
        }
    }

    ErrorState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.units.spacingXl, Theme.units.contentWidth)
        visible: splash.session.status === SessionNotifier.Offline
        message: splash.session.message
        onRetry: splash.session.retryRestore()
    }
}
