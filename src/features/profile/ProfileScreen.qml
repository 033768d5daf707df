pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.discover
import Velmora.features.editors

// "Профиль": the signed-in user's own profile as the service holds it now — how complete it
// is, the photos (added, deleted, made main, reordered), every field through its edit sheet,
// the own card as others see it, and the ways to settings and verification.
Page {
    id: screen
    readonly property int previewButtonWidth: 160
    readonly property int previewButtonHeight: 48
    readonly property int missingChipHeight: 30

    required property ScreenContext context

    readonly property int columnWidth: 640
    readonly property int avatarSize: 72
    readonly property int tileWidth: 96
    readonly property int tileHeight: 120
    readonly property int tileGap: 8
    readonly property int previewMaxWidth: 380

    title: context.title
    background: Rectangle { color: Theme.palette.background }

    ProfileController {
        id: controller
        objectName: "controller"
        actions: screen.context.scope.profile
        deleteConfirm: deleteConfirm.request
        onToast: (message, error) => Toasts.showFor(screen, message, error)
        onPreviewWanted: preview.open()
    }

    // The keyboard's pull-to-refresh.
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: screen.visible && controller.hasMe
        onActivated: controller.refresh()
    }

    ConfirmDialog {
        id: deleteConfirm
        objectName: "photoDeleteConfirm"
        title: "Удалить фото?"
        message: "Его больше не увидят в вашей анкете."
        confirmLabel: "Удалить"
        destructive: true
    }
    EditBioDialog {
        id: bioDialog
        objectName: "bioDialog"
        onFinished: (result) => { if (result !== null) controller.saveBio(result) }
    }
    EditInterestsSheet {
        id: interestsSheet
        objectName: "interestsSheet"
        interests: screen.context.scope.interests
        onFinished: (result) => { if (result !== null) controller.saveInterests(result) }
    }
    EditCitySheet {
        id: citySheet
        objectName: "citySheet"
        cities: screen.context.scope.cities
        onFinished: (result) => { if (result !== null) controller.saveCity(result) }
    }
    EditGoalSheet {
        id: goalSheet
        objectName: "goalSheet"
        options: screen.context.scope.options
        onFinished: (result) => { if (result !== null) controller.saveGoal(result) }
    }
    EditHeightSheet {
        id: heightSheet
        objectName: "heightSheet"
        onFinished: (result) => { if (result !== null) controller.saveHeight(result) }
    }
    EditPreferencesSheet {
        id: searchSheet
        objectName: "searchSheet"
        scope: screen.context.scope
        onFinished: (result) => { if (result !== null) controller.saveSearch(result) }
    }

    // The own card as the deck shows it, on a transparent background.
    Popup {
        id: preview
        objectName: "cardPreview"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        Overlay.modal: Rectangle { color: Theme.palette.scrim }
        focus: true
        padding: 0
        background: null
        readonly property real cardWidth: Math.min(screen.previewMaxWidth, (parent ? parent.width : screen.previewMaxWidth) - 2 * Theme.units.spacingXl,
                                                   ((parent ? parent.height : screen.previewMaxWidth) - 5 * Theme.units.spacingXl) * 0.75)
        ColumnLayout {
            id: previewColumn
            spacing: Theme.units.spacingL
            SwipeCard {
                Layout.preferredWidth: preview.cardWidth
                Layout.preferredHeight: preview.cardWidth / 0.75
                card: controller.card
            }
            // A tonal button: filled with a quiet tint of the brand.
            Button {
                id: closePreview
                objectName: "closePreview"
                Layout.alignment: Qt.AlignHCenter
                text: "Закрыть"
                focus: true
                leftPadding: Theme.units.spacingXxl
                rightPadding: Theme.units.spacingXxl
                Accessible.name: text
                onClicked: preview.close()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: Label {
                    text: closePreview.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.units.fontBodyLarge
                    font.weight: Theme.units.weightSemiBold
                    color: Theme.palette.onPrimaryContainer
                }
                background: Rectangle {
                    implicitWidth: screen.previewButtonWidth
                    implicitHeight: screen.previewButtonHeight
                    radius: height / 2
                    color: closePreview.down ? Qt.darker(Theme.palette.primaryContainer, 1.1)
                                             : Theme.palette.primaryContainer
                    border.width: closePreview.visualFocus ? Theme.units.focusWidth : 0
                    border.color: Theme.palette.onPrimaryContainer
                }
            }
        }
        onOpened: closePreview.forceActiveFocus()
    }

    header: TitleBar {
        title: screen.title
        IconToolButton {
            objectName: "themeButton"
            text: "Сменить тему"
            iconName: screen.context.scope.theme.dark ? "light_mode" : "dark_mode"
            onClicked: screen.context.scope.theme.toggleMode()
        }
        IconToolButton {
            objectName: "previewButton"
            text: "Как меня видят"
            iconName: "visibility"
            onClicked: controller.preview()
        }
        IconToolButton {
            objectName: "settingsButton"
            text: "Настройки"
            iconName: "settings"
            onClicked: screen.context.router.open("/settings")
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !controller.hasMe
        running: visible
    }

    Flickable {
        id: flick
        objectName: "profileList"
        anchors.fill: parent
        visible: controller.hasMe
        contentHeight: column.implicitHeight + Theme.units.spacingXxl
        boundsBehavior: Flickable.DragOverBounds
        interactive: !strip.dragging
        ScrollBar.vertical: ScrollBar {}
        // Pulled down past the top and let go: the account is read again.
        onDragEnded: if (verticalOvershoot < -64) controller.refresh()

        ColumnLayout {
            id: column
            x: (flick.width - width) / 2
            width: Math.min(screen.columnWidth, flick.width - 2 * Theme.units.spacingL)
            spacing: Theme.units.spacingS

            BusyIndicator {
                objectName: "refreshIndicator"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: controller.refreshing ? Theme.units.buttonHeightSmall : 0
                visible: controller.refreshing
                running: visible
            }

            // The header: photo, name and age, the badge, the details line.
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingS
                spacing: Theme.units.spacingL
                RemotePhoto {
                    Layout.preferredWidth: screen.avatarSize
                    Layout.preferredHeight: screen.avatarSize
                    url: controller.photoUrl
                    radius: screen.avatarSize / 2
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.units.spacingXxs
                    RowLayout {
                        id: nameRow
                        Layout.fillWidth: true
                        spacing: Theme.units.spacingXs
                        Label {
                            objectName: "profileName"
                            readonly property bool mayElide: true
                            Layout.fillWidth: true
                            // Up to whole pixels: a layout rounds a width, and a fraction short cuts the name.
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            text: controller.nameAge
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.units.fontTitleLarge
                            font.weight: Theme.units.weightBold
                            color: Theme.palette.onSurface
                            readonly property int accessibleRole: Accessible.Heading
                            Accessible.role: Accessible.Heading
                            Accessible.name: text + (controller.verified ? ", анкета подтверждена" : "")
                        }
                        Icon {
                            objectName: "verifiedBadge"
                            visible: controller.verified
                            name: "verified"
                            size: Theme.units.iconMedium
                            Layout.minimumWidth: size
                            color: Theme.palette.primaryText
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: controller.details.length > 0
                        text: controller.details
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.units.fontLabel
                        color: Theme.palette.onSurfaceVariant
                    }
                }
            }

            // How complete the profile is, and what is missing.
            Card {
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingS
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: Theme.units.spacingL
                    spacing: Theme.units.spacingM
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            objectName: "completeness"
                            Layout.fillWidth: true
                            text: "Анкета заполнена на " + controller.percent + "%"
                            textFormat: Text.PlainText
                            font.pixelSize: Theme.units.fontBodyLarge
                            font.weight: Theme.units.weightSemiBold
                            color: Theme.palette.onSurface
                        }
                        Icon {
                            objectName: "completeIcon"
                            visible: controller.missing.length === 0
                            name: "check_circle"
                            size: Theme.units.iconLarge
                            color: Theme.palette.primaryText
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: Theme.units.spacingXs + Theme.units.spacingXxs
                        radius: height / 2
                        color: Theme.palette.surfaceVariant
                        // Read by the progress bar's accessible interface, in per cent.
                        readonly property real value: Math.round(controller.progress * 100)
                        readonly property real minimumValue: 0
                        readonly property real maximumValue: 100
                        readonly property int accessibleRole: Accessible.ProgressBar
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: "Заполненность анкеты"
                        Rectangle {
                            width: parent.width * controller.progress
                            height: parent.height
                            radius: height / 2
                            color: Theme.palette.primary
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: controller.missing.length > 0
                        spacing: Theme.units.spacingS
                        Repeater {
                            model: controller.missing
                            delegate: Rectangle {
                                id: chip
                                required property string modelData
                                objectName: "missing_" + modelData
                                width: chipRow.implicitWidth + Theme.units.badge
                                height: screen.missingChipHeight
                                radius: height / 2
                                color: "transparent"
                                border.width: 1
                                border.color: Theme.palette.outlineVariant
                                Accessible.role: Accessible.StaticText
                                Accessible.name: "Не хватает: " + modelData
                                Row {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: Theme.units.spacingXs
                                    Icon { name: "add"; size: Theme.units.iconXSmall; color: Theme.palette.primaryText; anchors.verticalCenter: parent.verticalCenter }
                                    Label {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: chip.modelData
                                        textFormat: Text.PlainText
                                        font.pixelSize: Theme.units.fontLabel
                                        color: Theme.palette.onSurface
                                    }
                                }
                            }
                        }
                    }
                }
            }

            SectionTitle {
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingS
                text: "Фотографии"
                note: controller.photos.length >= 2 ? "Перетащите, чтобы поменять порядок" : ""
            }

            // The photos in the service's order; a drop sends the new order and the strip
            // shows what comes back.
            Flickable {
                id: stripView
                objectName: "photoStrip"
                Layout.fillWidth: true
                Layout.preferredHeight: screen.tileHeight
                contentWidth: strip.width
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: !strip.dragging
                clip: true

                Item {
                    id: strip
                    readonly property int step: screen.tileWidth + screen.tileGap
                    readonly property int count: controller.photos.length
                    property bool dragging: false
                    property int dragIndex: -1
                    property real dragX: 0
                    readonly property int dropIndex: Math.max(0, Math.min(count - 1, Math.round(dragX / step)))
                    width: count * step + (controller.canAddPhoto ? screen.tileWidth : -screen.tileGap)
                    height: screen.tileHeight

                    Repeater {
                        model: controller.photos
                        delegate: PhotoTile {
                            id: tile
                            required property var modelData
                            objectName: "photo" + index
                            count: strip.count
                            photoId: modelData.id
                            url: modelData.url
                            primary: modelData.primary
                            dragging: strip.dragging && strip.dragIndex === index
                            x: dragging ? strip.dragX : index * strip.step
                            z: dragging ? 2 : 0
                            scale: dragging ? 1.05 : 1
                            Behavior on scale { NumberAnimation { duration: Theme.units.durationFast } }
                            onMakePrimary: controller.makePrimary(photoId)
                            onRemove: controller.deletePhoto(photoId)
                            onMove: (to) => controller.movePhoto(index, to)
                            onDragStarted: {
                                strip.dragIndex = index;
                                strip.dragX = index * strip.step;
                                strip.dragging = true;
                            }
                            onDragMoved: (x) => strip.dragX = Math.max(0, Math.min(x, (strip.count - 1) * strip.step))
                            onDragEnded: {
                                strip.dragging = false;
                                if (strip.dropIndex !== index)
                                    controller.movePhoto(index, strip.dropIndex);
                            }
                        }
                    }
                    // Where the dragged photo would land.
                    Rectangle {
                        visible: strip.dragging && strip.dropIndex !== strip.dragIndex
                        x: strip.dropIndex * strip.step + (strip.dropIndex > strip.dragIndex ? screen.tileWidth + 2 : -6)
                        width: Theme.units.spacingXs
                        height: screen.tileHeight
                        radius: width / 2
                        color: Theme.palette.primary
                    }
                    AbstractButton {
                        id: addTile
                        objectName: "addPhoto"
                        visible: controller.canAddPhoto
                        x: strip.count * strip.step
                        width: screen.tileWidth
                        height: screen.tileHeight
                        text: "Добавить фото"
                        focusPolicy: Qt.StrongFocus
                        readonly property int accessibleRole: Accessible.Button
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        ToolTip.text: text
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        background: Rectangle {
                            radius: Theme.units.radiusField
                            color: addTile.hovered ? Theme.palette.hover : "transparent"
                            border.width: addTile.visualFocus ? Theme.units.focusWidth : 1
                            border.color: addTile.visualFocus ? Theme.palette.primary : Theme.palette.outline
                        }
                        contentItem: Icon { name: "add_a_photo"; size: Theme.units.iconXLarge; color: Theme.palette.primaryText }
                        onClicked: controller.addPhoto()
                    }
                }
            }

            SectionTitle {
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingS
                text: "Анкета"
            }
            Card {
                Layout.fillWidth: true
                CardRow {
                    objectName: "rowBio"
                    title: "О себе"
                    iconName: "notes"
                    subtitle: controller.bioText
                    subtitleLines: 2
                    onClicked: bioDialog.edit(controller.bio)
                }
                CardRow {
                    objectName: "rowInterests"
                    title: "Интересы"
                    iconName: "interests"
                    subtitle: controller.interestsText
                    subtitleLines: 2
                    onClicked: interestsSheet.edit(controller.interestIds)
                }
                CardRow {
                    objectName: "rowCity"
                    title: "Город"
                    iconName: "location_on"
                    subtitle: controller.cityText
                    onClicked: citySheet.edit(controller.city)
                }
                CardRow {
                    objectName: "rowGoal"
                    title: "Цель знакомства"
                    iconName: "favorite_border"
                    subtitle: controller.goalText
                    onClicked: goalSheet.edit(controller.goal)
                }
                CardRow {
                    objectName: "rowHeight"
                    title: "Рост"
                    iconName: "height"
                    subtitle: controller.heightText
                    onClicked: heightSheet.edit(controller.height)
                }
            }

            SectionTitle {
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingS
                text: "Поиск"
            }
            Card {
                Layout.fillWidth: true
                CardRow {
                    objectName: "rowSearch"
                    title: "Кого показывать"
                    iconName: "tune"
                    subtitle: controller.searchText
                    onClicked: searchSheet.ask()
                }
            }

            SectionTitle {
                Layout.fillWidth: true
                Layout.topMargin: Theme.units.spacingS
                text: "Продвижение"
            }
            Card {
                Layout.fillWidth: true
                CardRow {
                    objectName: "rowVerification"
                    title: "Верификация"
                    iconName: controller.verified ? "verified" : "verified_user"
                    iconColor: controller.verified ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
                    subtitle: controller.verified ? "Анкета подтверждена" : "Подтвердите анкету — так больше доверия"
                    onClicked: screen.context.router.open("/verification")
                }
            }
        }
    }

    // While a change is under way: dimmed, and every click taken.
    Rectangle {
        objectName: "busyLayer"
        anchors.fill: parent
        visible: controller.busy
        color: Theme.palette.busyShade
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}
