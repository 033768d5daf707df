pragma ComponentBehavior: Bound

import QtQuick

// A part of a screen built the first time it is `wanted`, then kept, and shown while wanted:
// a screen shows sooner without the parts it may never need (an empty or failed list, a deck
// before its cards). `component` is made in its own context (where the screen declared it), as
// a child of this; it sizes itself against this item (`parent`). Left without a size of its
// own, this item takes what its child covers.
Item {
    id: lazy

    property Component component
    property bool wanted: false
    readonly property Item item: _item
    property Item _item: null

    visible: wanted
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    onWantedChanged: build()
    Component.onCompleted: build()

    function build(): void {
        if (wanted && !_item && component)
            _item = component.createObject(lazy) as Item;
    }
}
