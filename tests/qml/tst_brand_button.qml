import QtQuick
import QtTest
import Velmora.Widgets

Item {
    width: 400
    height: 200

    BrandButton {
        id: button
        text: "Войти"
        width: 300
    }
    SignalSpy {
        id: clicked
        target: button
        signalName: "clicked"
    }

    TestCase {
        name: "BrandButton"
        when: windowShown

        function test_press_data() {
            const rows = [];
            for (const busy of [false, true]) {
                for (const input of ["mouse", "Enter", "Return", "Space"]) {
                    rows.push({ tag: input + (busy ? ", busy" : ""), busy: busy, input: input });
                }
            }
            return rows;
        }
        function test_press(data) {
            button.busy = data.busy;
            clicked.clear();
            button.forceActiveFocus(Qt.TabFocusReason);
            if (data.input === "mouse")
                mouseClick(button);
            else if (data.input === "Enter")
                keyClick(Qt.Key_Enter);
            else if (data.input === "Return")
                keyClick(Qt.Key_Return);
            else
                keyClick(Qt.Key_Space);
            compare(clicked.count, data.busy ? 0 : 1);
            compare(button.opacity, data.busy ? 0.6 : 1);
        }

        function test_busyShowsSpinnerInsteadOfLabel() {
            button.busy = true;
            const spinner = findChild(button, "brandButtonSpinner");
            const label = findChild(button, "brandButtonLabel");
            verify(spinner.visible && !label.visible);
            compare(spinner.width, 22);
            // Busy, it cannot act: so it says to a screen reader too.
            compare(testSupport.accessibleOf(button).disabled, true);
            compare(testSupport.accessibleOf(button).actions, []);
            button.busy = false;
            verify(!spinner.visible && label.visible);
            compare(testSupport.accessibleOf(button).disabled, false);
            compare(testSupport.accessibleOf(button).actions, ["Press"]);
            compare(button.height, 52);
            compare(button.Accessible.name, "Войти");
        }

        function test_pressStartedBeforeBusyIsDropped() {
            button.busy = false;
            clicked.clear();
            button.forceActiveFocus(Qt.TabFocusReason);
            keyPress(Qt.Key_Space);
            button.busy = true;
            keyRelease(Qt.Key_Space);
            compare(clicked.count, 0);
            button.busy = false;
        }
    }
}
