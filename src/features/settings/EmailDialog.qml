pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Сменить почту": the new address and the current password. Closes with true once the
// service has taken the change; a refusal stays in the dialog with the fields as typed.
ModalDialog {
    id: root

    property AccountActions actions
    readonly property alias form: form

    function submit(): void {
        form.changeEmail(emailField.text, passwordField.text);
    }

    title: "Сменить почту"
    contentWidth: availableWidth
    contentHeight: column.implicitHeight
    onAboutToShow: {
        form.reset();
        emailField.text = "";
        passwordField.text = "";
    }
    onOpened: emailField.input.forceActiveFocus(Qt.PopupFocusReason)
    // Closed in any way: the password is not kept, and a late answer is dropped.
    onClosed: {
        form.reset();
        passwordField.text = "";
    }

    AccountForm {
        id: form
        actions: root.actions
        onSucceeded: root.answer(true)
    }

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: 0

        FormField {
            id: emailField
            objectName: "newEmailField"
            Layout.fillWidth: true
            label: "Новый email"
            iconName: "mail_outline"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            errorText: form.emailError
            onAccepted: root.submit()
        }
        FormField {
            id: passwordField
            objectName: "currentPasswordField"
            Layout.fillWidth: true
            Layout.topMargin: Theme.units.spacingM
            label: "Текущий пароль"
            iconName: "lock_outline"
            secret: true
            echoMode: TextInput.Password
            errorText: form.passwordError
            onAccepted: root.submit()
        }
        FormErrorText {
            objectName: "dialogError"
            Layout.fillWidth: true
            Layout.topMargin: Theme.units.spacingM
            text: form.error
            font.pixelSize: Theme.units.fontBody
        }
    }

    footer: AccountDialogButtons {
        confirmLabel: "Сохранить"
        busy: form.busy
        onCancelled: root.answer(false)
        onConfirmed: root.submit()
    }
}
