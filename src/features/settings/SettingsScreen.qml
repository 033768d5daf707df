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
    function reveal(item: Item): void {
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
        onToast: (text, error) => Toasts.showFor(screen, text, error)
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

    header: TitleBar {
        title: screen.title
        showBack: screen.context.closable
        onBack: screen.context.router.back()
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + Theme.units.spacingS + Theme.units.spacingXxl
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            y: Theme.units.spacingS
            width: Math.min(scroller.width - 2 * Theme.units.spacingL, screen.columnMaxWidth)
            spacing: 0

            SectionTitle { Layout.fillWidth: true; text: "Оформление" }
            GroupCard {
                CardRow {
                    objectName: "themeSystem"
                    kind: CardRow.Kind.Choice
                    iconName: "brightness_auto"
                    title: "Как в системе"
                    checked: screen.theme.mode === ThemeNotifier.System
                    onClicked: screen.theme.selectMode(ThemeNotifier.System)
                }
                CardRow {
                    objectName: "themeLight"
                    kind: CardRow.Kind.Choice
                    iconName: "light_mode"
                    title: "Светлая"
                    checked: screen.theme.mode === ThemeNotifier.Light
                    onClicked: screen.theme.selectMode(ThemeNotifier.Light)
                }
                CardRow {
                    objectName: "themeDark"
                    kind: CardRow.Kind.Choice
                    iconName: "dark_mode"
                    title: "Тёмная"
                    checked: screen.theme.mode === ThemeNotifier.Dark
                    onClicked: screen.theme.selectMode(ThemeNotifier.Dark)
                }
            }

            SectionTitle { Layout.fillWidth: true; text: "Уведомления" }
            GroupCard {
                CardRow {
                    id: matchesSwitch
                    objectName: "notifyMatchesSwitch"
                    kind: CardRow.Kind.Switch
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
                CardRow {
                    objectName: "notifyMessagesSwitch"
                    kind: CardRow.Kind.Switch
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
                // Kept on this computer, not in the account: no wait for the service.
                CardRow {
                    objectName: "desktopNoticesSwitch"
                    kind: CardRow.Kind.Switch
                    iconName: "notifications_none"
                    title: "Уведомления на компьютере"
                    subtitle: "Пары, симпатии и сообщения, пока окно в фоне"
                    checked: screen.context.scope.news.enabled
                    onToggled: {
                        screen.context.scope.news.enabled = checked;
                        checked = Qt.binding(() => screen.context.scope.news.enabled);
                    }
                }
            }

            SectionTitle { Layout.fillWidth: true; text: "Приватность" }
            GroupCard {
                CardRow {
                    objectName: "hiddenSwitch"
                    kind: CardRow.Kind.Switch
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
                CardRow {
                    objectName: "blocksRow"
                    iconName: "block"
                    title: "Заблокированные"
                    subtitle: "Кого вы скрыли от себя"
                    onClicked: screen.context.router.open("/blocks")
                }
            }

            SectionTitle { Layout.fillWidth: true; text: "Аккаунт" }
            GroupCard {
                CardRow {
                    objectName: "emailRow"
                    iconName: "mail_outline"
                    title: "Почта"
                    subtitle: controller.email
                    onClicked: controller.changeEmail()
                }
                CardRow {
                    objectName: "passwordRow"
                    iconName: "lock_outline"
                    title: "Пароль"
                    subtitle: "Смена отзовёт вход на других устройствах"
                    onClicked: controller.changePassword()
                }
                CardRow {
                    objectName: "verificationRow"
                    iconName: "verified"
                    title: "Верификация"
                    subtitle: controller.verificationText
                    onClicked: screen.context.router.open("/verification")
                }
            }

            SectionTitle { Layout.fillWidth: true; text: "О приложении" }
            GroupCard {
                last: true
                CardRow {
                    objectName: "productRow"
                    kind: CardRow.Kind.Static
                    emblem: true
                    title: "Вельмора"
                    subtitle: "Версия 1.0.0"
                }
                CardRow {
                    objectName: "termsRow"
                    kind: CardRow.Kind.External
                    iconName: "description"
                    title: "Пользовательское соглашение"
                    onClicked: Links.openSite("/terms")
                }
                CardRow {
                    objectName: "privacyRow"
                    kind: CardRow.Kind.External
                    iconName: "privacy_tip"
                    title: "Политика конфиденциальности"
                    onClicked: Links.openSite("/privacy")
                }
                CardRow {
                    objectName: "rulesRow"
                    kind: CardRow.Kind.External
                    iconName: "gavel"
                    title: "Правила сервиса"
                    onClicked: Links.openSite("/rules")
                }
                CardRow {
                    objectName: "supportRow"
                    kind: CardRow.Kind.External
                    iconName: "support_agent"
                    title: "Поддержка"
                    subtitle: controller.supportEmail
                    onClicked: Links.openSupportEmail()
                }
                CardRow {
                    objectName: "siteRow"
                    kind: CardRow.Kind.External
                    iconName: "language"
                    title: "Сайт"
                    subtitle: controller.siteHost
                    onClicked: Links.openSite("/")
                }
            }

            OutlinedButton {
                objectName: "logoutButton"
                Layout.fillWidth: true
                Layout.preferredHeight: screen.bottomButtonHeight
                text: "Выйти"
                iconName: "logout"
                onClicked: controller.logout()
            }
            OutlinedButton {
                objectName: "deleteAccountButton"
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingM
                Layout.preferredHeight: screen.bottomButtonHeight
                text: "Удалить аккаунт"
                iconName: "delete_outline"
                tint: Theme.palette.error
                outlined: false
                onClicked: controller.deleteAccount()
            }
        }
    }

    // The rows of one group on a surface card, with the gap that follows it.
    component GroupCard: Card {
        property bool last: false
        Layout.fillWidth: true
        Layout.bottomMargin: last ? screen.lastCardGap : screen.cardGap
    }

}
