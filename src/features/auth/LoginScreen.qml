pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

        ColumnLayout {
            width: Math.min(Theme.units.contentWidth, scroll.availableWidth - 2 * Theme.units.spacingXl)
            x: (scroll.availableWidth - width) / 2
            // In the middle of a tall window; from the top when it does not fit.
            y: Math.max(0, (scroll.availableHeight - implicitHeight) / 2)
            spacing: Theme.units.spacingM + Theme.units.spacingXxs

            Item { Layout.preferredHeight: Theme.units.spacingXxl }
            VelmoraWordmark {
                emblemSize: screen.wordmarkSize
                subtitle: "Войдите, чтобы продолжить знакомства"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: Theme.units.spacingM
            }
            FormField {
                id: email
                objectName: "emailField"
                input.objectName: "emailInput"
                label: "Email"
                iconName: "mail"
                errorText: form.emailError
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                Layout.fillWidth: true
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
                Layout.fillWidth: true
                onAccepted: screen.submit()
                trailing: ToolButton {
                    text: screen.passwordHidden ? "Показать пароль" : "Скрыть пароль"
                    display: AbstractButton.IconOnly
                    ToolTip.text: text
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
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
                Layout.fillWidth: true
            }
            BrandButton {
                objectName: "mainButton"
                text: "Войти"
                busy: form.busy
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingXs + Theme.units.spacingXxs
                onClicked: screen.submit()
            }
            TextButton {
                objectName: "toRegister"
                text: "Нет аккаунта? Зарегистрироваться"
                Layout.alignment: Qt.AlignHCenter
                onClicked: screen.context.router.go("/register")
            }
            TextButton {
                objectName: "forgotPassword"
                text: "Забыли пароль?"
                Layout.alignment: Qt.AlignHCenter
                onClicked: Links.openSite("/forgot-password")
            }
            Item { Layout.preferredHeight: Theme.units.spacingXl }
        }
    }
}
