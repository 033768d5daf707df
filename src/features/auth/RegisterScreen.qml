import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// Creates an account; a successful registration signs the user in and moves on by itself.
Page {
    id: screen

    readonly property var palette_: Scope.theme.palette

    background: Rectangle { color: screen.palette_.background }

    RegisterForm {
        id: form
        session: Scope.session
    }

    function submit() {
        form.submit(name.text, email.text, password.text, confirmation.text)
    }

    header: ToolBar {
        background: Rectangle { color: screen.palette_.background }
        ToolButton {
            text: "Назад ко входу"
            display: AbstractButton.IconOnly
            ToolTip.text: text
            ToolTip.visible: hovered
            Accessible.name: text
            contentItem: Icon { name: "arrow_back"; size: 24; color: screen.palette_.onSurface }
            onClicked: Scope.router.go("/login")
        }
    }

    BirthdatePicker {
        id: picker
        from: form.earliestBirthdate
        to: form.latestBirthdate
        initial: form.initialBirthdate
        onPicked: (date) => form.birthdate = date
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        // Fixed implicit size: the content follows the view's width, not the other way round.
        implicitWidth: 480
        implicitHeight: 640
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(420, scroll.availableWidth - 48)
            x: (scroll.availableWidth - width) / 2
            spacing: 14

            Label {
                text: "Создать анкету"
                font.pixelSize: 30
                font.weight: Font.ExtraBold
                color: screen.palette_.onSurface
            }
            Label {
                text: "Знакомства для тех, кому уже есть 18"
                color: screen.palette_.onSurfaceVariant
                Layout.bottomMargin: 8
            }
            FormField {
                id: name
                objectName: "nameField"
                label: "Имя"
                iconName: "person"
                errorText: form.nameError
                maximumLength: 100
                inputMethodHints: Qt.ImhNoPredictiveText
                Layout.fillWidth: true
                Component.onCompleted: input.forceActiveFocus()
                // Each word starts with a capital letter as typed.
                input.onTextEdited: {
                    const capitalised = input.text.replace(/(^|\s)(\S)/g, (m, space, c) => space + c.toUpperCase())
                    if (capitalised !== input.text) {
                        const at = input.cursorPosition
                        input.text = capitalised
                        input.cursorPosition = at
                    }
                }
            }
            FormField {
                id: email
                objectName: "registerEmailField"
                label: "Email"
                iconName: "mail"
                errorText: form.emailError
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                Layout.fillWidth: true
            }
            FormField {
                id: password
                objectName: "registerPasswordField"
                label: "Пароль"
                iconName: "lock"
                hintText: "Минимум 8 символов"
                errorText: form.passwordError
                echoMode: TextInput.Password
                Layout.fillWidth: true
            }
            FormField {
                id: confirmation
                objectName: "confirmationField"
                label: "Повторите пароль"
                iconName: "lock"
                errorText: form.confirmationError
                echoMode: TextInput.Password
                Layout.fillWidth: true
            }
            Label {
                text: "Ваш пол"
                color: screen.palette_.onSurfaceVariant
                Layout.topMargin: 4
            }
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Repeater {
                    model: [{ value: "female", label: "Женщина" }, { value: "male", label: "Мужчина" }]
                    Button {
                        id: segment
                        required property var modelData
                        required property int index
                        text: modelData.label
                        checkable: true
                        checked: form.gender === modelData.value
                        Accessible.name: text
                        Accessible.checkable: true
                        Accessible.checked: checked
                        Layout.fillWidth: true
                        implicitHeight: 44
                        background: Rectangle {
                            radius: 12
                            color: segment.checked ? screen.palette_.primary : screen.palette_.fieldFill
                            border.width: segment.visualFocus ? 2 : 1
                            border.color: segment.visualFocus ? screen.palette_.primary : screen.palette_.outlineVariant
                        }
                        contentItem: Label {
                            text: segment.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.weight: Font.DemiBold
                            color: segment.checked ? screen.palette_.onPrimary : screen.palette_.onSurface
                        }
                        onClicked: form.gender = modelData.value
                    }
                }
            }
            ItemDelegate {
                id: birthdate
                Layout.fillWidth: true
                implicitHeight: 56
                text: "Дата рождения"
                Accessible.name: text + ": " + form.birthdateText
                background: Rectangle {
                    radius: screen.palette_.fieldRadius
                    color: screen.palette_.fieldFill
                    border.width: birthdate.activeFocus ? 2 : 1
                    border.color: birthdate.activeFocus ? screen.palette_.primary : screen.palette_.outlineVariant
                }
                contentItem: RowLayout {
                    spacing: 12
                    Icon { name: "cake"; size: 22; color: screen.palette_.onSurfaceVariant }
                    Column {
                        Layout.fillWidth: true
                        Label { text: "Дата рождения"; font.pixelSize: 12; color: screen.palette_.onSurfaceVariant }
                        Label { text: form.birthdateText; font.pixelSize: 16; color: screen.palette_.onSurface }
                    }
                }
                onClicked: picker.open()
            }
            Label {
                objectName: "registerError"
                visible: form.error.length > 0
                text: form.error
                color: screen.palette_.error
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            BrandButton {
                objectName: "mainButton"
                text: "Зарегистрироваться"
                busy: form.busy
                Layout.fillWidth: true
                Layout.topMargin: 6
                onClicked: screen.submit()
            }
            Flow {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                spacing: 0
                Label {
                    text: "Создавая анкету, вы соглашаетесь с "
                    font.pixelSize: 12
                    color: screen.palette_.onSurfaceVariant
                }
                LegalLink { text: "условиями"; path: "/terms" }
                Label { text: " и "; font.pixelSize: 12; color: screen.palette_.onSurfaceVariant }
                LegalLink { text: "политикой конфиденциальности"; path: "/privacy" }
            }
            Button {
                flat: true
                contentItem: Label {
                    text: parent.text
                    color: screen.palette_.primary
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                }
                text: "Уже есть аккаунт? Войти"
                Accessible.name: text
                Layout.alignment: Qt.AlignHCenter
                onClicked: Scope.router.go("/login")
            }
            Item { Layout.preferredHeight: 24 }
        }
    }
}
