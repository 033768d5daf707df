pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.Widgets

// What can be done with one message: the answer is the chosen entry's key ("react", "copy",
// "delete"); dismissing gives nothing. `entries` are {key, label, destructive}.
ModalSheet {
    id: root

    property var entries: []
    title: "Действия с сообщением"
    readonly property var icons: ({ react: "add_reaction", copy: "content_copy", delete: "delete_outline" })

    onOpened: if (list.count > 0) list.itemAt(0).forceActiveFocus(Qt.PopupFocusReason)

    Column {
        width: parent ? parent.width : implicitWidth
        topPadding: Theme.units.spacingM
        bottomPadding: Theme.units.spacingL
        Repeater {
            id: list
            model: root.entries
            delegate: SheetEntry {
                required property var modelData
                objectName: "action_" + modelData.key
                text: modelData.label
                iconName: root.icons[modelData.key] || "more_horiz"
                destructive: modelData.destructive
                onClicked: root.answer(modelData.key)
                Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus()
                Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus()
            }
        }
    }
}
