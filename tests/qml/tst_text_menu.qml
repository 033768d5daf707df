import QtQuick
import QtQuick.Controls
import QtTest
import Velmora.Widgets

// Every text field has the desktop's edit menu, and Qt's own texts are Russian.
Item {
    id: root
    width: 800
    height: 600

    Column {
        width: 400
        spacing: 8
        FormField { id: plain; width: 400; label: "Имя" }
        FormField { id: secret; width: 400; label: "Пароль"; secret: true; echoMode: TextInput.Password }
        LimitedTextArea { id: area; width: 400; accessibleName: "О себе" }
    }
    DialogButtonBox { id: buttons; standardButtons: DialogButtonBox.Cancel; y: 400 }

    TestCase {
        name: "TextMenu"
        when: windowShown

        function menuOf(item) {
            return findChild(item, "textEditMenu");
        }
        function entries(menu) {
            const shown = [];
            for (const name of ["menuUndo", "menuRedo", "menuCut", "menuCopy", "menuPaste", "menuDelete", "menuSelectAll"]) {
                const entry = findChild(menu, name);
                if (entry.visible)
                    shown.push(entry.text);
            }
            return shown;
        }

        function test_qtSpeaksRussian() {
            compare(buttons.standardButton(DialogButtonBox.Cancel).text, "Отмена");
        }

        function test_menu_data() {
            return [
                { tag: "field", item: () => plain, names: ["Отменить", "Повторить", "Вырезать", "Копировать", "Вставить", "Удалить", "Выделить всё"] },
                { tag: "password", item: () => secret, names: ["Отменить", "Повторить", "Вставить", "Удалить", "Выделить всё"] },
                { tag: "text area", item: () => area, names: ["Отменить", "Повторить", "Вырезать", "Копировать", "Вставить", "Удалить", "Выделить всё"] },
            ];
        }
        function test_menu(data) {
            const item = data.item();
            mouseClick(item, item.width / 2, item.height / 2, Qt.RightButton);
            const menu = menuOf(item);
            verify(menu, "a menu");
            tryCompare(menu, "opened", true, 3000);
            compare(entries(menu), data.names);
            keyClick(Qt.Key_Escape);
            tryCompare(menu, "visible", false, 3000);
        }

        // Select all, copy, paste: the clipboard goes through the menu.
        function test_copyAndPaste() {
            mouseClick(plain, plain.width / 2, plain.height / 2, Qt.RightButton);
            const menu = menuOf(plain);
            tryCompare(menu, "opened", true, 3000);
            keyClick(Qt.Key_Escape);
            tryCompare(menu, "visible", false, 3000);
            const field = menu.parent.field;
            field.text = "Ирина";
            mouseClick(plain, plain.width / 2, plain.height / 2, Qt.RightButton);
            // The menu made on the first open is the one opened again.
            compare(menuOf(plain), menu);
            tryCompare(menu, "opened", true, 3000);
            findChild(menu, "menuSelectAll").triggered();
            tryCompare(menu, "visible", false, 3000);
            compare(field.selectedText, "Ирина");
            mouseClick(plain, plain.width / 2, plain.height / 2, Qt.RightButton);
            tryCompare(menu, "opened", true, 3000);
            findChild(menu, "menuCopy").triggered();
            compare(testSupport.clipboardText(), "Ирина");
            field.text = "";
            field.forceActiveFocus();
            keyClick(Qt.Key_Menu);
            tryCompare(menu, "opened", true, 3000);
            findChild(menu, "menuPaste").triggered();
            compare(field.text, "Ирина");
        }
    }
}
