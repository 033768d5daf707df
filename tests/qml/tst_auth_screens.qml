import QtQuick
import QtTest
import Velmora

// The sign-in and registration forms as the user sees them: messages only after a submit,
// under the fields that fail, and the birth-date line above the main button.
Item {
    id: root
    width: 600
    height: 900

    // Each screen gets a context over the test's scope of fakes, as a route page would give it.
    Component {
        id: loginScreen
        LoginScreen {
            anchors.fill: parent
            context: ScreenContext { scope: testSupport.scope; path: "/login" }
        }
    }
    Component {
        id: registerScreen
        RegisterScreen {
            anchors.fill: parent
            context: ScreenContext { scope: testSupport.scope; path: "/register" }
        }
    }

    TestCase {
        name: "AuthScreens"
        when: windowShown

        function field(screen, name) {
            const found = findChild(screen, name)
            verify(found, name)
            return found
        }

        function pressMain(screen) {
            const button = findChild(screen, "mainButton")
            verify(button)
            mouseClick(button)
        }

        function test_login_messagesOnlyOnSubmit() {
            const screen = createTemporaryObject(loginScreen, root)
            const email = field(screen, "emailField")
            const password = field(screen, "passwordField")
            email.text = "anna"
            compare(email.errorText, "")            // nothing while typing
            pressMain(screen)
            compare(email.errorText, "Введите email")
            compare(password.errorText, "Введите пароль")
            email.text = "anna@example.ru"
            password.text = "secret"
            compare(email.errorText, "Введите email") // still the last submit's verdict
        }

        function test_login_enterInEmailDoesNotSubmit() {
            const screen = createTemporaryObject(loginScreen, root)
            const email = field(screen, "emailField")
            email.input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(email.errorText, "")
            field(screen, "passwordField").input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(email.errorText, "Введите email")
        }

        function test_register_validation_data() {
            return [
                { tag: "all empty", name: "", email: "", password: "", confirmation: "",
                  errors: ["Как вас зовут?", "Введите email", "Минимум 8 символов", ""], line: "" },
                { tag: "no birth date", name: "Анна", email: "a@b.ru", password: "password1",
                  confirmation: "password1", errors: ["", "", "", ""], line: "Укажите дату рождения." },
                { tag: "mismatch", name: "  ", email: "a@b.ru", password: "password1",
                  confirmation: "Password1", errors: ["Как вас зовут?", "", "", "Пароли не совпадают"], line: "" },
            ]
        }
        function test_register_validation(data) {
            const screen = createTemporaryObject(registerScreen, root)
            const names = ["nameField", "registerEmailField", "registerPasswordField", "confirmationField"]
            const values = [data.name, data.email, data.password, data.confirmation]
            for (let i = 0; i < names.length; ++i)
                field(screen, names[i]).text = values[i]
            pressMain(screen)
            for (let i = 0; i < names.length; ++i)
                compare(field(screen, names[i]).errorText, data.errors[i], names[i])
            compare(field(screen, "registerError").text, data.line)
            compare(field(screen, "registerError").visible, data.line.length > 0)
        }

        function test_register_overlongNameIsCut() {
            const screen = createTemporaryObject(registerScreen, root)
            const name = field(screen, "nameField")
            name.input.forceActiveFocus()
            name.text = "а".repeat(300)
            compare(name.text.length, 100)
        }
    }
}
