pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.details

// "Знакомства": the deck one card at a time, answered by dragging, by the five round buttons or
// by the arrow keys; beside the card on a wide window the whole profile of the top card.
Page {
    id: screen
    readonly property int emptyActionsWidth: 320
    objectName: "discoverScreen"

    required property ScreenContext context

    readonly property int twoPaneFrom: 900
    readonly property int twoPaneMaxWidth: 1060
    readonly property color brandColor: Theme.palette.brand
    // The round actions under the deck: rewind and attention small, like the largest.
    readonly property int smallAction: 48
    readonly property int passDiameter: 56
    readonly property int superDiameter: 52
    readonly property int likeDiameter: 64
    readonly property bool twoPanes: body.width >= twoPaneFrom
    // The cards and the details pane, once the deck has first had cards.
    property CardStack cardStack: null
    property bool cardsInMotion: false
    // The controller by a name the card stack's own `controller` property does not hide.
    readonly property DiscoverController deckController: controller
    property Item deckDetails: null

    title: context.title
    // While a card moves the window's own colour, the same, shows instead: one full-window
    // fill fewer in each frame of a drag.
    background: Rectangle {
        color: Theme.palette.background
        visible: !screen.cardsInMotion
    }

    // The arrow keys work as soon as the screen shows.
    onVisibleChanged: if (visible) body.forceActiveFocus()
    Component.onCompleted: body.forceActiveFocus()

    DiscoverController {
        id: controller
        objectName: "discoverController"
        actions: screen.context.scope.deck
        matchDialog: matchDialog.request
        onMatched: (card, matchupId) => (matchDialog.view() as MatchDialog).show(card, matchupId)
        onToast: (message, error) => Toasts.showFor(screen, message, error)
        onSpoken: (text) => deckNews.say(text)
    }
    // After a swipe a screen reader hears it and who comes next; the focus stays on the deck.
    SpokenNews {
        id: deckNews
        objectName: "deckNews"
    }
    // The sheets and dialogs are built the first time they are wanted: the deck shows sooner.
    LazyModal {
        id: matchDialog
        objectName: "matchDialogLoader"
        component: MatchDialog {
            objectName: "matchDialog"
            request: matchDialog.request
            scope: screen.context.scope
            onClosed: body.forceActiveFocus()
        }
    }
    LazyModal {
        id: detailsSheet
        objectName: "detailsSheetLoader"
        component: DetailsSheet {
            objectName: "detailsSheet"
            request: detailsSheet.request
            scope: screen.context.scope
            onClosed: body.forceActiveFocus()
        }
    }
    LazyModal {
        id: resetConfirm
        objectName: "resetConfirmLoader"
        source: "qrc:/Velmora/Widgets/ConfirmDialog.qml"
        properties: ({
            objectName: "resetConfirm",
            title: "Показать анкеты заново?",
            message: "В колоде снова появятся те, кого вы уже видели — и пропущенные, и лайкнутые.",
            confirmLabel: "Начать заново"
        })
        onClosed: body.forceActiveFocus()
    }
    LazyModal {
        id: blockConfirm
        objectName: "blockConfirmLoader"
        source: "qrc:/Velmora/Widgets/ConfirmDialog.qml"
        properties: ({
            objectName: "blockConfirm",
            title: "Заблокировать?",
            confirmLabel: "Заблокировать",
            destructive: true
        })
        onClosed: body.forceActiveFocus()
    }
    Binding {
        target: blockConfirm.item
        property: "message"
        value: controller.blockQuestion
        when: blockConfirm.item !== null
    }
    LazyModal {
        id: reportSheet
        objectName: "reportSheetLoader"
        source: "qrc:/Velmora/Widgets/ReportSheet.qml"
        properties: ({
            objectName: "reportSheet",
            options: screen.context.scope.options
        })
        onClosed: body.forceActiveFocus()
    }
    LazyModal {
        id: filtersSheet
        objectName: "filtersSheetLoader"
        source: Qt.resolvedUrl("FiltersSheet.qml")
        properties: ({
            objectName: "filtersSheet",
            scope: screen.context.scope
        })
        onClosed: body.forceActiveFocus()
    }
    LazyModal {
        id: preferencesSheet
        objectName: "preferencesSheetLoader"
        source: Qt.resolvedUrl("EditPreferencesSheet.qml")
        properties: ({
            objectName: "preferencesSheet",
            scope: screen.context.scope
        })
        onClosed: body.forceActiveFocus()
    }
    LazyModal {
        id: hintSheet
        objectName: "hintSheetLoader"
        source: Qt.resolvedUrl("HintSheet.qml")
        properties: ({
            objectName: "hintSheet"
        })
        onClosed: body.forceActiveFocus()
    }

    // The hint comes once the deck has been drawn in a shown window and is itself shown: a
    // modal sheet opened for a screen that is not on view would take the user's first click
    // unseen.
    // Whether the keyboard focus is on `scope` or within it.
    function _focusWithin(scope: Item): bool {
        var item = screen.Window.activeFocusItem;
        while (item && item !== scope)
            item = item.parent;
        return item === scope;
    }
    // After a swipe the focus stays with the deck, not on a button of the card now on top
    // (or of the one that flew off).
    Connections {
        target: controller
        function onDeckChanged(): void {
            const stack = screen.cardStack;
            if (stack && screen._focusWithin(stack) && screen.Window.activeFocusItem !== stack)
                stack.forceActiveFocus();
        }
    }

    property bool _framed: false
    property bool _hintAsked: false
    readonly property bool _hintReady: _framed && screen.visible && screen.Window.visibility !== Window.Hidden
    on_HintReadyChanged: {
        if (_hintReady && !_hintAsked) {
            _hintAsked = true;
            controller.showHintOnce(hintSheet.request);
        }
    }
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false;
            screen._framed = true;
        }
    }
    // A swipe sends its card off once the frame that shows its start is on screen.
    Connections {
        target: screen.Window.window
        enabled: controller.gesture.awaitingFrame
        function onFrameSwapped() { controller.gesture.frameDrawn() }
    }

    header: ToolBar {
        background: Rectangle { color: Theme.palette.background }
        topPadding: Theme.units.spacingM
        Label {
            anchors.fill: parent
            leftPadding: Theme.units.spacingL
            text: "Вельмора"
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.units.fontTitleLarge
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    FocusScope {
        id: body
        objectName: "discoverBody"
        anchors.fill: parent
        focus: true
        // The arrows swipe only from the deck: in the details pane they scroll it.
        Keys.onPressed: (event) => {
            event.accepted = !(screen.deckDetails && screen._focusWithin(screen.deckDetails))
                             && controller.handleKey(event.key, event.isAutoRepeat);
        }
        Keys.onReleased: (event) => controller.keyReleased(event.key, event.isAutoRepeat)
        onActiveFocusChanged: if (!activeFocus) controller.releaseKeys()

        BusyIndicator {
            anchors.centerIn: parent
            visible: controller.view === DiscoverController.Loading
            running: visible
        }
        // The failed and the empty deck are built when first shown: most starts need neither.
        LazyItem {
            anchors.centerIn: parent
            width: Math.min(parent.width, Theme.units.contentWidth)
            wanted: controller.view === DiscoverController.Failed
            component: ErrorState {
                width: parent.width
                message: controller.errorMessage
                onRetry: controller.reload()
            }
        }
        LazyItem {
            anchors.centerIn: parent
            width: Math.min(parent.width, Theme.units.contentWidth + 2 * Theme.units.spacingXxl)
            wanted: controller.view === DiscoverController.Empty
            component: EmptyState {
                id: empty
                objectName: "deckEmpty"
                width: parent.width
                iconName: controller.filtersActive ? "filter_alt_off" : "search_off"
                title: controller.emptyTitle
                message: controller.filtersActive
                         ? "Снимите часть фильтров — покажем больше анкет."
                         : "Вы пересмотрели всех рядом. Загляните позже, расширьте радиус поиска в профиле или начните круг заново."
                action: ColumnLayout {
                    spacing: Theme.units.spacingS
                    width: Math.min(empty.width - 2 * Theme.units.spacingXxl, screen.emptyActionsWidth)
                    BrandButton {
                        objectName: "emptyMain"
                        Layout.fillWidth: true
                        text: controller.filtersActive ? "Сбросить фильтры" : "Обновить ленту"
                        onClicked: controller.filtersActive ? controller.resetFilters() : controller.reload()
                    }
                    OutlinedButton {
                        objectName: "emptyPreferences"
                        Layout.fillWidth: true
                        text: "Изменить параметры поиска"
                        onClicked: controller.editPreferences(preferencesSheet.request)
                    }
                    TextButton {
                        objectName: "emptyReset"
                        Layout.alignment: Qt.AlignHCenter
                        text: "Начать заново"
                        onClicked: controller.resetSwipes(resetConfirm.request)
                    }
                }
            }
        }

        // The deck bar, the cards and the actions share one column, at most 1060 px wide
        // with two panes. Built when the deck first has cards, then kept: until then the
        // screen shows its spinner and is on screen sooner.
        LazyItem {
            id: deckColumn
            objectName: "deckColumn"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.topMargin: Theme.units.spacingS
            anchors.bottomMargin: Theme.units.spacingL
            width: screen.twoPanes ? Math.min(parent.width, screen.twoPaneMaxWidth) - 2 * Theme.units.spacingL
                                   : parent.width - 2 * Theme.units.spacingL
            wanted: controller.view === DiscoverController.Cards
            component: ColumnLayout {
                anchors.fill: parent
                spacing: Theme.units.spacingM

                // The deck bar: the boost pill and the filters, at the right end.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.units.spacingS
                    Item { Layout.fillWidth: true }
                    Rectangle {
                        objectName: "boostPill"
                        visible: controller.boosted
                        implicitWidth: boostRow.implicitWidth + 2 * Theme.units.spacingM
                        implicitHeight: Theme.units.controlHeightSmall
                        radius: height / 2
                        color: Theme.palette.surfaceVariant
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Буст активен"
                        Row {
                            id: boostRow
                            anchors.centerIn: parent
                            spacing: Theme.units.spacingXs
                            Icon { name: "bolt"; size: Theme.units.iconSmall; color: Theme.palette.boost; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                text: "Буст активен"
                                font.pixelSize: Theme.units.fontLabel
                                font.weight: Theme.units.weightSemiBold
                                color: Theme.palette.onSurface
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    Button {
                        id: filtersButton
                        objectName: "filtersButton"
                        text: "Фильтры"
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: text
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        readonly property color tint: controller.filtersActive ? screen.brandColor : Theme.palette.onSurface
                        contentItem: Row {
                            spacing: Theme.units.spacingXs
                            Icon { name: "tune"; size: Theme.units.iconSmall; color: filtersButton.tint; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                text: filtersButton.text
                                textFormat: Text.PlainText
                                color: filtersButton.tint
                                font.pixelSize: Theme.units.fontLabel
                                font.weight: controller.filtersActive ? Theme.units.weightBold : Theme.units.weightSemiBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        background: Rectangle {
                            implicitHeight: Theme.units.controlHeightSmall
                            radius: height / 2
                            color: controller.filtersActive ? Theme.alpha(Theme.palette.brand, 0.12) : Theme.palette.surfaceVariant
                            border.width: filtersButton.visualFocus ? Theme.units.focusWidth : 0
                            border.color: Theme.palette.primary
                            opacity: filtersButton.hovered ? 0.85 : 1
                        }
                        onClicked: filtersSheet.request.open()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }

                // The card, and beside it on a wide window the whole profile of the top card.
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    RowLayout {
                        anchors.fill: parent
                        spacing: Theme.units.spacingXl

                        CardStack {
                            id: cardStack
                            objectName: "cardStack"
                            Component.onCompleted: screen.cardStack = cardStack
                            onInMotionChanged: screen.cardsInMotion = inMotion
                            // A card dragged towards the details pane moves above it.
                            z: 1
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            controller: screen.deckController
                            showDetails: !screen.twoPanes
                            onDetailsRequested: (detailsSheet.view() as DetailsSheet).show(controller.topCard)
                            onReportRequested: controller.report(reportSheet.request)
                            onBlockRequested: controller.block(blockConfirm.request)
                        }
                        Item {
                            id: paneSlot
                            objectName: "deckPane"
                            visible: screen.twoPanes
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            // The pane does not change while a card moves: drawn once into a
                            // texture with the page's colour in its corners, each frame of the
                            // drag copies it as one opaque piece.
                            readonly property bool still: cardStack.inMotion && cardStack.layersWork

                            Item {
                                id: paneFace
                                anchors.fill: parent
                                Rectangle {
                                    anchors.fill: parent
                                    visible: paneSlot.still
                                    color: Theme.palette.background
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: Theme.units.radiusCard
                                    color: Theme.palette.surface
                                    ProfileDetails {
                                        id: deckDetails
                                        objectName: "deckDetails"
                                        Component.onCompleted: screen.deckDetails = deckDetails
                                        anchors.fill: parent
                                        anchors.topMargin: Theme.units.spacingM
                                        scope: screen.context.scope
                                        card: controller.topCard
                                        inSheet: false
                                    }
                                }
                            }
                            ShaderEffectSource {
                                id: paneTexture
                                visible: false
                                sourceItem: paneSlot.still ? paneFace : null
                                hideSource: true
                                smooth: false
                            }
                            UncoveredTexture {
                                anchors.fill: parent
                                visible: paneSlot.still
                                source: paneTexture
                                opaque: true
                                smooth: false
                            }
                        }
                    }
                }

                // The five round actions; toasts show above them.
                Row {
                    readonly property bool keepsToastAbove: true
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Theme.units.spacingL
                    RoundAction {
                        objectName: "rewindAction"
                        iconName: "replay"
                        text: "Вернуть анкету"
                        diameter: screen.smallAction
                        tint: Theme.palette.onSurfaceVariant
                        enabled: !controller.busy && controller.canRewind
                        onClicked: controller.rewind()
                    }
                    RoundAction {
                        objectName: "passAction"
                        iconName: "close"
                        text: controller.actionName("pass")
                        diameter: screen.passDiameter
                        tint: Theme.palette.error
                        enabled: !controller.busy
                        onClicked: controller.swipeTop("pass")
                    }
                    RoundAction {
                        objectName: "superAction"
                        iconName: "star"
                        text: controller.actionName("superlike")
                        diameter: screen.superDiameter
                        tint: Theme.palette.superLike
                        enabled: !controller.busy
                        onClicked: controller.swipeTop("superlike")
                    }
                    RoundAction {
                        objectName: "likeAction"
                        iconName: "favorite"
                        text: controller.actionName("like")
                        diameter: screen.likeDiameter
                        tint: screen.brandColor
                        enabled: !controller.busy
                        onClicked: controller.swipeTop("like")
                    }
                    RoundAction {
                        objectName: "boostAction"
                        iconName: "bolt"
                        text: "Внимание — 30 минут в топе"
                        diameter: screen.smallAction
                        tint: Theme.palette.boostContent
                        enabled: !controller.busy && !controller.boosted
                        onClicked: controller.attention()
                    }
                }
            }
        }
    }

    // A round button: the icon in its colour inside a thin ring; flat and grey when disabled.
    component RoundAction: RoundButton {
        id: action
        property string iconName
        property color tint
        property int diameter: 48
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        implicitWidth: diameter
        implicitHeight: diameter
        padding: 0
        display: AbstractButton.IconOnly
        focusPolicy: Qt.StrongFocus
        ToolTip.text: text
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 400
        Accessible.name: text
        HoverHandler { cursorShape: action.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
        contentItem: Icon {
            name: action.iconName
            size: action.diameter * 0.45
            color: action.enabled ? action.tint : Theme.palette.disabledContent
        }
        background: Rectangle {
            radius: width / 2
            color: action.down ? Qt.darker(Theme.palette.surface, 1.06) : Theme.palette.surface
            border.width: action.visualFocus ? Theme.units.focusGap : Theme.units.focusWidth
            border.color: action.visualFocus ? Theme.palette.primary
                        : action.enabled ? Theme.alpha(action.tint, 0.4)
                        : Theme.palette.outlineVariant
            // Raised while it can be used.
            Rectangle {
                z: -1
                visible: action.enabled
                anchors.fill: parent
                anchors.topMargin: Theme.units.focusGap
                anchors.bottomMargin: -Theme.units.focusGap
                radius: width / 2
                color: Theme.palette.shadow
            }
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }

    // The outlined button of the empty state.
    component OutlinedButton: Button {
        id: outlined
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Label {
            text: outlined.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.palette.primaryText
            font.pixelSize: Theme.units.fontBody
            font.weight: Theme.units.weightSemiBold
        }
        background: Rectangle {
            implicitHeight: Theme.units.buttonHeight
            radius: Theme.units.radiusButton
            color: outlined.hovered ? Theme.palette.hover : "transparent"
            border.width: outlined.visualFocus ? Theme.units.focusWidth : 1
            border.color: Theme.palette.primary
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }
}
