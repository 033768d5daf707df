import QtQuick
import QtTest
import Velmora
import Velmora.Widgets
import Velmora.features.auth

// The keyboard as on a desktop (Enter on a focused button, the password's eye reached by Tab, Escape and Alt+Left back from a
// pushed screen) and what a screen reader is told of a change while the user works: the date
// picker's day, moved by keys, is said in full and ringed while the days have the keyboard.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: loginScreen
        LoginScreen {
            anchors.fill: parent
            context: ScreenContext { scope: testSupport.scope; path: "/login" }
        }
    }
    Component {
        id: routeStack
        RouteStack { anchors.fill: parent }
    }
    Component {
        id: datePicker
        BirthdatePicker {
            from: new Date(1940, 0, 1)
            to: new Date(2007, 11, 31)
            initial: new Date(1995, 2, 14)
        }
    }
    Component {
        id: spyComponent
        SignalSpy { signalName: "clicked" }
    }

    TestCase {
        name: "KeyboardAndAnnouncements"
        when: windowShown

        function test_enterClicksTheFocusedButton_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "keypad Enter", key: Qt.Key_Enter }];
        }
        function test_enterClicksTheFocusedButton(data) {
            const screen = createTemporaryObject(loginScreen, root);
            const link = findChild(screen, "toRegister");
            verify(link);
            const spy = createTemporaryObject(spyComponent, root, { target: link });
            tryVerify(() => findChild(screen, "emailInput").activeFocus);
            link.forceActiveFocus(Qt.TabFocusReason);
            keyClick(data.key);
            compare(spy.count, 1);
            // Enter on a focused text field is the field's own.
            const email = findChild(screen, "emailInput");
            email.forceActiveFocus(Qt.TabFocusReason);
            keyClick(data.key);
            compare(spy.count, 1);
        }

        function test_showPasswordIsReachable() {
            const screen = createTemporaryObject(loginScreen, root);
            const password = findChild(screen, "passwordInput");
            // The screen puts the keyboard in the e-mail field once it is shown.
            tryVerify(() => findChild(screen, "emailInput").activeFocus);
            password.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Tab);
            const focused = root.Window.window.activeFocusItem;
            compare(focused.text, "Показать пароль", "Tab went to " + focused + " " + focused.objectName);
            keyClick(Qt.Key_Space);
            compare(password.echoMode, TextInput.Normal);
        }

        function test_backFromPushedScreen_data() {
            return [{ tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier },
                    { tag: "Alt+Left", key: Qt.Key_Left, modifiers: Qt.AltModifier }];
        }
        function test_backFromPushedScreen(data) {
            const router = testSupport.scope.router;
            const session = testSupport.scope.session;
            if (session.status !== 2) {
                testSupport.serve("GET", "/matchups", 200, '{"data":[]}');
                testSupport.signIn();
                tryCompare(session, "status", 2, 5000);
            }
            // The deck's first-time hint would take the keys.
            testSupport.setSwipeHintSeen(true);
            router.go("/discover");
            const stack = createTemporaryObject(routeStack, root, { scope: testSupport.scope });
            tryCompare(stack, "depth", 1);
            router.open("/blocks");
            tryCompare(stack, "depth", 2);
            stack.currentItem.forceActiveFocus();
            keyClick(data.key, data.modifiers);
            tryCompare(stack, "depth", 1);
            compare(router.location, "/discover");
        }
        function test_datePickerSpeaksTheDayAndRingsIt() {
            const picker = createTemporaryObject(datePicker, root);
            picker.open();
            tryCompare(picker, "opened", true);
            // The days have the keyboard and are named by the chosen day: a screen reader says
            // the new name of the focused days as it changes (Orca: "Дата рождения dialog
            // 15 марта 1995"), once.
            const days = findChild(picker.contentItem, "pickerDays");
            verify(days.activeFocus);
            const ring = () => findChild(findChild(picker.contentItem, "chosenDay"), "dayFocusRing");
            verify(ring().visible, "no ring while the days have the keyboard");
            // Each key's day in full, the month in the genitive.
            const steps = [
                [Qt.Key_Right, Qt.NoModifier, "15 марта 1995"],
                [Qt.Key_PageDown, Qt.NoModifier, "15 апреля 1995"],
                [Qt.Key_PageUp, Qt.ControlModifier, "15 апреля 1994"],
                [Qt.Key_Down, Qt.NoModifier, "22 апреля 1994"],
                [Qt.Key_PageDown, Qt.NoModifier, "22 мая 1994"],
            ];
            for (const [key, modifiers, spoken] of steps) {
                keyClick(key, modifiers);
                compare(testSupport.accessibleOf(days).name, spoken);
                verify(ring().visible, "the ring did not follow to " + spoken);
            }
            // On the dialog's buttons the ring goes; back on the days it returns.
            keyClick(Qt.Key_Tab);
            verify(findChild(picker.footer, "pickerCancel").activeFocus, "Tab did not reach the buttons");
            verify(!ring().visible, "the ring stayed with the keyboard elsewhere");
            keyClick(Qt.Key_Tab, Qt.ShiftModifier);
            verify(ring().visible);
            keyClick(Qt.Key_Escape);
            tryCompare(picker, "visible", false);
        }
    }
}
