pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets
import Velmora.features.editors

// The one page a newcomer fills in before the deck: photos (at least one), a few words, the
// city, the goal and interests. Nothing is sent until "Начать знакомства"; after a failure
// everything stays as it was. The only other way out is signing out.
Page {
    id: screen

    required property ScreenContext context

    readonly property int columnWidth: 560
    readonly property int thumbWidth: 88
    readonly property int thumbHeight: 110
    readonly property int thumbRadius: 14
    property string city
    property string goal: "undecided"

    title: "Заполните анкету"
    background: Rectangle { color: Theme.palette.background }

    OnboardingController {
        id: controller
        objectName: "controller"
        actions: screen.context.scope.profile
        onToast: (message, error) => Toasts.showFor(screen, message, error)
    }
    CityChoice {
        id: cities
        source: screen.context.scope.cities
        query: cityField.query
    }
    GoalChoice {
        id: goals
        source: screen.context.scope.options
    }
    // With ten chosen another tap does nothing (the heading says so).
    InterestChoice {
        id: interests
        source: screen.context.scope.interests
    }

    header: TitleBar {
        title: screen.title
        TextButton {
            objectName: "onboardingLogout"
            text: "Выйти"
            onClicked: controller.logout()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * Theme.units.spacingXl
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (flick.width - width) / 2
            y: Theme.units.spacingL
            width: Math.min(screen.columnWidth, flick.width - 2 * Theme.units.spacingL)
            spacing: Theme.units.spacingS

            Label {
                text: "Фото — обязательно"
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightBold
                color: Theme.palette.onSurface
                readonly property int accessibleRole: Accessible.Heading
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                text: "Без фото анкета не участвует в поиске. Можно загрузить до шести."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.units.fontLabel
                color: Theme.palette.onSurfaceVariant
            }
            Flickable {
                objectName: "onboardingPhotos"
                Layout.fillWidth: true
                Layout.preferredHeight: screen.thumbHeight
                contentWidth: strip.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: strip
                    spacing: Theme.units.spacingS
                    Repeater {
                        model: controller.photos
                        delegate: Item {
                            id: thumb
                            required property string modelData
                            required property int index
                            width: screen.thumbWidth
                            height: screen.thumbHeight
                            RemotePhoto {
                                anchors.fill: parent
                                url: thumb.modelData
                                radius: screen.thumbRadius
                            }
                            RoundButton {
                                id: removeButton
                                objectName: "removePhoto" + thumb.index
                                anchors.top: parent.top
                                anchors.right: parent.right
                                anchors.margins: Theme.units.spacingXs
                                width: Theme.units.switchHeight
                                height: Theme.units.switchHeight
                                padding: 0
                                text: "Убрать фото " + (thumb.index + 1)
                                display: AbstractButton.IconOnly
                                Accessible.name: text
                                ToolTip.text: "Убрать фото"
                                ToolTip.visible: hovered
                                ToolTip.delay: 500
                                enabled: !controller.finishing
                                contentItem: Icon { name: "close"; size: Theme.units.iconXSmall; color: Theme.palette.onPhoto }
                                background: Rectangle {
                                    radius: width / 2
                                    color: Theme.palette.shadeOnPhotoHover
                                    border.width: removeButton.visualFocus ? Theme.units.focusWidth : 0
                                    border.color: Theme.palette.onPhoto
                                }
                                onClicked: controller.removePhoto(thumb.index)
                            }
                        }
                    }
                    AbstractButton {
                        id: addTile
                        objectName: "addPhoto"
                        visible: controller.canAddPhoto
                        width: screen.thumbWidth
                        height: screen.thumbHeight
                        text: "Добавить фото"
                        focusPolicy: Qt.StrongFocus
                        readonly property int accessibleRole: Accessible.Button
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        ToolTip.text: text
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        enabled: !controller.finishing
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        background: Rectangle {
                            radius: screen.thumbRadius
                            color: addTile.hovered ? Theme.palette.hover : "transparent"
                            border.width: addTile.visualFocus ? Theme.units.focusWidth : 1
                            border.color: addTile.visualFocus ? Theme.palette.primary : Theme.palette.outline
                        }
                        contentItem: Icon { name: "add_a_photo"; size: Theme.units.iconXLarge; color: Theme.palette.primaryText }
                        onClicked: controller.pickPhotos()
                    }
                }
            }

            Label {
                Layout.topMargin: Theme.units.spacingM
                text: "О себе"
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightBold
                color: Theme.palette.onSurface
                readonly property int accessibleRole: Accessible.Heading
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            LimitedTextArea {
                id: bio
                Layout.fillWidth: true
                maxLength: 500
                lines: 4
                placeholderText: "Пара фраз о вас — это заметно повышает отклик."
                accessibleName: "О себе"
                areaName: "onboardingBio"
                counterName: "onboardingBioCounter"
            }

            // While the list loads a thin bar stands in the field's place; without a list
            // nothing does, and the city stays unset.
            ProgressBar {
                Layout.fillWidth: true
                visible: screen.context.scope.cities.loading && !screen.context.scope.cities.hasValue
                indeterminate: true
            }
            ChoiceField {
                id: cityField
                objectName: "cityField"
                Layout.fillWidth: true
                visible: screen.context.scope.cities.hasValue
                label: "Город"
                searchable: true
                entries: cities.cities
                currentValue: screen.city
                onChosen: (value) => screen.city = value
            }
            ProgressBar {
                Layout.fillWidth: true
                visible: !screen.context.scope.options.hasValue
                indeterminate: true
            }
            ChoiceField {
                objectName: "goalField"
                Layout.fillWidth: true
                visible: screen.context.scope.options.hasValue
                label: "Цель знакомства"
                entries: goals.goals
                currentValue: screen.goal
                onChosen: (value) => screen.goal = value
            }

            Label {
                Layout.topMargin: Theme.units.spacingS
                text: "Интересы (до 10)"
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightBold
                color: Theme.palette.onSurface
                readonly property int accessibleRole: Accessible.Heading
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ProgressBar {
                Layout.fillWidth: true
                visible: screen.context.scope.interests.loading && !screen.context.scope.interests.hasValue
                indeterminate: true
            }
            Label {
                objectName: "interestsError"
                Layout.fillWidth: true
                visible: screen.context.scope.interests.hasError && !screen.context.scope.interests.hasValue
                text: screen.context.scope.interests.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.palette.error
            }
            Flow {
                Layout.fillWidth: true
                spacing: Theme.units.spacingS
                Repeater {
                    model: interests.items
                    delegate: InterestChip {
                        required property var modelData
                        objectName: "interest_" + modelData.id
                        text: modelData.text
                        selected: interests.chosen.indexOf(modelData.id) >= 0
                        onClicked: interests.toggle(modelData.id)
                    }
                }
            }

            Item { implicitHeight: Theme.units.spacingM }
            BrandButton {
                objectName: "finishOnboarding"
                readonly property bool keepsToastAbove: true
                Layout.fillWidth: true
                text: "Начать знакомства"
                busy: controller.finishing
                onClicked: controller.finish(bio.text, screen.city, screen.goal, interests.chosen)
            }
        }
    }
}
