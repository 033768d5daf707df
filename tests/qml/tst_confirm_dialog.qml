import QtQuick
import QtTest
import Velmora.Widgets

Item {
    id: root
    width: 640
    height: 480

    ConfirmDialog {
        id: dialog
        title: "Удалить аккаунт?"
        message: "Это действие нельзя отменить."
        confirmLabel: "Удалить"
        destructive: true
    }
    SignalSpy {
        id: finished
        target: dialog
        signalName: "finished"
    }

    TestCase {
        name: "ConfirmDialog"
        when: windowShown

        function init() {
            finished.clear();
        }

        function test_answer_data() {
            return [
                { tag: "Escape", action: "escape", expected: false },
                { tag: "click outside", action: "outside", expected: false },
                { tag: "Отмена", action: "cancel", expected: false },
                { tag: "confirm button", action: "confirm", expected: true },
                { tag: "Space on the focused button", action: "space", expected: false },
                { tag: "Tab, then Enter", action: "tabEnter", expected: true },
            ];
        }
        function test_answer(data) {
            dialog.ask();
            tryCompare(dialog, "opened", true);
            const cancel = findChild(dialog.footer, "confirmCancel");
            const accept = findChild(dialog.footer, "confirmAccept");
            verify(cancel && accept);
            compare(accept.text, "Удалить");
            compare(accept.Accessible.name, "Удалить");
            // The two buttons share the row equally.
            fuzzyCompare(cancel.width, accept.width, 1);

            if (data.action === "escape")
                keyClick(Qt.Key_Escape);
            else if (data.action === "outside")
                mouseClick(root, 5, 5);
            else if (data.action === "cancel")
                mouseClick(cancel);
            else if (data.action === "confirm")
                mouseClick(accept);
            else if (data.action === "space")
                keyClick(Qt.Key_Space); // a destructive question starts on "Отмена"
            else {
                keyClick(Qt.Key_Tab);
                verify(accept.activeFocus);
                keyClick(Qt.Key_Return);
            }

            tryCompare(finished, "count", 1);
            compare(finished.signalArguments[0][0], data.expected);
            tryCompare(dialog, "visible", false);
        }

        function test_askedAgainStartsUnanswered() {
            dialog.ask();
            tryCompare(dialog, "opened", true);
            mouseClick(findChild(dialog.footer, "confirmAccept"));
            tryCompare(finished, "count", 1);
            tryCompare(dialog, "visible", false);
            dialog.ask();
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(finished, "count", 2);
            compare(finished.signalArguments[1][0], false);
        }
    }
}
