pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Город": a searchable list of the service's cities; a click gives the name.
ModalSheet {
    id: root

    required property AsyncHolder cities
    property string current

    function edit(city: string): void {
        root.current = city;
        ask();
    }

    fullHeight: true
    openFraction: 0.8
    maxFraction: 0.95
    onAboutToShow: search.text = ""
    onOpened: search.forceActiveFocus(Qt.PopupFocusReason)

    CityChoice {
        id: choice
        source: root.cities
        query: search.text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.units.spacingS

        Label {
            Layout.leftMargin: Theme.units.spacingXl
            text: "Город"
            font.pixelSize: Theme.units.fontTitle
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextField {
            id: search
            TextEditMenu { }
            objectName: "citySearch"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            Layout.rightMargin: Theme.units.spacingXl
            placeholderText: "Начните вводить название"
            leftPadding: Theme.units.spacingXl + Theme.units.iconSmall
            color: Theme.palette.onSurface
            placeholderTextColor: Theme.palette.onSurfaceVariant
            Accessible.name: placeholderText
            background: Rectangle {
                implicitHeight: Theme.units.fieldHeight
                radius: Theme.units.radiusField
                color: Theme.palette.fieldFill
                border.width: search.activeFocus ? Theme.units.focusWidth : 1
                border.color: search.activeFocus ? Theme.palette.primary : Theme.palette.outlineVariant
            }
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: Theme.units.spacingM
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: Theme.units.iconSmall
                color: Theme.palette.onSurfaceVariant
            }
            Keys.onDownPressed: list.forceActiveFocus()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                visible: root.cities && root.cities.loading && !root.cities.hasValue
                running: visible
            }
            ErrorState {
                anchors.centerIn: parent
                width: parent.width
                visible: root.cities && root.cities.hasError && !root.cities.hasValue
                message: root.cities ? root.cities.errorMessage : ""
                onRetry: root.cities.retry()
            }
            Label {
                objectName: "cityNothingFound"
                anchors.centerIn: parent
                visible: root.cities && root.cities.hasValue && list.count === 0
                         && search.text.trim().length > 0
                text: "Ничего не найдено"
                color: Theme.palette.onSurfaceVariant
                font.pixelSize: Theme.units.fontBody
            }
            ListView {
                id: list
                objectName: "cityList"
                anchors.fill: parent
                clip: true
                model: choice.cities
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: {
                    if (contentY > 0 && root.fraction < root.maxFraction)
                        contentY = root.grow(contentY);
                }
                delegate: ItemDelegate {
                    id: row
                    required property string modelData
                    required property int index
                    width: ListView.view.width
                    text: modelData
                    highlighted: ListView.isCurrentItem && list.activeFocus
                    Accessible.name: text
                    leftPadding: Theme.units.spacingXl
                    rightPadding: Theme.units.spacingXl
                    background: Rectangle {
                        color: row.down || row.highlighted ? Theme.palette.pressed
                             : row.hovered || row.visualFocus ? Theme.palette.hover : "transparent"
                    }
                    contentItem: RowLayout {
                        Label {
                            Layout.fillWidth: true
                            text: row.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.units.fontBody
                            color: Theme.palette.onSurface
                        }
                        Icon {
                            visible: row.modelData === root.current
                            name: "check"
                            size: Theme.units.iconMedium
                            color: Theme.palette.primaryText
                        }
                    }
                    onClicked: root.answer(modelData)
                }
                Keys.onReturnPressed: if (currentIndex >= 0) root.answer(choice.cities[currentIndex])
                Keys.onEnterPressed: if (currentIndex >= 0) root.answer(choice.cities[currentIndex])
            }
        }
    }
}
