import QtQuick
import QtQuick.Controls

// The menu a TextEditMenu opens: made on its first opening, then kept.

Menu {
    id: popup
    objectName: "textEditMenu"

    // The field or area it edits, and whether that hides its text.
    required property var field
    required property bool secret

    component Entry: MenuItem {
        // A hidden entry takes no room.
        height: visible ? implicitHeight : 0
    }

    Entry {
        objectName: "menuUndo"
        text: "Отменить"
        enabled: popup.field.canUndo
        onTriggered: popup.field.undo()
    }
    Entry {
        objectName: "menuRedo"
        text: "Повторить"
        enabled: popup.field.canRedo
        onTriggered: popup.field.redo()
    }
    MenuSeparator {}
    Entry {
        objectName: "menuCut"
        text: "Вырезать"
        visible: !popup.secret
        enabled: !popup.field.readOnly && popup.field.selectedText.length > 0
        onTriggered: popup.field.cut()
    }
    Entry {
        objectName: "menuCopy"
        text: "Копировать"
        visible: !popup.secret
        enabled: popup.field.selectedText.length > 0
        onTriggered: popup.field.copy()
    }
    Entry {
        objectName: "menuPaste"
        text: "Вставить"
        enabled: !popup.field.readOnly && popup.field.canPaste
        onTriggered: popup.field.paste()
    }
    Entry {
        objectName: "menuDelete"
        text: "Удалить"
        enabled: !popup.field.readOnly && popup.field.selectedText.length > 0
        onTriggered: popup.field.remove(popup.field.selectionStart, popup.field.selectionEnd)
    }
    MenuSeparator {}
    Entry {
        objectName: "menuSelectAll"
        text: "Выделить всё"
        enabled: popup.field.length > 0
        onTriggered: popup.field.selectAll()
    }
}
