pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Velmora
import Velmora.Core
import Velmora.Widgets

// Sign-in with e-mail and password. A successful sign-in moves the user on by itself.
Page {
    id: screen

    required property ScreenContext context
    property bool passwordHidden: true

    readonly property int wordmarkSize: 76

    background: Rectangle { color: Theme.palette.background }

    LoginForm {
        id: form
        session: screen.context.scope.session
    }

    function submit(): void {
        form.submit(email.text, password.text)
    }

    // The e-mail field has the keyboard as soon as the screen is shown.
    Timer {
        running: true
        interval: 0
        onTriggered: email.input.forceActiveFocus()
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        // Fixed implicit size: the content follows the view's width, not the other way round.
        implicitWidth: Theme.units.contentWidth + 2 * Theme.units.spacingXl
        implicitHeight: Theme.units.contentWidth * 3 / 2
        contentWidth: availableWidth

        // A column placed by hand (no layout module before the first screen's first frame). As a
        // layout does, it sizes and places on whole pixels, where text is drawn sharpest.
        Column {
            id: column
            width: Math.min(Theme.units.contentWidth, scroll.availableWidth - 2 * Theme.units.spacingXl)
            x: (scroll.availableWidth - width) / 2
            // In the middle of a tall window; from the top when it does not fit.
            y: Math.max(0, (scroll.availableHeight - implicitHeight) / 2)
            spacing: Theme.units.spacingM + Theme.units.spacingXxs

            Item { width: 1; height: Theme.units.spacingXxl }
            // The wordmark, centred, with room under it.
            Item {
                width: column.width
                height: wordmark.height + Theme.units.spacingM
                VelmoraWordmark {
                    id: wordmark
                    emblemSize: screen.wordmarkSize
                    subtitle: "Войдите, чтобы продолжить знакомства"
                    width: Math.min(Math.ceil(implicitWidth), parent.width)
                    height: Math.ceil(implicitHeight)
                    x: Math.round((parent.width - width) / 2)
                }
            }
            FormField {
                id: email
                objectName: "emailField"
                input.objectName: "emailInput"
                label: "Email"
                iconName: "mail"
                errorText: form.emailError
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                width: column.width
                // Enter moves on; only the password field submits.
                onAccepted: password.input.forceActiveFocus()
            }
            FormField {
                id: password
                objectName: "passwordField"
                input.objectName: "passwordInput"
                label: "Пароль"
                iconName: "lock"
                errorText: form.passwordError
                secret: true
                echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
                width: column.width
                onAccepted: screen.submit()
                // The tooltip and the display are named by their templates: the style's files
                // for them are then loaded only when a tooltip first shows.
                trailing: ToolButton {
                    text: screen.passwordHidden ? "Показать пароль" : "Скрыть пароль"
                    display: T.AbstractButton.IconOnly
                    T.ToolTip.text: text
                    T.ToolTip.visible: hovered
                    T.ToolTip.delay: 500
                    Accessible.name: text
                    focusPolicy: Qt.StrongFocus
                    contentItem: Icon {
                        name: screen.passwordHidden ? "visibility" : "visibility_off"
                        size: Theme.units.iconMedium
                        color: Theme.palette.onSurfaceVariant
                    }
                    onClicked: screen.passwordHidden = !screen.passwordHidden
                }
            }
            FormErrorText {
                objectName: "loginError"
                text: form.error
                width: column.width
                height: Math.ceil(implicitHeight)
            }
            // The button, with a little more room above it.
            Item {
                width: column.width
                height: mainButton.height + Theme.units.spacingXs + Theme.units.spacingXxs
                BrandButton {
                    id: mainButton
                    objectName: "mainButton"
                    text: "Войти"
                    busy: form.busy
                    width: parent.width
                    anchors.bottom: parent.bottom
                    onClicked: screen.submit()
                }
            }
            TextButton {
                objectName: "toRegister"
                text: "Нет аккаунта? Зарегистрироваться"
                width: Math.min(Math.ceil(implicitWidth), column.width)
                height: Math.ceil(implicitHeight)
                x: Math.round((column.width - width) / 2)
                onClicked: screen.context.router.go("/register")
            }
            TextButton {
                objectName: "forgotPassword"
                text: "Забыли пароль?"
                width: Math.min(Math.ceil(implicitWidth), column.width)
                height: Math.ceil(implicitHeight)
                x: Math.round((column.width - width) / 2)
                onClicked: Links.openSite("/forgot-password")
            }
            Item { width: 1; height: Theme.units.spacingXl }
        }
    }
}
