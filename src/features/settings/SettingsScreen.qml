pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Настройки": the look, the notices by e-mail, hiding the profile, the blocked people, the
// account's e-mail, password and verification, the service's pages, signing out and deleting
// the account. Everything shown comes from the session and the theme as they are now.
Page {
    id: screen

    required property ScreenContext context
    readonly property ThemeNotifier theme: context.scope.theme
    readonly property int columnMaxWidth: 640
    readonly property int cardGap: 20
    readonly property int lastCardGap: 24
    readonly property int bottomButtonHeight: 50

    // Scrolls the column so that a row reached with Tab is in view.
    function reveal(item) {
        let inside = item;
        while (inside && inside !== column)
            inside = inside.parent;
        if (!inside)
            return;
        const top = item.mapToItem(scroller.contentItem, 0, 0).y - Theme.units.spacingS;
        const bottom = top + item.height + 2 * Theme.units.spacingS;
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top);
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(bottom - scroller.height, scroller.contentHeight - scroller.height);
    }

    title: context.title
    background: Rectangle { color: Theme.palette.background }

    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() { screen.reveal(screen.Window.activeFocusItem) }
    }

    SettingsController {
        id: controller
        objectName: "settingsController"
        actions: screen.context.scope.account
        logoutConfirm: logoutConfirm.request
        emailDialog: emailDialog.request
        passwordDialog: passwordDialog.request
        deleteDialog: deleteDialog.request
        onToast: (text, error) => Toasts.show(text, error)
    }

    ConfirmDialog {
        id: logoutConfirm
        objectName: "logoutConfirm"
        title: "Выйти из аккаунта?"
        message: "Придётся войти заново."
        confirmLabel: "Выйти"
    }
    EmailDialog {
        id: emailDialog
        objectName: "emailDialog"
        actions: screen.context.scope.account
    }
    PasswordDialog {
        id: passwordDialog
        objectName: "passwordDialog"
        actions: screen.context.scope.account
    }
    DeleteAccountDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        actions: screen.context.scope.account
    }

    header: ToolBar {
        background: Rectangle { color: Theme.palette.background }
        topPadding: Theme.units.spacingS
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "backButton"
                visible: screen.context.closable
                text: "Назад"
                display: AbstractButton.IconOnly
                ToolTip.text: text
                ToolTip.visible: hovered
                Accessible.name: text
                contentItem: Icon { name: "arrow_back"; size: Theme.units.iconLarge; color: Theme.palette.onSurface }
                onClicked: screen.context.router.back()
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: screen.context.closable ? Theme.units.spacingXs : Theme.units.spacingL
                text: screen.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.units.fontTitleLarge
                font.weight: Theme.units.weightBold
                color: Theme.palette.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + Theme.units.spacingS + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            y: Theme.units.spacingS
            width: Math.min(scroller.width - 2 * Theme.units.spacingL, screen.columnMaxWidth)
            spacing: 0

            GroupHeading { text: "Оформление" }
            Card {
                SettingsRow {
                    objectName: "themeSystem"
                    kind: SettingsRow.Kind.Choice
                    iconName: "brightness_auto"
                    title: "Как в системе"
                    checked: screen.theme.mode === ThemeNotifier.System
                    onClicked: screen.theme.selectMode(ThemeNotifier.System)
                }
                SettingsRow {
                    objectName: "themeLight"
                    kind: SettingsRow.Kind.Choice
                    iconName: "light_mode"
                    title: "Светлая"
                    checked: screen.theme.mode === ThemeNotifier.Light
                    onClicked: screen.theme.selectMode(ThemeNotifier.Light)
                }
                SettingsRow {
                    objectName: "themeDark"
                    kind: SettingsRow.Kind.Choice
                    iconName: "dark_mode"
                    title: "Тёмная"
                    checked: screen.theme.mode === ThemeNotifier.Dark
                    onClicked: screen.theme.selectMode(ThemeNotifier.Dark)
                }
            }

            GroupHeading { text: "Уведомления" }
            Card {
                SettingsRow {
                    id: matchesSwitch
                    objectName: "notifyMatchesSwitch"
                    kind: SettingsRow.Kind.Switch
                    iconName: "favorite_border"
                    title: "Новые совпадения"
                    subtitle: "Письмо, когда с вами совпали"
                    enabled: controller.hasAccount
                    busy: controller.savingNotifyMatches
                    checked: controller.notifyMatches
                    onToggled: {
                        controller.setNotifyMatches(checked);
                        // Shows the account's value until the service has confirmed the change.
                        checked = Qt.binding(() => controller.notifyMatches);
                    }
                }
                SettingsRow {
                    objectName: "notifyMessagesSwitch"
                    kind: SettingsRow.Kind.Switch
                    iconName: "chat_bubble_outline"
                    title: "Новые сообщения"
                    subtitle: "Только когда вы не в сети"
                    enabled: controller.hasAccount
                    busy: controller.savingNotifyMessages
                    checked: controller.notifyMessages
                    onToggled: {
                        controller.setNotifyMessages(checked);
                        checked = Qt.binding(() => controller.notifyMessages);
                    }
                }
            }

            GroupHeading { text: "Приватность" }
            Card {
                SettingsRow {
                    objectName: "hiddenSwitch"
                    kind: SettingsRow.Kind.Switch
                    iconName: "pause_circle_outline"
                    title: "Скрыть анкету"
                    subtitle: "Вас перестанут показывать в колоде. Матчи и переписки останутся — вернуться можно в один тап"
                    enabled: controller.hasAccount
                    busy: controller.savingHidden
                    checked: controller.hidden
                    onToggled: {
                        controller.setHidden(checked);
                        checked = Qt.binding(() => controller.hidden);
                    }
                }
                SettingsRow {
                    objectName: "blocksRow"
                    iconName: "block"
                    title: "Заблокированные"
                    subtitle: "Кого вы скрыли от себя"
                    onClicked: screen.context.router.open("/blocks")
                }
            }

            GroupHeading { text: "Аккаунт" }
            Card {
                SettingsRow {
                    objectName: "emailRow"
                    iconName: "mail_outline"
                    title: "Почта"
                    subtitle: controller.email
                    onClicked: controller.changeEmail()
                }
                SettingsRow {
                    objectName: "passwordRow"
                    iconName: "lock_outline"
                    title: "Пароль"
                    subtitle: "Смена отзовёт вход на других устройствах"
                    onClicked: controller.changePassword()
                }
                SettingsRow {
                    objectName: "verificationRow"
                    iconName: "verified"
                    title: "Верификация"
                    subtitle: controller.verificationText
                    onClicked: screen.context.router.open("/verification")
                }
            }

            GroupHeading { text: "О приложении" }
            Card {
                last: true
                SettingsRow {
                    objectName: "productRow"
                    kind: SettingsRow.Kind.Static
                    emblem: true
                    title: "Вельмора"
                    subtitle: "Версия 1.0.0"
                }
                SettingsRow {
                    objectName: "termsRow"
                    kind: SettingsRow.Kind.External
                    iconName: "description"
                    title: "Пользовательское соглашение"
                    onClicked: Links.openSite("/terms")
                }
                SettingsRow {
                    objectName: "privacyRow"
                    kind: SettingsRow.Kind.External
                    iconName: "privacy_tip"
                    title: "Политика конфиденциальности"
                    onClicked: Links.openSite("/privacy")
                }
                SettingsRow {
                    objectName: "rulesRow"
                    kind: SettingsRow.Kind.External
                    iconName: "gavel"
                    title: "Правила сервиса"
                    onClicked: Links.openSite("/rules")
                }
                SettingsRow {
                    objectName: "supportRow"
                    kind: SettingsRow.Kind.External
                    iconName: "support_agent"
                    title: "Поддержка"
                    subtitle: controller.supportEmail
                    onClicked: Links.openSupportEmail()
                }
                SettingsRow {
                    objectName: "siteRow"
                    kind: SettingsRow.Kind.External
                    iconName: "language"
                    title: "Сайт"
                    subtitle: controller.siteHost
                    onClicked: Links.openSite("/")
                }
            }

            Button {
                id: logoutButton
                objectName: "logoutButton"
                Layout.fillWidth: true
                Layout.preferredHeight: screen.bottomButtonHeight
                text: "Выйти"
                flat: true
                Accessible.name: text
                onClicked: controller.logout()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: ButtonLabel {
                    iconName: "logout"
                    text: logoutButton.text
                    color: Theme.palette.primary
                }
                background: Rectangle {
                    radius: Theme.units.radiusButton
                    color: logoutButton.down ? Qt.rgba(0.5, 0.5, 0.5, 0.16)
                         : logoutButton.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
                    border.width: logoutButton.visualFocus ? 2 : 1
                    border.color: logoutButton.visualFocus ? Theme.palette.primary : Theme.palette.outline
                }
            }
            Button {
                id: deleteButton
                objectName: "deleteAccountButton"
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingM
                Layout.preferredHeight: screen.bottomButtonHeight
                text: "Удалить аккаунт"
                flat: true
                Accessible.name: text
                onClicked: controller.deleteAccount()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: ButtonLabel {
                    iconName: "delete_outline"
                    text: deleteButton.text
                    color: Theme.palette.error
                }
                background: Rectangle {
                    radius: Theme.units.radiusButton
                    color: deleteButton.down ? Qt.rgba(0.5, 0.5, 0.5, 0.16)
                         : deleteButton.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
                    border.width: deleteButton.visualFocus ? 2 : 0
                    border.color: Theme.palette.error
                }
            }
        }
    }

    // A group's name above its card.
    component GroupHeading: Label {
        Layout.fillWidth: true
        leftPadding: Theme.units.spacingXs
        rightPadding: Theme.units.spacingXs
        topPadding: Theme.units.spacingS
        bottomPadding: Theme.units.spacingS
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontLabel
        font.weight: Theme.units.weightBold
        color: Theme.palette.onSurfaceVariant
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The rows of one group on a surface card, with the gap that follows it.
    component Card: Rectangle {
        default property alias rows: rowsColumn.data
        property bool last: false
        Layout.fillWidth: true
        Layout.bottomMargin: last ? screen.lastCardGap : screen.cardGap
        implicitHeight: rowsColumn.implicitHeight
        radius: Theme.units.radiusCard
        color: Theme.palette.surface
        ColumnLayout {
            id: rowsColumn
            width: parent.width
            spacing: 0
        }
    }

    // An icon and a label, centred, in one colour.
    component ButtonLabel: Item {
        id: buttonLabel
        property string iconName
        property string text
        property color color
        implicitWidth: labelRow.implicitWidth
        implicitHeight: labelRow.implicitHeight
        RowLayout {
            id: labelRow
            anchors.centerIn: parent
            width: Math.min(implicitWidth, buttonLabel.width)
            spacing: Theme.units.spacingS
            Icon {
                name: buttonLabel.iconName
                size: 20
                color: buttonLabel.color
            }
            Label {
                Layout.fillWidth: true
                text: buttonLabel.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightSemiBold
                color: buttonLabel.color
            }
        }
    }
}
