pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.common

// "Чаты": new matches as a strip of round photos, then the conversations with the last
// message, its time and the unread count, in the service's order. A click, or Enter on a
// focused row, opens the conversation.
Page {
    id: screen
    readonly property int refreshBandHeight: 48
    // How far a pull goes past the top to reload.
    readonly property int pullToRefresh: 64

    required property ScreenContext context
    readonly property color onlineColor: Theme.palette.online
    readonly property color accent: Theme.palette.brand
    readonly property bool hasList: !!controller.state && controller.state.hasValue

    function openChat(matchupId: real): void {
        screen.context.router.open("/chat/" + matchupId);
    }

    title: context.title
    background: Rectangle { color: Theme.palette.background }

    MatchupsController {
        id: controller
        matchups: screen.context.scope.matchups
    }
    FreshWhenShown {
        holders: [controller.state]
        shown: screen.visible
    }

    // The keyboard's pull-to-refresh.
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: screen.visible && screen.hasList
        onActivated: controller.refresh()
    }

    header: ToolBar {
        background: Rectangle { color: Theme.palette.background }
        topPadding: Theme.units.spacingM
        Label {
            anchors.fill: parent
            leftPadding: Theme.units.spacingL
            text: screen.title
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.units.fontTitleLarge
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !controller.state || (controller.state.loading && !screen.hasList)
        running: visible
    }
    ErrorState {
        objectName: "matchupsError"
        anchors.fill: parent
        visible: !!controller.state && controller.state.hasError && !controller.state.refreshing
        message: controller.state ? controller.state.errorMessage : ""
        onRetry: controller.retry()
    }
    // The empty state can be pulled as the list can.
    Flickable {
        anchors.fill: parent
        visible: screen.hasList && controller.empty && !controller.state.hasError
        contentHeight: height
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (verticalOvershoot < -screen.pullToRefresh) controller.refresh()
        EmptyState {
            objectName: "matchupsEmpty"
            anchors.fill: parent
            iconName: "chat_bubble_outline"
            title: "Пока нет пар"
            message: "Лайкайте анкеты в колоде — как только симпатия окажется взаимной, здесь появится переписка."
            action: BrandButton {
                text: "В колоду"
                iconName: "style"
                onClicked: screen.context.router.go("/discover")
            }
        }
    }

    ListView {
        id: list
        objectName: "conversationList"
        anchors.fill: parent
        visible: screen.hasList && !controller.empty && !controller.state.hasError
        model: controller.conversations
        focus: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        currentIndex: -1
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Переписки"

        // Pulled down past the top and let go: the list is fetched again.
        onDragEnded: if (verticalOvershoot < -64) controller.refresh()
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Keys.onReturnPressed: if (currentItem) screen.openChat((currentItem as ConversationRow).matchupId)
        Keys.onEnterPressed: if (currentItem) screen.openChat((currentItem as ConversationRow).matchupId)

        // Above the rows and scrolling with them. (Not the view's `header`: with bound
        // components Qt 6.4 cannot create one.)
        topMargin: listHeader.height
        // A list shown from its top stays at its top when the header changes height (the
        // search field goes with the sixth conversation, the refresh band comes and goes):
        // no gap above the first row, and the band in sight.
        property real _topShown: 0
        onTopMarginChanged: {
            if (!dragging && (contentY <= originY - _topShown + 1 || contentY < originY - topMargin))
                contentY = originY - topMargin;
            _topShown = topMargin;
        }
        bottomMargin: controller.closingLine.length > 0 ? closingLine.lineSpace : 0

        Column {
            id: listHeader
            parent: list.contentItem
            y: list.originY - height
            width: list.width
            spacing: 0

            // Room for the indicator while a pull or F5 reloads.
            Item {
                width: parent.width
                height: controller.refreshing ? screen.refreshBandHeight : 0
            }
            Item {
                visible: controller.showsSearch
                width: parent.width
                implicitHeight: field.implicitHeight + 2 * Theme.units.spacingS
                TextField {
                    id: field
                    TextEditMenu { }
                    objectName: "searchField"
                    anchors.fill: parent
                    anchors.leftMargin: Theme.units.spacingL
                    anchors.rightMargin: Theme.units.spacingL
                    anchors.topMargin: Theme.units.spacingS
                    anchors.bottomMargin: Theme.units.spacingS
                    placeholderText: "Поиск по имени"
                    placeholderTextColor: Theme.palette.onSurfaceVariant
                    color: Theme.palette.onSurface
                    text: controller.query
                    leftPadding: Theme.units.spacingL + Theme.units.iconMedium + Theme.units.spacingS
                    rightPadding: clearButton.visible ? clearButton.width + Theme.units.spacingS : Theme.units.spacingL
                    onTextChanged: controller.query = text
                    Accessible.name: placeholderText
                    // The field sits inside the list, which is a focus scope: while the field is
                    // the list's focus, focusing the list lands on the field again. Leaving it,
                    // it lets go, so Down and Tab reach the rows.
                    Keys.onDownPressed: field._leave(list, Qt.TabFocusReason)
                    Keys.onTabPressed: field._leave(field.nextItemInFocusChain(true), Qt.TabFocusReason)
                    Keys.onBacktabPressed: field._leave(field.nextItemInFocusChain(false), Qt.BacktabFocusReason)
                    function _leave(next: Item, reason: int): void {
                        field.focus = false;
                        next.forceActiveFocus(reason);
                    }
                    background: Rectangle {
                        implicitHeight: Theme.units.fieldHeight
                        radius: Theme.units.radiusField
                        color: Theme.palette.fieldFill
                        border.width: field.activeFocus ? Theme.units.focusWidth : 0
                        border.color: Theme.palette.primary
                    }
                    Icon {
                        anchors.left: parent.left
                        anchors.leftMargin: Theme.units.spacingL
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"
                        size: Theme.units.iconMedium
                        color: Theme.palette.onSurfaceVariant
                    }
                    ToolButton {
                        id: clearButton
                        objectName: "clearSearch"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: controller.query.length > 0
                        text: "Очистить"
                        display: AbstractButton.IconOnly
                        ToolTip.text: text
                        ToolTip.visible: hovered
                        Accessible.name: text
                        contentItem: Icon { name: "close"; size: Theme.units.iconMedium; color: Theme.palette.onSurfaceVariant }
                        onClicked: {
                            controller.query = "";
                            field.forceActiveFocus();
                        }
                    }
                }
            }
            NewMatchesRow {
                visible: controller.newMatches.count > 0
                width: parent.width
                model: controller.newMatches
                onChosen: (matchupId) => screen.openChat(matchupId)
            }
        }
        delegate: ConversationRow {
            width: ListView.view.width
            current: ListView.isCurrentItem && ListView.view.activeFocus
            onClicked: screen.openChat(matchupId)
        }
        Label {
            id: closingLine
            objectName: "closingLine"
            parent: list.contentItem
            y: list.originY + list.contentHeight
            width: list.width
            // A fixed room, so that the list's margin never waits on the text's layout.
            readonly property int lineSpace: 88
            height: lineSpace
            visible: text.length > 0
            leftPadding: Theme.units.spacingXl
            rightPadding: Theme.units.spacingXl
            verticalAlignment: Text.AlignVCenter
            text: controller.closingLine
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.palette.onSurfaceVariant
            font.pixelSize: Theme.units.fontBody
        }
    }

    // Shown while the list is pulled down (fading in with the pull) and while it reloads.
    BusyIndicator {
        objectName: "refreshIndicator"
        anchors.top: parent.top
        anchors.topMargin: Theme.units.spacingS
        anchors.horizontalCenter: parent.horizontalCenter
        width: Theme.units.spacingXxl
        height: Theme.units.spacingXxl
        readonly property real pull: list.dragging ? Math.min(1, -list.verticalOvershoot / screen.pullToRefresh) : 0
        visible: list.visible && (controller.refreshing || pull > 0)
        opacity: controller.refreshing ? 1 : pull
        running: visible
    }
}
