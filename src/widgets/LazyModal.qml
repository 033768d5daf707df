pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Velmora.Widgets

// A sheet or dialog built the first time it is wanted, not with its screen. Its question exists
// from the start, so a controller can hold `request` at once; asking it builds the view.
// The view is either `component`, declared in place, which takes that request as its own
// (`request: <this>.request`), or the file at `source` (an address resolved where it is
// declared: Qt.resolvedUrl), made with `properties` and the request:
// a view named by its file is not even loaded with the screen (nor the controls it is made of).
// QML that calls the view's own functions gets it from view(), built if need be. `closed` is
// the view's, once it is built.
Item {
    id: lazy

    property Component component
    property url source
    property var properties: ({})
    readonly property T.Popup item: _item
    property T.Popup _item: null

    signal closed()

    readonly property ModalRequest request: ModalRequest {
        onViewWanted: lazy.view()
    }

    // Made in the component's own context (where the screen declared it), as a child of this.
    function view(): T.Popup {
        if (!_item && component)
            _item = component.createObject(lazy) as T.Popup;
        else if (!_item)
            _item = _fromSource() as T.Popup;
        return _item;
    }

    function _fromSource(): QtObject {
        if (String(source) === "")
            return null;
        const made = Qt.createComponent(source);
        if (made.status !== Component.Ready) {
            console.warn(made.errorString());
            return null;
        }
        const initial = Object.assign({ request: lazy.request }, properties);
        return made.createObject(lazy, initial);
    }

    Connections {
        target: lazy._item
        function onClosed(): void {
            lazy.closed();
        }
    }

    visible: false
}
