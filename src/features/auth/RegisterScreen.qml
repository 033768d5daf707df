pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// Creates an account; a successful registration signs the user in and moves on by itself.
// The keyboard goes through the fields in reading order; Enter moves on, and submits from the
// last text field.
Page {
    id: screen

    required property ScreenContext context

    background: Rectangle { color: Theme.palette.background }

    RegisterForm {
        id: form
        session: screen.context.scope.session
    }

    function submit(): void {
        form.submit(name.text, email.text, password.text, confirmation.text)
    }

    Timer {
        running: true
        interval: 0
        // Unless the user was quicker and is already in the picker.
        onTriggered: if (!picker.opened) name.input.forceActiveFocus()
    }

    header: ToolBar {
        background: Rectangle { color: Theme.palette.background }
        topPadding: Theme.units.spacingS
        ToolButton {
            objectName: "backToLogin"
            text: "Назад ко входу"
            display: AbstractButton.IconOnly
            focusPolicy: Qt.NoFocus
            ToolTip.text: text
            ToolTip.visible: hovered
            ToolTip.delay: 500
            Accessible.name: text
            contentItem: Icon { name: "arrow_back"; size: Theme.units.iconLarge; color: Theme.palette.onSurface }
            onClicked: screen.context.router.go("/login")
        }
    }

    BirthdatePicker {
        id: picker
        objectName: "birthdatePicker"
        from: form.earliestBirthdate
        to: form.latestBirthdate
        initial: form.initialBirthdate
        onPicked: (date) => form.birthdate = date
        onClosed: birthdate.forceActiveFocus()
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        // Fixed implicit size: the content follows the view's width, not the other way round.
        implicitWidth: Theme.units.contentWidth + 2 * Theme.units.spacingXl
        implicitHeight: Theme.units.contentWidth * 3 / 2
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(Theme.units.contentWidth, scroll.availableWidth - 2 * Theme.units.spacingXl)
            x: (scroll.availableWidth - width) / 2
            spacing: Theme.units.spacingM + Theme.units.spacingXxs

            Label {
                text: "Создать анкету"
                font.pixelSize: Theme.units.fontHeadline
                font.weight: Theme.units.weightExtraBold
                color: Theme.palette.onSurface
                readonly property int accessibleRole: Accessible.Heading
                Accessible.role: Accessible.Heading
            }
            Label {
                text: "Знакомства для тех, кому уже есть 18"
                color: Theme.palette.onSurfaceVariant
                Layout.bottomMargin: Theme.units.spacingS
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
                onAccepted: email.input.forceActiveFocus()
                // Each word starts with a capital letter as typed.
                input.onTextEdited: {
                    const capitalised = form.capitalizeWords(input.text)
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
                onAccepted: password.input.forceActiveFocus()
            }
            FormField {
                id: password
                objectName: "registerPasswordField"
                label: "Пароль"
                iconName: "lock"
                hintText: "Минимум 8 символов"
                errorText: form.passwordError
                secret: true
                echoMode: TextInput.Password
                Layout.fillWidth: true
                onAccepted: confirmation.input.forceActiveFocus()
            }
            FormField {
                id: confirmation
                objectName: "confirmationField"
                label: "Повторите пароль"
                iconName: "lock"
                errorText: form.confirmationError
                secret: true
                echoMode: TextInput.Password
                Layout.fillWidth: true
                onAccepted: screen.submit()
            }
            Label {
                text: "Ваш пол"
                color: Theme.palette.onSurfaceVariant
                Layout.topMargin: Theme.units.spacingXs
            }
            SegmentedSwitch {
                id: gender
                objectName: "genderSwitch"
                Layout.fillWidth: true
                Accessible.name: "Ваш пол"
                options: [{ value: "female", label: "Женщина" }, { value: "male", label: "Мужчина" }]
                value: form.gender
                onChosen: (value) => form.gender = value
            }
            ItemDelegate {
                id: birthdate
                objectName: "birthdateField"
                Layout.fillWidth: true
                implicitHeight: Theme.units.fieldHeight
                text: "Дата рождения"
                focusPolicy: Qt.StrongFocus
                Accessible.name: text + ": " + form.birthdateText
                background: Rectangle {
                    radius: Theme.units.radiusField
                    color: Theme.palette.fieldFill
                    border.width: birthdate.activeFocus ? Theme.units.focusWidth : 1
                    border.color: birthdate.activeFocus ? Theme.palette.primary : Theme.palette.outlineVariant
                }
                contentItem: RowLayout {
                    spacing: Theme.units.spacingM
                    Icon { name: "cake"; size: Theme.units.iconMedium; color: Theme.palette.onSurfaceVariant }
                    Column {
                        Layout.fillWidth: true
                        Label { text: "Дата рождения"; font.pixelSize: Theme.units.fontCaption; color: Theme.palette.onSurfaceVariant }
                        Label { text: form.birthdateText; font.pixelSize: Theme.units.fontBodyLarge; color: Theme.palette.onSurface }
                    }
                }
                onClicked: picker.ask()
                Keys.onReturnPressed: picker.ask()
                Keys.onEnterPressed: picker.ask()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            FormErrorText {
                objectName: "registerError"
                text: form.error
                Layout.fillWidth: true
            }
            BrandButton {
                objectName: "mainButton"
                text: "Зарегистрироваться"
                busy: form.busy
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingXs + Theme.units.spacingXxs
                onClicked: screen.submit()
            }
            // The consent line, centred on two lines.
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Создавая анкету, вы соглашаетесь с"
                font.pixelSize: Theme.units.fontCaption
                color: Theme.palette.onSurfaceVariant
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: -Theme.units.spacingS
                spacing: 0
                LegalLink { text: "условиями"; path: "/terms" }
                Label { text: " и "; font.pixelSize: Theme.units.fontCaption; color: Theme.palette.onSurfaceVariant }
                LegalLink { text: "политикой конфиденциальности"; path: "/privacy" }
            }
            TextButton {
                objectName: "toLogin"
                text: "Уже есть аккаунт? Войти"
                Layout.alignment: Qt.AlignHCenter
                onClicked: screen.context.router.go("/login")
            }
            Item { Layout.preferredHeight: Theme.units.spacingXl }
        }
    }
}
