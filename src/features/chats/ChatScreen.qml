pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.details

// One conversation: the partner in the header, the messages with the newest at the bottom
// (older ones load while scrolling up), and the composer. The conversation is polled every
// five seconds while the screen is open.
Page {
    id: screen
    readonly property int onlineRingSize: 15
    readonly property int onlineDotSize: 11

    required property ScreenContext context
    readonly property color onlineDotColor: Theme.palette.online
    readonly property color onlineTextColor: Theme.palette.onlineText
    readonly property bool hasList: !!controller.state && controller.state.hasValue

    title: controller.title
    background: Rectangle { color: Theme.palette.background }

    ChatController {
        id: controller
        objectName: "chatController"
        actions: screen.context.scope.chats
        matchupId: screen.context.id
        inSight: screen.visible && screen.Window.active
                 && screen.Window.visibility !== Window.Minimized
                 && screen.Window.visibility !== Window.Hidden
        reportSheet: reportSheet.request
        unmatchConfirm: unmatchConfirm.request
        blockConfirm: blockConfirm.request
        onToast: (text, error) => Toasts.showFor(screen, text, error)
        onCloseRequested: (toastText) => {
            screen.context.router.back();
            if (toastText.length > 0)
                Toasts.show(toastText, false);
        }
        onPartnerWrote: (spoken) => partnerNews.say(spoken)
    }
    // The partner's new message for a screen reader, wherever the focus is (the message itself
    // is in the list).
    SpokenNews {
        id: partnerNews
        objectName: "partnerNews"
    }
    ChatComposer {
        id: chatComposer
        objectName: "chatComposer"
        chat: controller
        sourceSheet: sourceSheet.request
        giftSheet: giftSheet.request
        onToast: (text, error) => Toasts.showFor(screen, text, error)
        onScrollToBottom: if (messageList.visible) messageList.showNewest()
    }
    MessageMenu {
        id: messageMenu
        objectName: "messageMenu"
        chat: controller
        actionsSheet: actionsSheet.request
        reactionSheet: reactionSheet.request
        deleteConfirm: deleteConfirm.request
        onToast: (text, error) => Toasts.showFor(screen, text, error)
    }

    PhotoSourceSheet { id: sourceSheet; objectName: "sourceSheet" }
    GiftSheet { id: giftSheet; objectName: "giftSheet"; gifts: chatComposer.gifts }
    MessageActionsSheet { id: actionsSheet; objectName: "actionsSheet"; entries: messageMenu.entries }
    ReactionSheet {
        id: reactionSheet
        objectName: "reactionSheet"
        options: screen.context.scope.options
        current: messageMenu.currentReaction
    }
    ConfirmDialog {
        id: deleteConfirm
        objectName: "deleteConfirm"
        title: "Удалить сообщение?"
        message: "Оно пропадёт и у собеседника."
        confirmLabel: "Удалить"
        destructive: true
    }
    ReportSheet { id: reportSheet; objectName: "reportSheet"; options: screen.context.scope.options }
    ConfirmDialog {
        id: unmatchConfirm
        objectName: "unmatchConfirm"
        title: controller.unmatchQuestion
        message: "Пара и переписка исчезнут. Человека это не заблокирует — он просто больше не будет вашей парой."
        confirmLabel: "Расстаться"
        destructive: true
    }
    ConfirmDialog {
        id: blockConfirm
        objectName: "blockConfirm"
        title: controller.blockQuestion
        message: "Вы больше не увидите друг друга, переписка пропадёт."
        confirmLabel: "Заблокировать"
        destructive: true
    }
    DetailsSheet {
        id: partnerSheet
        objectName: "partnerSheet"
        scope: screen.context.scope
    }
    PhotoViewer { id: viewer; objectName: "photoViewer" }

    header: ToolBar {
        background: Rectangle {
            color: Theme.palette.background
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.palette.outlineVariant
            }
        }
        topPadding: Theme.units.spacingS
        bottomPadding: Theme.units.spacingS
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "backButton"
                text: "Назад"
                display: AbstractButton.IconOnly
                ToolTip.text: text
                ToolTip.visible: hovered
                Accessible.name: text
                contentItem: Icon { name: "arrow_back"; size: Theme.units.iconLarge; color: Theme.palette.onSurface }
                onClicked: screen.context.router.back()
            }
            AbstractButton {
                id: partnerButton
                objectName: "partnerButton"
                Layout.fillWidth: true
                Layout.fillHeight: true
                enabled: controller.hasPartner
                focusPolicy: controller.hasPartner ? Qt.StrongFocus : Qt.NoFocus
                text: controller.title
                Accessible.name: controller.hasPartner ? "Профиль: " + controller.title : controller.title
                onClicked: partnerSheet.show(controller.partnerCard)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                HoverHandler { cursorShape: controller.hasPartner ? Qt.PointingHandCursor : Qt.ArrowCursor }
                background: Rectangle {
                    radius: Theme.units.radiusSmall
                    color: partnerButton.hovered ? Theme.palette.hover : "transparent"
                    border.width: partnerButton.visualFocus ? Theme.units.focusWidth : 0
                    border.color: Theme.palette.primary
                }
                contentItem: RowLayout {
                    spacing: Theme.units.spacingM
                    Item {
                        implicitWidth: Theme.units.avatarSmall
                        implicitHeight: Theme.units.avatarSmall
                        RemotePhoto {
                            anchors.fill: parent
                            radius: width / 2
                            url: controller.partnerPhotoUrl
                        }
                        Rectangle {
                            objectName: "headerOnlineDot"
                            visible: controller.partnerOnline
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: -Theme.units.spacingXxs
                            width: screen.onlineRingSize
                            height: screen.onlineRingSize
                            radius: width / 2
                            color: Theme.palette.surface
                            Rectangle {
                                anchors.centerIn: parent
                                width: screen.onlineDotSize
                                height: screen.onlineDotSize
                                radius: width / 2
                                color: screen.onlineDotColor
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            objectName: "chatTitle"
                            Layout.fillWidth: true
                            text: controller.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.units.fontTitle
                            font.weight: Theme.units.weightBold
                            color: Theme.palette.onSurface
                        }
                        Label {
                            objectName: "lastSeen"
                            Layout.fillWidth: true
                            visible: controller.lastSeen.length > 0
                            text: controller.lastSeen
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.units.fontCaption
                            font.weight: controller.partnerOnline ? Theme.units.weightSemiBold : Theme.units.weightRegular
                            color: controller.partnerOnline ? screen.onlineTextColor : Theme.palette.onSurfaceVariant
                        }
                    }
                }
            }
            ToolButton {
                id: menuButton
                objectName: "chatMenuButton"
                visible: controller.hasPartner
                text: "Ещё"
                display: AbstractButton.IconOnly
                ToolTip.text: text
                ToolTip.visible: hovered
                Accessible.name: text
                contentItem: Icon { name: "more_vert"; size: Theme.units.iconLarge; color: Theme.palette.onSurface }
                onClicked: chatMenu.open()
                Menu {
                    id: chatMenu
                    objectName: "chatMenu"
                    y: menuButton.height
                    MenuItem { objectName: "menuReport"; text: "Пожаловаться"; onTriggered: controller.report() }
                    MenuItem { objectName: "menuUnmatch"; text: "Расстаться"; onTriggered: controller.unmatch() }
                    MenuItem { objectName: "menuBlock"; text: "Заблокировать"; onTriggered: controller.block() }
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: !controller.state || (controller.state.loading && !screen.hasList)
                running: visible
            }
            ErrorState {
                objectName: "chatError"
                anchors.fill: parent
                visible: !!controller.state && controller.state.hasError && !screen.hasList
                message: controller.state ? controller.state.errorMessage : ""
                onRetry: controller.retry()
            }
            EmptyState {
                objectName: "chatEmpty"
                anchors.fill: parent
                visible: screen.hasList && !!controller.messages && controller.messages.count === 0
                iconName: "waving_hand"
                title: "Вы совпали!"
                message: "Напишите первое сообщение — начните с простого «Привет»."
            }
            ListView {
                id: messageList
                objectName: "messageList"
                anchors.fill: parent
                visible: screen.hasList && !!controller.messages && controller.messages.count > 0
                model: controller.messages
                // Row 0 is the newest message, at the bottom; the list grows upwards, so a new
                // message and an older page both leave what is on screen where it is.
                verticalLayoutDirection: ListView.BottomToTop
                spacing: Theme.units.spacingS
                topMargin: Theme.units.spacingM
                bottomMargin: Theme.units.spacingM
                clip: true
                activeFocusOnTab: true
                keyNavigationEnabled: true
                currentIndex: -1
                cacheBuffer: 800
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: "Сообщения"

                // Near the oldest message shown: the next older page.
                readonly property real toOldest: contentY - originY + topMargin
                property int shownCount: 0
                // Reached the top while a page was still coming: look again once it is in.
                property bool olderWanted: false
                function checkOldest(): void {
                    if (!visible || toOldest > 80)
                        return;
                    if (controller.loadingMore)
                        olderWanted = true;
                    else
                        controller.loadMore();
                }
                onToOldestChanged: checkOldest()
                // Whether the newest message is in sight: kept in sight when the list changes
                // height (it opens before its final layout; the composer grows and shrinks).
                property bool atNewest: true
                function showNewest(): void {
                    positionViewAtBeginning();
                    atNewest = true;
                }
                onMovementEnded: atNewest = atYEnd
                onHeightChanged: if (atNewest && count > 0) showNewest()
                onCountChanged: {
                    // A conversation opens at its newest message.
                    if (shownCount === 0 && count > 0)
                        showNewest();
                    shownCount = count;
                    checkOldest();
                }
                Connections {
                    target: controller
                    function onLoadingMoreChanged() {
                        if (!controller.loadingMore && messageList.olderWanted) {
                            messageList.olderWanted = false;
                            messageList.checkOldest();
                        }
                    }
                }
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0

                Keys.onMenuPressed: if (currentIndex >= 0) messageMenu.open(currentIndex)
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier) && currentIndex >= 0) {
                        messageMenu.open(currentIndex);
                        event.accepted = true;
                    }
                }

                delegate: MessageBubble {
                    width: ListView.view.width
                    current: ListView.isCurrentItem && ListView.view.activeFocus
                    onActionsRequested: (row) => messageMenu.open(row)
                    onPhotoOpened: (url) => viewer.show(url)
                }
            }
        }
        Composer {
            id: composer
            objectName: "composer"
            Layout.fillWidth: true
            composer: chatComposer
        }
    }

    Component.onCompleted: composer.field.forceActiveFocus()
}
