import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// Sign-in with e-mail and password. A successful sign-in moves the user on by itself.
Page {
    id: screen

    readonly property var palette_: Scope.theme.palette
    property bool passwordHidden: true

    background: Rectangle { color: screen.palette_.background }

    LoginForm {
        id: form
        session: Scope.session
    }

    function submit() {
        form.submit(email.text, password.text)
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

            Item { Layout.preferredHeight: 32 }
            VelmoraWordmark {
                emblemSize: 76
                subtitle: "Войдите, чтобы продолжить знакомства"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 12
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
                Component.onCompleted: input.forceActiveFocus()
            }
            FormField {
                id: password
                objectName: "passwordField"
                input.objectName: "passwordInput"
                label: "Пароль"
                iconName: "lock"
                errorText: form.passwordError
                echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
                Layout.fillWidth: true
                onAccepted: screen.submit()
                trailing: Component {
                    ToolButton {
                        text: screen.passwordHidden ? "Показать пароль" : "Скрыть пароль"
                        display: AbstractButton.IconOnly
                        ToolTip.text: text
                        ToolTip.visible: hovered
                        Accessible.name: text
                        focusPolicy: Qt.NoFocus
                        contentItem: Icon {
                            name: screen.passwordHidden ? "visibility" : "visibility_off"
                            size: 22
                            color: screen.palette_.onSurfaceVariant
                        }
                        onClicked: screen.passwordHidden = !screen.passwordHidden
                    }
                }
            }
            Label {
                objectName: "loginError"
                visible: form.error.length > 0
                text: form.error
                color: screen.palette_.error
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            BrandButton {
                objectName: "mainButton"
                text: "Войти"
                busy: form.busy
                Layout.fillWidth: true
                Layout.topMargin: 6
                onClicked: screen.submit()
            }
            Button {
                flat: true
                contentItem: Label {
                    text: parent.text
                    color: screen.palette_.primary
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                }
                text: "Нет аккаунта? Зарегистрироваться"
                Accessible.name: text
                Layout.alignment: Qt.AlignHCenter
                onClicked: Scope.router.go("/register")
            }
            Button {
                flat: true
                contentItem: Label {
                    text: parent.text
                    color: screen.palette_.primary
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                }
                text: "Забыли пароль?"
                Accessible.name: text
                Layout.alignment: Qt.AlignHCenter
                onClicked: Links.openSite("/forgot-password")
            }
            Item { Layout.preferredHeight: 24 }
        }
    }
}
