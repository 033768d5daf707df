pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T

// The desktop's edit menu of a text field or area, declared inside it: a right click, the menu
// key or Shift+F10 opens it. A secret field offers neither cut nor copy. The menu is made the
// first time it opens: a screen of fields shows sooner without one menu per field.
Item {
    id: root

    // The TextField or TextArea this menu edits (the item it is declared in); the two share
    // their editing functions but no type that has them.
    readonly property var field: parent
    property bool secret: false
    // Null until the menu first opens.
    property T.Menu menu: null

    // At the pointer for a click, under the cursor for the keyboard.
    function open(fromKeyboard: bool): void {
        root.field.forceActiveFocus(Qt.PopupFocusReason);
        if (!root.menu) {
            // By its address, not its type: the menu's controls are loaded with it, not with
            // every screen that has a field.
            const made = Qt.createComponent("TextEditMenuPopup.qml");
            root.menu = made.createObject(root, { field: root.field, secret: root.secret }) as T.Menu;
        }
        const menu = root.menu;
        if (fromKeyboard) {
            const at = root.field.cursorRectangle;
            menu.popup(root, at.x, at.y + at.height);
        } else {
            menu.popup();
        }
    }

    anchors.fill: parent

    Component.onCompleted: {
        // The selection must outlive the menu taking the focus, or "Копировать" copies nothing.
        root.field.persistentSelection = true;
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.open(false)
    }
    Shortcut {
        sequences: ["Menu", "Shift+F10"]
        enabled: root.field.activeFocus
        onActivated: root.open(true)
    }
}
