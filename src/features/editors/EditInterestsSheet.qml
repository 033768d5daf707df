pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Интересы": up to ten chips; "Сохранить" gives the chosen ids in the order they were chosen.
ModalSheet {
    id: root

    required property AsyncHolder interests

    function edit(ids: var): void {
        choice.start(ids);
        ask();
    }

    fullHeight: true
    openFraction: 0.7
    maxFraction: 0.9

    InterestChoice {
        id: choice
        source: root.interests
        onLimitReached: (message) => Toasts.show(message, true)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.units.spacingS

        Label {
            Layout.leftMargin: Theme.units.spacingXl
            text: "Интересы"
            font.pixelSize: Theme.units.fontTitle
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            objectName: "interestsCount"
            Layout.leftMargin: Theme.units.spacingXl
            text: choice.subtitle
            textFormat: Text.PlainText
            font.pixelSize: Theme.units.fontCaption
            color: Theme.palette.onSurfaceVariant
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                visible: root.interests && root.interests.loading && !root.interests.hasValue
                running: visible
            }
            ErrorState {
                anchors.centerIn: parent
                width: parent.width
                visible: root.interests && root.interests.hasError && !root.interests.hasValue
                message: root.interests ? root.interests.errorMessage : ""
                onRetry: root.interests.retry()
            }
            Flickable {
                id: flick
                anchors.fill: parent
                anchors.leftMargin: Theme.units.spacingXl
                anchors.rightMargin: Theme.units.spacingXl
                contentHeight: chips.implicitHeight + Theme.units.spacingM
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: {
                    if (contentY > 0 && root.fraction < root.maxFraction)
                        contentY = root.grow(contentY);
                }
                Flow {
                    id: chips
                    width: flick.width
                    spacing: Theme.units.spacingS
                    Repeater {
                        model: choice.items
                        delegate: InterestChip {
                            required property var modelData
                            objectName: "interest_" + modelData.id
                            text: modelData.text
                            selected: choice.chosen.indexOf(modelData.id) >= 0
                            onClicked: choice.toggle(modelData.id)
                        }
                    }
                }
            }
        }
        BrandButton {
            objectName: "interestsSave"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            Layout.rightMargin: Theme.units.spacingXl
            Layout.bottomMargin: Theme.units.spacingL
            text: "Сохранить"
            onClicked: root.answer(choice.chosen)
        }
    }
}
