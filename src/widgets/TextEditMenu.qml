pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls

// The desktop's edit menu of a text field or area, declared inside it: a right click, the menu
// key or Shift+F10 opens it. A secret field offers neither cut nor copy.
Item {
    id: root

    // The TextField or TextArea this menu edits (the item it is declared in); the two share
    // their editing functions but no type that has them.
    readonly property var field: parent
    property bool secret: false
    readonly property alias menu: menu

    // At the pointer for a click, under the cursor for the keyboard.
    function open(fromKeyboard: bool): void {
        root.field.forceActiveFocus(Qt.PopupFocusReason);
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

    Menu {
        id: menu
        objectName: "textEditMenu"

        component Entry: MenuItem {
            // A hidden entry takes no room.
            height: visible ? implicitHeight : 0
        }

        Entry {
            objectName: "menuUndo"
            text: "Отменить"
            enabled: root.field.canUndo
            onTriggered: root.field.undo()
        }
        Entry {
            objectName: "menuRedo"
            text: "Повторить"
            enabled: root.field.canRedo
            onTriggered: root.field.redo()
        }
        MenuSeparator {}
        Entry {
            objectName: "menuCut"
            text: "Вырезать"
            visible: !root.secret
            enabled: !root.field.readOnly && root.field.selectedText.length > 0
            onTriggered: root.field.cut()
        }
        Entry {
            objectName: "menuCopy"
            text: "Копировать"
            visible: !root.secret
            enabled: root.field.selectedText.length > 0
            onTriggered: root.field.copy()
        }
        Entry {
            objectName: "menuPaste"
            text: "Вставить"
            enabled: !root.field.readOnly && root.field.canPaste
            onTriggered: root.field.paste()
        }
        Entry {
            objectName: "menuDelete"
            text: "Удалить"
            enabled: !root.field.readOnly && root.field.selectedText.length > 0
            onTriggered: root.field.remove(root.field.selectionStart, root.field.selectionEnd)
        }
        MenuSeparator {}
        Entry {
            objectName: "menuSelectAll"
            text: "Выделить всё"
            enabled: root.field.length > 0
            onTriggered: root.field.selectAll()
        }
    }
}
