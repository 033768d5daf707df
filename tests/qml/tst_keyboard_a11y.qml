import QtQuick
import QtTest
import Velmora
import Velmora.Widgets
import Velmora.features.auth

// The keyboard as on a desktop (Enter on a focused button, the password's eye reached by Tab, Escape and Alt+Left back from a
// pushed screen) and what a screen reader is told of a change while the user works.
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
    }
}
