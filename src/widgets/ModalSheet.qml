pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// The base of every sheet: it rises from the bottom edge, at most `Theme.units.sheetWidth`
// wide and centred on a wide window, modal, closed by Escape or a click outside. It puts one
// question: ask() opens it, answer(value) closes it with an answer, and `finished` gives the
// answer or null when it was dismissed. A controller awaits the same through `request`
// (ModalRequest::ask). A sheet built on first use (LazyModal) is given the request its builder
// made, which a controller may hold before the sheet exists.
// A sheet that may take the full height (`fullHeight`) opens at `openFraction` of the window's
// height and is pulled up to `maxFraction` by its handle, or by scrolling its content down while
// it is not yet at full height (`scrollTarget`, via `grow()`); pulled far down, it closes.
Popup {
    id: root

    property ModalRequest request: ModalRequest {}
    // What a screen reader calls the sheet (its first heading when empty).
    property string title
    property bool fullHeight: false
    property real openFraction: 0.85
    property real maxFraction: 0.95
    // A drag that leaves less than this much of the opening height closes the sheet.
    readonly property real closeFraction: 0.6
    property real fraction: openFraction
    property real _dragStart: openFraction
    readonly property int handleHeight: Theme.units.spacingXl
    readonly property real _windowHeight: parent ? parent.height : 0

    // Lets the content's own scrolling pull the sheet up first; returns the part of `delta`
    // (in pixels) that the sheet did not take.
    function grow(delta: real): real {
        if (!fullHeight || delta <= 0 || _windowHeight <= 0 || fraction >= maxFraction)
            return delta;
        const room = (maxFraction - fraction) * _windowHeight;
        const taken = Math.min(room, delta);
        fraction = Math.min(maxFraction, fraction + taken / _windowHeight);
        return delta - taken;
    }

    signal finished(var result)

    function ask(): void {
        request.open();
    }
    function answer(value: var): void {
        request.answer(value);
    }

    Component.onCompleted: request.view = root
    Connections {
        target: root.request
        function onFinished(result: var): void {
            root.finished(result);
        }
    }

    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, Theme.units.sheetWidth) : Theme.units.sheetWidth
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: fullHeight ? Math.round(_windowHeight * fraction)
                       : Math.min(implicitHeight, parent ? parent.height : implicitHeight)
    modal: true
    focus: true
    padding: 0
    topPadding: fullHeight ? handleHeight : 0
    dim: true
    // The style's own dim lightens a dark window; ours always darkens.
    Overlay.modal: Rectangle { color: Theme.palette.scrim }
    onAboutToShow: fraction = openFraction
    // The rise sets `y` by animation, which ends its binding: bind it again, so that the sheet
    // stays on the bottom edge when its content (or the window) changes height afterwards.
    onOpened: y = Qt.binding(() => parent ? parent.height - height : 0)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font.capitalization: Font.MixedCase

    background: Rectangle {
        color: Theme.palette.surface
        radius: Theme.units.radiusSheet
        // Square off the bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        // The handle: a visible grip, dragged to resize the sheet.
        Item {
            objectName: "sheetHandle"
            visible: root.fullHeight
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width / 3
            height: root.handleHeight

            Rectangle {
                anchors.centerIn: parent
                width: Theme.units.spacingXxl
                height: Theme.units.spacingXs
                radius: height / 2
                color: Theme.palette.outlineVariant
            }
            HoverHandler { cursorShape: Qt.SizeVerCursor }
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: {
                    if (active) {
                        root._dragStart = root.fraction;
                    } else if (root.fraction < root.openFraction * root.closeFraction) {
                        root.close();
                    } else {
                        root.fraction = Math.max(root.fraction, root.openFraction);
                    }
                }
                onTranslationChanged: {
                    if (!active || root._windowHeight <= 0)
                        return;
                    const next = root._dragStart - translation.y / root._windowHeight;
                    root.fraction = Math.max(0.1, Math.min(root.maxFraction, next));
                }
            }
        }
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: Theme.units.durationMedium; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: root.parent ? root.parent.height : 0; duration: Theme.units.durationFast; easing.type: Easing.InCubic }
    }
}
