pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Сменить пароль": the current password and the new one, both sent exactly as typed. Closes
// with true once the service has taken the change; a refusal stays in the dialog.
ModalDialog {
    id: root

    property AccountActions actions
    readonly property alias form: form

    function submit(): void {
        form.changePassword(currentField.text, newField.text);
    }

    title: "Сменить пароль"
    contentWidth: availableWidth
    contentHeight: column.implicitHeight
    onAboutToShow: {
        form.reset();
        currentField.text = "";
        newField.text = "";
    }
    onOpened: currentField.input.forceActiveFocus(Qt.PopupFocusReason)
    // Closed in any way: no password is kept, and a late answer is dropped.
    onClosed: {
        form.reset();
        currentField.text = "";
        newField.text = "";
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
            id: currentField
            objectName: "currentPasswordField"
            Layout.fillWidth: true
            label: "Текущий пароль"
            iconName: "lock_outline"
            secret: true
            echoMode: TextInput.Password
            errorText: form.passwordError
            onAccepted: root.submit()
        }
        FormField {
            id: newField
            objectName: "newPasswordField"
            Layout.fillWidth: true
            Layout.topMargin: Theme.units.spacingM
            label: "Новый пароль"
            iconName: "lock"
            secret: true
            echoMode: TextInput.Password
            errorText: form.newPasswordError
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
