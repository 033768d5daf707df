pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Widgets

// A sheet or dialog built the first time it is wanted, not with its screen. Its question exists
// from the start, so a controller can hold `request` at once; asking it builds the view from
// `component`, which takes that request as its own (`request: <this>.request`). QML that calls
// the view's own functions gets it from view(), built if need be.
Item {
    id: lazy

    property Component component
    readonly property QtObject item: _item
    property QtObject _item: null

    readonly property ModalRequest request: ModalRequest {
        onViewWanted: lazy.view()
    }

    // Made in the component's own context (where the screen declared it), as a child of this.
    function view(): QtObject {
        if (!_item && component)
            _item = component.createObject(lazy);
        return _item;
    }

    visible: false
}
