pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Удалить аккаунт?": the password, sent as typed (even empty: the service answers for it).
// Once the service has deleted the account the token is forgotten and the sign-in screen
// follows; a refusal stays in the dialog.
ModalDialog {
    id: root

    property AccountActions actions
    readonly property alias form: form

    function submit(): void {
        form.deleteAccount(passwordField.text);
    }

    title: "Удалить аккаунт?"
    contentWidth: availableWidth
    contentHeight: column.implicitHeight
    onAboutToShow: form.reset()
    onOpened: passwordField.input.forceActiveFocus(Qt.PopupFocusReason)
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

        Label {
            objectName: "deleteWarning"
            Layout.fillWidth: true
            text: "Анкета, фотографии, совпадения и переписки будут удалены без возможности восстановить."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.palette.onSurfaceVariant
            font.pixelSize: Theme.units.fontBody
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FormField {
            id: passwordField
            objectName: "deletePasswordField"
            Layout.fillWidth: true
            Layout.topMargin: Theme.units.spacingL
            label: "Пароль"
            iconName: "lock_outline"
            secret: true
            echoMode: TextInput.Password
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
        confirmLabel: "Удалить"
        destructive: true
        busy: form.busy
        onCancelled: root.answer(false)
        onConfirmed: root.submit()
    }
}
