pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.common
import Velmora.features.details

// "Симпатии": who liked the user and who visited the profile, as grids of photo tiles. A like
// can be answered from its tile; any tile opens the person's full profile.
Page {
    id: screen

    required property ScreenContext context
    // The visitors are fetched only once their tab has been shown.
    property bool visitorsShown: tabs.currentIndex === 1

    readonly property int tileMaxWidth: 220
    readonly property real tileRatio: 0.72
    readonly property int tileGap: 12
    readonly property int gridMargin: 16

    title: context.title
    background: Rectangle { color: Theme.palette.background }

    onVisitorsShownChanged: if (visitorsShown) controller.visitors = screen.context.scope.visitors

    LikesController {
        id: controller
        actions: screen.context.scope.people
        likes: screen.context.scope.likes
        onMatched: (card, matchupId) => matchDialog.show(card, matchupId)
        onFailed: (message) => Toasts.showFor(screen, message, true)
    }
    FreshWhenShown {
        holders: [controller.likes, controller.visitors]
        shown: screen.visible
    }
    DetailsSheet {
        id: detailsSheet
        objectName: "detailsSheet"
        scope: screen.context.scope
    }
    MatchDialog {
        id: matchDialog
        objectName: "matchDialog"
        scope: screen.context.scope
    }

    header: Column {
        ToolBar {
            width: parent.width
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
        TabBar {
            id: tabs
            width: parent.width
            background: Rectangle { color: Theme.palette.background }
            LikesTab { objectName: "likesTab"; text: "Вы понравились" }
            LikesTab { objectName: "visitorsTab"; text: "Гости" }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.palette.outlineVariant
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        PeopleGrid {
            objectName: "likesGrid"
            holder: controller.likes
            model: controller.likesModel
            total: controller.likesTotal
            likesTab: true
            emptyTitle: "Пока никто не лайкнул"
            emptyMessage: "Заполните анкету и почаще заглядывайте в колоду — симпатии придут."
        }
        PeopleGrid {
            objectName: "visitorsGrid"
            holder: controller.visitors
            model: controller.visitorsModel
            total: controller.visitorsTotal
            likesTab: false
            emptyTitle: "Гостей пока нет"
            emptyMessage: "Когда кто-то посмотрит вашу анкету, вы увидите его здесь."
        }
    }

    // A tab of the title bar: the label in the accent colour and underlined when selected.
    component LikesTab: TabButton {
        id: tab
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Label {
            text: tab.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: Theme.units.fontBody
            font.weight: tab.checked ? Theme.units.weightBold : Theme.units.weightSemiBold
            color: tab.checked ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
        }
        background: Rectangle {
            implicitHeight: Theme.units.touchTarget
            color: tab.hovered ? Theme.palette.hover : "transparent"
            border.width: tab.visualFocus ? Theme.units.focusWidth : 0
            border.color: Theme.palette.primary
            radius: Theme.units.radiusSmall
            Rectangle {
                visible: tab.checked
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 2 * Theme.units.spacingL, tab.contentItem.implicitWidth + 2 * Theme.units.spacingM)
                height: Theme.units.focusGap
                radius: height / 2
                color: Theme.palette.primary
            }
        }
    }

    component PeopleGrid: Item {
        id: gridPage
        // The keyboard's pull-to-refresh, for the tab that is shown.
        Shortcut {
            sequences: ["F5", "Ctrl+R"]
            enabled: gridPage.visible && !!gridPage.holder
            onActivated: gridPage.holder.invalidate()
        }
        property AsyncHolder holder
        property PeopleListModel model
        property int total
        property bool likesTab
        property string emptyTitle
        property string emptyMessage
        readonly property bool hasList: !!holder && holder.hasValue

        BusyIndicator {
            anchors.centerIn: parent
            visible: !gridPage.holder || (gridPage.holder.loading && !gridPage.hasList)
            running: visible
        }
        ErrorState {
            anchors.centerIn: parent
            width: Math.min(parent.width, Theme.units.contentWidth)
            visible: !!gridPage.holder && gridPage.holder.hasError && !gridPage.hasList
            message: gridPage.holder ? gridPage.holder.errorMessage : ""
            onRetry: gridPage.holder.retry()
        }
        EmptyState {
            objectName: "emptyState"
            anchors.centerIn: parent
            width: Math.min(parent.width, Theme.units.contentWidth)
            visible: gridPage.hasList && gridPage.total === 0
            iconName: "favorite_border"
            title: gridPage.emptyTitle
            message: gridPage.emptyMessage
        }
        GridView {
            id: grid
            objectName: "grid"
            anchors.fill: parent
            anchors.margins: screen.gridMargin - screen.tileGap / 2
            // Also while empty, over the empty state: an empty list can be pulled too.
            visible: gridPage.hasList
            clip: true
            // Pulled down past the top and let go: fetched again, the tiles staying meanwhile.
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (verticalOvershoot < -64) gridPage.holder.invalidate()
            keyNavigationEnabled: false
            // The tile with the keyboard in it leaves (answered, it is gone from the list fetched
            // again): the keyboard goes on to the tile that takes its place, not to the page.
            property int _lastFocused: -1
            // The keyboard falls back on the grid itself when the tile it was in is gone.
            Connections {
                target: grid.Window.window
                function onActiveFocusItemChanged(): void {
                    if (grid.Window.activeFocusItem === grid && grid._lastFocused >= 0)
                        refocus.restart();
                }
            }
            // Once the grid has made the tiles of the list fetched again.
            Timer {
                id: refocus
                interval: 0
                onTriggered: grid._focusTile(grid._lastFocused)
            }
            function _focusTile(at: int): void {
                const holder = grid.itemAtIndex(Math.min(at, grid.count - 1));
                if (holder && holder.children.length > 0)
                    holder.children[0].forceActiveFocus(Qt.TabFocusReason);
            }
            readonly property int columns: Math.max(1, Math.ceil((width) / (screen.tileMaxWidth + screen.tileGap)))
            cellWidth: Math.floor(width / columns)
            cellHeight: (cellWidth - screen.tileGap) / screen.tileRatio + screen.tileGap
            model: gridPage.model
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: cell
                required property int index
                required property var userId
                required property string title
                required property string spokenTitle
                required property string infoLine
                required property var photoUrl
                required property bool online
                required property bool superLiked
                width: grid.cellWidth
                height: grid.cellHeight

                PersonTile {
                    id: tile
                    objectName: "tile_" + cell.userId
                    anchors.fill: parent
                    anchors.margins: screen.tileGap / 2
                    title: cell.title
                    spokenTitle: cell.spokenTitle
                    infoLine: cell.infoLine
                    photoUrl: cell.photoUrl ? cell.photoUrl : ""
                    online: cell.online
                    superLiked: cell.superLiked
                    likesTab: gridPage.likesTab
                    onOpenRequested: detailsSheet.show(gridPage.model.cardAt(cell.index))
                    onAnswered: (action) => controller.swipe(cell.userId, action)
                    onActiveFocusChanged: if (activeFocus) grid._lastFocused = cell.index
                }
            }
        }
    }
}
