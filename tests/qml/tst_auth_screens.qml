import QtQuick
import QtTest
import Velmora
import Velmora.features.auth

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

    TextInput { id: clipboardSource; visible: false }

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

        function test_login_keyboard() {
            const screen = createTemporaryObject(loginScreen, root)
            const email = field(screen, "emailField")
            const password = field(screen, "passwordField")
            // The e-mail field has the keyboard when the screen opens.
            tryVerify(() => email.input.activeFocus)
            for (const c of "anna@x.ru")
                keyClick(c)
            keyClick(Qt.Key_Return)                 // moves on, never submits
            verify(password.input.activeFocus)
            compare(password.errorText, "")
            keyClick(Qt.Key_Enter)                  // the keypad's Enter submits too
            compare(password.errorText, "Введите пароль")
        }

        function test_register_keyboardOnly() {
            const screen = createTemporaryObject(registerScreen, root)
            const name = field(screen, "nameField")
            tryVerify(() => name.input.activeFocus)
            // Typed in lower case after spaces: each word gets its capital as typed.
            for (const c of "  anna maria-x")
                keyClick(c)
            compare(name.text, "  Anna Maria-x")
            // Pasted in another alphabet: the same.
            clipboardSource.text = " анна"
            clipboardSource.selectAll()
            clipboardSource.copy()
            name.input.paste()
            compare(name.text, "  Anna Maria-x Анна")

            // Tab goes through every field in reading order.
            const order = ["registerEmailField", "registerPasswordField", "confirmationField"]
            for (const next of order) {
                keyClick(Qt.Key_Tab)
                verify(field(screen, next).input.activeFocus, next)
            }
            keyClick(Qt.Key_Tab)
            const gender = field(screen, "genderSwitch")
            verify(gender.activeFocus, "gender switch")
            keyClick(Qt.Key_Right)
            compare(gender.value, "male")
            keyClick(Qt.Key_Right)                  // already the last: stays
            compare(gender.value, "male")
            keyClick(Qt.Key_Tab)
            const birthdate = field(screen, "birthdateField")
            verify(birthdate.activeFocus, "birth-date field")

            // Space opens the picker; Escape cancels; Enter opens it again and takes the date.
            const picker = field(screen, "birthdatePicker")
            keyClick(Qt.Key_Space)
            tryCompare(picker, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(picker, "visible", false)
            compare(birthdate.Accessible.name, "Дата рождения: Выберите дату")
            keyClick(Qt.Key_Return)
            tryCompare(picker, "opened", true)
            const start = picker.selected
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Up)                     // a week back
            const expected = new Date(start.getFullYear(), start.getMonth(), start.getDate() - 8)
            compare(picker.selected.getTime(), expected.getTime())
            keyClick(Qt.Key_Return)
            tryCompare(picker, "visible", false)
            compare(birthdate.Accessible.name, "Дата рождения: "
                    + expected.toLocaleDateString(Qt.locale("ru_RU"), "d MMMM yyyy"))
            tryVerify(() => birthdate.activeFocus)

            // Enter in the last text field submits.
            field(screen, "confirmationField").input.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(field(screen, "registerEmailField").errorText, "Введите email")
        }

        function test_register_pickerNeverOffersUnder18() {
            const screen = createTemporaryObject(registerScreen, root)
            tryVerify(() => field(screen, "nameField").input.activeFocus)
            const picker = field(screen, "birthdatePicker")
            picker.open()
            tryCompare(picker, "opened", true)
            // Moving past the latest date stops at it, however it is tried.
            keyClick(Qt.Key_End)
            compare(picker.selected.getTime(), picker.to.getTime())
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_PageDown)
            compare(picker.selected.getTime(), picker.to.getTime())
            keyClick(Qt.Key_Home)
            compare(picker.selected.getTime(), picker.from.getTime())
            keyClick(Qt.Key_Left)
            compare(picker.selected.getTime(), picker.from.getTime())
            verify(!picker.within(new Date(picker.to.getFullYear(), picker.to.getMonth(),
                                           picker.to.getDate() + 1)))
            keyClick(Qt.Key_Escape)
            tryCompare(picker, "visible", false)
        }

        // PageUp/PageDown move by a month, with Ctrl by a year; the day stays.
        function test_register_pickerPages_data() {
            return [
                { tag: "PageUp", key: Qt.Key_PageUp, modifiers: Qt.NoModifier, months: -1 },
                { tag: "Ctrl+PageUp", key: Qt.Key_PageUp, modifiers: Qt.ControlModifier, months: -12 },
                { tag: "Ctrl+PageDown", key: Qt.Key_PageDown, modifiers: Qt.ControlModifier, months: 12 },
            ]
        }
        function test_register_pickerPages(data) {
            const screen = createTemporaryObject(registerScreen, root)
            tryVerify(() => field(screen, "nameField").input.activeFocus)
            const picker = field(screen, "birthdatePicker")
            picker.open()
            tryCompare(picker, "opened", true)
            // From the middle of the range, two years back, on a day every month has.
            picker.selected = new Date(picker.to.getFullYear() - 2, 5, 15)
            keyClick(data.key, data.modifiers)
            compare(picker.selected.getTime(),
                    new Date(picker.to.getFullYear() - 2, 5 + data.months, 15).getTime())
            keyClick(Qt.Key_Escape)
            tryCompare(picker, "visible", false)
        }

        // The year list offers every allowed year, opens at the shown one, and Escape closes the
        // list alone.
        function test_register_yearList() {
            const screen = createTemporaryObject(registerScreen, root)
            const picker = field(screen, "birthdatePicker")
            picker.open()
            tryCompare(picker, "opened", true)
            const box = findChild(picker.contentItem, "yearBox")
            const years = []
            for (let y = picker.to.getFullYear(); y >= picker.from.getFullYear(); --y)
                years.push(String(y))
            compare(box.model, years)
            compare(box.displayText, String(picker.initial.getFullYear()))
            mouseClick(box)
            tryCompare(box.popup, "opened", true)
            const list = box.popup.contentItem
            const shown = box.currentIndex
            compare(box.model[shown], String(picker.initial.getFullYear()))
            tryVerify(() => {
                const item = list.itemAtIndex(shown)
                return item && item.y >= list.contentY && item.y + item.height <= list.contentY + list.height
            }, 3000, "the shown year is in view")
            keyClick(Qt.Key_Escape)
            tryCompare(box.popup, "visible", false)
            verify(picker.visible, "the picker stays")
            keyClick(Qt.Key_Escape)
            tryCompare(picker, "visible", false)
        }

        function test_register_genderAlwaysOneSelected() {
            const screen = createTemporaryObject(registerScreen, root)
            const gender = field(screen, "genderSwitch")
            const female = field(screen, "segment_female")
            const male = field(screen, "segment_male")
            verify(female.checked && !male.checked)
            mouseClick(female)                      // the selected one again: stays selected
            verify(female.checked && !male.checked)
            compare(gender.value, "female")
            mouseClick(male)
            verify(male.checked && !female.checked)
            mouseClick(male)
            verify(male.checked && !female.checked)
            compare(gender.value, "male")
        }

        function test_longPasteNeverFreezes() {
            const screen = createTemporaryObject(registerScreen, root)
            // Over 10,000 characters on the clipboard, pasted into every field.
            clipboardSource.text = "мария ".repeat(1700)
            clipboardSource.selectAll()
            clipboardSource.copy()
            const started = Date.now()
            for (const name of ["nameField", "registerEmailField", "registerPasswordField",
                                "confirmationField"]) {
                const f = field(screen, name)
                f.input.forceActiveFocus()
                f.input.paste()
            }
            verify(Date.now() - started < 1000, "took " + (Date.now() - started) + " ms")
            compare(field(screen, "nameField").text.length, 100)
            compare(field(screen, "nameField").text.slice(0, 12), "Мария Мария ")
        }

        // What the accessibility bus hears from each field once something is typed: password
        // fields say they are passwords and give bullets, never the text, even while the user
        // has it shown; the e-mail field, an ordinary one, gives its text.
        function test_passwordsNeverReachAccessibility_data() {
            return [
                { tag: "sign-in password", screen: loginScreen, first: "emailField",
                  name: "passwordField", label: "Пароль", secret: true, shown: false },
                { tag: "sign-in password, shown", screen: loginScreen, first: "emailField",
                  name: "passwordField", label: "Пароль", secret: true, shown: true },
                { tag: "registration password", screen: registerScreen, first: "nameField",
                  name: "registerPasswordField", label: "Пароль", secret: true, shown: false },
                { tag: "registration confirmation", screen: registerScreen, first: "nameField",
                  name: "confirmationField", label: "Повторите пароль", secret: true, shown: false },
                { tag: "sign-in e-mail", screen: loginScreen, first: "emailField",
                  name: "emailField", label: "Email", secret: false, shown: false },
            ]
        }
        function test_passwordsNeverReachAccessibility(data) {
            const screen = createTemporaryObject(data.screen, root)
            const f = field(screen, data.name)
            const typed = "Kanareika-7q"
            // The screen gives its first field the keyboard once open; then ours takes it.
            tryVerify(() => field(screen, data.first).input.activeFocus)
            f.input.forceActiveFocus()
            for (const c of typed)
                keyClick(c)
            compare(f.text, typed)
            if (data.shown)
                screen.passwordHidden = false

            const told = testSupport.accessibleOf(f.input)
            compare(told.role, Accessible.EditableText)
            compare(told.name, data.label)
            compare(told.passwordEdit, data.secret)
            verify(told.focusable)
            verify(told.inTree)
            compare(told.characters, typed.length) // a screen reader can still count and move
            if (data.secret) {
                compare(told.value, "\u25cf".repeat(typed.length))
                compare(told.text, told.value)
                for (const what of [told.name, told.value, told.description, told.text])
                    verify(what.indexOf("Kanareika") < 0, what)
            } else {
                compare(told.value, typed)
            }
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
