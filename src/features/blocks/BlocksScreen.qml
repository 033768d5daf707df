pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.common

// "Заблокированные": the people the user blocked, each with a way to unblock them after a
// confirmation. A pull down past the top, F5 or Ctrl+R fetch the list again.
Page {
    id: screen

    required property ScreenContext context
    readonly property bool hasList: !!controller.state && controller.state.hasValue
    readonly property int photoSize: 44
    readonly property int listMaxWidth: 640

    title: context.title
    background: Rectangle { color: Theme.palette.background }

    BlocksController {
        id: controller
        objectName: "blocksController"
        actions: screen.context.scope.account
        unblockConfirm: unblockConfirm.request
        onToast: (text, error) => Toasts.showFor(screen, text, error)
    }
    ConfirmDialog {
        id: unblockConfirm
        objectName: "unblockConfirm"
        title: controller.question
        message: "Вы снова сможете увидеть друг друга. Прошлые свайпы остаются, так что в колоде анкета сама собой не всплывёт."
        confirmLabel: "Разблокировать"
        // The question carries the person's name, which may be long: it wraps here (the width
        // is the dialog's own, so the height follows from it) instead of being cut off.
        header: Label {
            text: unblockConfirm.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            leftPadding: Theme.units.spacingXl
            rightPadding: Theme.units.spacingXl
            topPadding: Theme.units.spacingXl
            font.pixelSize: Theme.units.fontTitleMedium
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    // The keyboard's pull-to-refresh.
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: screen.visible && screen.hasList
        onActivated: controller.refresh()
    }
    // Someone blocked elsewhere (the deck, a chat) shows here the next time the list is seen.
    FreshWhenShown {
        holders: [controller.state]
        shown: screen.visible
    }

    header: TitleBar {
        title: screen.title
        showBack: screen.context.closable
        onBack: screen.context.router.back()
    }

    BusyIndicator {
        objectName: "blocksLoading"
        anchors.centerIn: parent
        visible: !controller.state || (controller.state.loading && !screen.hasList)
        running: visible
    }
    ErrorState {
        objectName: "blocksError"
        anchors.fill: parent
        visible: !!controller.state && controller.state.hasError && !screen.hasList
        message: controller.state ? controller.state.errorMessage : ""
        onRetry: controller.refresh()
    }
    EmptyState {
        objectName: "blocksEmpty"
        anchors.fill: parent
        visible: screen.hasList && controller.empty
        iconName: "block"
        title: "Список пуст"
        message: "Вы никого не блокировали."
    }

    // The pull's mark above the list: it turns as the list is pulled and goes once let go.
    Icon {
        objectName: "pullIndicator"
        anchors.horizontalCenter: list.horizontalCenter
        y: list.y + Math.min(-list.verticalOvershoot, list.pullThreshold) / 2 - size / 2
        visible: list.dragging && list.verticalOvershoot < 0
        name: "refresh"
        size: Theme.units.iconLarge
        color: Theme.palette.primaryText
        opacity: Math.min(1, -list.verticalOvershoot / list.pullThreshold)
        rotation: -list.verticalOvershoot * 4
    }

    ListView {
        id: list
        objectName: "blockedList"
        anchors.fill: parent
        anchors.margins: Theme.units.spacingL
        anchors.leftMargin: Math.max(Theme.units.spacingL, (parent.width - screen.listMaxWidth) / 2)
        anchors.rightMargin: anchors.leftMargin
        // Also while empty, over the empty state: an empty list can be pulled too.
        visible: screen.hasList
        model: controller.people
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        keyNavigationEnabled: false
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: screen.title

        readonly property real pullThreshold: 64
        // Pulled down past the top and let go: the list is fetched again, while the rows stay.
        onDragEnded: if (verticalOvershoot < -pullThreshold) controller.refresh()

        delegate: Item {
            id: person
            required property int index
            required property var userId
            required property string name
            required property string subtitle
            required property var photoUrl
            width: ListView.view.width
            implicitHeight: rowLayout.implicitHeight + 2 * Theme.units.spacingM

            Rectangle {
                visible: person.index > 0
                width: parent.width
                height: 1
                color: Theme.palette.outlineVariant
            }
            RowLayout {
                id: rowLayout
                anchors.fill: parent
                anchors.topMargin: Theme.units.spacingM
                anchors.bottomMargin: Theme.units.spacingM
                spacing: Theme.units.spacingM

                Rectangle {
                    implicitWidth: screen.photoSize
                    implicitHeight: screen.photoSize
                    radius: screen.photoSize / 2
                    color: Theme.palette.surfaceVariant
                    Icon {
                        anchors.centerIn: parent
                        visible: !person.photoUrl
                        name: "person"
                        size: Theme.units.iconLarge
                        color: Theme.palette.onSurfaceVariant
                    }
                    RemotePhoto {
                        anchors.fill: parent
                        visible: !!person.photoUrl
                        radius: screen.photoSize / 2
                        url: person.photoUrl ? person.photoUrl : ""
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.units.spacingXxs
                    Label {
                        objectName: "blockedName"
                        Layout.fillWidth: true
                        text: person.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.units.fontBodyLarge
                        font.weight: Theme.units.weightSemiBold
                        color: Theme.palette.onSurface
                    }
                    Label {
                        objectName: "blockedSubtitle"
                        Layout.fillWidth: true
                        text: person.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.units.fontLabel
                        color: Theme.palette.onSurfaceVariant
                    }
                }
                TextButton {
                    objectName: "unblockButton"
                    onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(person.index, ListView.Contain)
                    text: "Вернуть"
                    leftPadding: Theme.units.spacingL
                    rightPadding: Theme.units.spacingL
                    Accessible.name: text + ": " + person.name
                    Accessible.description: person.subtitle
                    onClicked: controller.unblock(person.userId)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
    }
}
