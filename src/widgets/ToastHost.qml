pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Velmora.Core
import Velmora.Widgets

// Shows the toasts asked for through `Toasts`: one floating bar at the bottom. A new toast
// takes the place of the shown one at once: the old one fades out quickly, the new one follows.
// The bar is made for the first toast: a window that shows none is on screen sooner.
Item {
    id: root
    readonly property int leastWidth: 280
    readonly property int mostWidth: 560

    // What is on screen now (empty when nothing is).
    readonly property string message: _shownMessage
    readonly property bool error: _shownError
    property int timeout: 4000
    // A toast to show as soon as the host is made (the one it was made for).
    property string firstMessage
    property bool firstError: false

    property string _nextMessage
    property bool _nextError: false
    property bool _hasNext: false
    property string _shownMessage
    property bool _shownError: false
    property T.Popup _bar: null

    function _show(message: string, error: bool): void {
        _nextMessage = message;
        _nextError = error;
        _hasNext = true;
        if (_shownMessage.length === 0)
            _takeNext();
        else
            hide.restart();
    }
    // The top of the highest bar the toast must stay above (the tab bar, the chat's composer,
    // a screen's bottom buttons: items that declare `keepsToastAbove`), in this item's
    // coordinates; the height when none is shown.
    property real _floor: height
    function _findFloor(item: var): real {
        if (!item || !item.visible)
            return height;
        let top = height;
        if (item.keepsToastAbove === true)
            top = Math.min(top, item.mapToItem(root, 0, 0).y);
        const children = item.children;
        for (let i = 0; i < children.length; ++i)
            top = Math.min(top, _findFloor(children[i]));
        return top;
    }
    function _takeNext(): void {
        hide.stop();
        _hasNext = false;
        _floor = Window.contentItem ? _findFloor(Window.contentItem) : height;
        if (!_bar)
            _bar = barComponent.createObject(root) as T.Popup;
        _shownMessage = _nextMessage;
        _shownError = _nextError;
        _bar.opacity = 0;
        appear.restart();
        timer.restart();
    }

    // The top of the highest open sheet or dialog in this item's coordinates (the window's
    // height when none is open). Dimmers span the whole window and do not count. Followed only
    // while there is a bar to place.
    readonly property real _coveredFrom: _bar ? _overlayTop() : height
    function _overlayTop(): real {
        var overlay = T.Overlay.overlay;
        if (!overlay)
            return height;
        var top = overlay.height;
        var items = overlay.children;
        for (var i = 0; i < items.length; ++i) {
            var item = items[i];
            if (!item || (root._bar && item === root._bar.background.parent) || !item.visible
                || item.opacity === 0)
                continue;
            if (item.y <= 0 && item.height >= overlay.height)
                continue;
            top = Math.min(top, item.y);
        }
        return mapFromItem(overlay, 0, top).y;
    }

    anchors.fill: parent

    Component.onCompleted: {
        if (firstMessage.length > 0)
            _show(firstMessage, firstError);
    }

    Connections {
        target: Toasts
        function onRequested(message: string, error: bool) { root._show(message, error) }
    }

    Timer {
        id: timer
        interval: root.timeout
        onTriggered: hide.restart()
    }

    // A popup of its own so that it floats above open dialogs and sheets too; it never takes
    // focus and lets clicks around it through. The bare popup, sized as the style's is: the
    // style's own would load its shadow and transitions with the first screen, for a bar that
    // replaces both.
    Component {
        id: barComponent

        T.Popup {
            id: bar
            objectName: "toastBar"

            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                     implicitContentHeight + topPadding + bottomPadding)

            visible: root._shownMessage.length > 0
            modal: false
            focus: false
            closePolicy: T.Popup.NoAutoClose
            z: 1000
            x: (root.width - width) / 2
            // Above the bottom of the window and the bars at its foot, or above the top of an open
            // sheet or dialog, so that the toast never hides the buttons of what is open; it stays
            // in the window.
            y: Math.max(Theme.units.spacingS,
                        Math.min(root.height, root._coveredFrom, root._floor) - height - Theme.units.spacingXl)
            width: Math.min(root.width - 2 * Theme.units.spacingL, Math.max(bar.implicitContentWidth + 2 * Theme.units.spacingL, root.leastWidth), root.mostWidth)
            padding: Theme.units.radiusField
            leftPadding: Theme.units.spacingL
            rightPadding: Theme.units.spacingL
            enter: null
            exit: null

            background: Rectangle {
                radius: Theme.units.radiusToast
                color: root._shownError ? Theme.palette.error : Theme.palette.inverseSurface
            }
            contentItem: Text {
                text: root._shownMessage
                textFormat: Text.PlainText
                color: root._shownError ? Theme.palette.onError : Theme.palette.onInverseSurface
                font.pixelSize: Theme.units.fontBody
                wrapMode: Text.WordWrap
                // A notification is spoken by a screen reader as it shows (Orca: "notification …"),
                // wherever the focus is.
                readonly property int accessibleRole: Accessible.Notification
                Accessible.role: Accessible.Notification
                Accessible.name: text
                // A click sends the toast away early.
                TapHandler { onTapped: hide.restart() }
            }
        }
    }

    NumberAnimation {
        id: appear
        target: root._bar
        property: "opacity"
        to: 1
        duration: 150
    }
    SequentialAnimation {
        id: hide
        ScriptAction { script: { appear.stop(); timer.stop(); } }
        NumberAnimation {
            target: root._bar
            property: "opacity"
            to: 0
            duration: root._hasNext ? 90 : 150
        }
        ScriptAction {
            script: {
                root._shownMessage = "";
                if (root._hasNext)
                    root._takeNext();
            }
        }
    }
}
