pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core

// News for a screen reader that must not move the keyboard: a notification, which a screen
// reader speaks as it shows wherever the focus is. A name changed in place is not spoken, so each
// `say()` shows the element anew with its text; it hides again after `shownFor` ms. It has no
// size and draws nothing.
Text {
    id: news

    property int shownFor: 3000
    readonly property int accessibleRole: Accessible.Notification

    function say(spoken: string): void {
        news.visible = false;
        news.text = spoken;
        news.visible = true;
        shown.restart();
    }

    visible: false
    width: 0
    height: 0
    clip: true
    textFormat: Text.PlainText
    color: Theme.palette.onSurface
    Accessible.role: Accessible.Notification
    Accessible.name: text

    Timer {
        id: shown
        interval: news.shownFor
        onTriggered: news.visible = false
    }
}
