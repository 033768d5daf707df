pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// "Цель знакомства": one row per goal of the service's options; a click gives its value.
ModalSheet {
    id: root

    required property AsyncHolder options
    property string current

    function edit(goal: string): void {
        root.current = goal;
        ask();
    }

    contentHeight: column.implicitHeight

    GoalChoice {
        id: choice
        source: root.options
    }

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: 0

        Item { implicitHeight: Theme.units.spacingM }
        Label {
            Layout.leftMargin: Theme.units.spacingXl
            Layout.bottomMargin: Theme.units.spacingS
            text: "Цель знакомства"
            font.pixelSize: Theme.units.fontTitle
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: root.options && root.options.loading && !root.options.hasValue
            running: visible
        }
        ErrorState {
            Layout.fillWidth: true
            visible: root.options && root.options.hasError && !root.options.hasValue
            message: root.options ? root.options.errorMessage : ""
            onRetry: root.options.retry()
        }
        Repeater {
            model: choice.goals
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "goal_" + modelData.value
                Layout.fillWidth: true
                text: modelData.text
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                leftPadding: Theme.units.spacingXl
                rightPadding: Theme.units.spacingXl
                background: Rectangle {
                    color: row.down ? Theme.palette.pressed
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
                        visible: row.modelData.value === root.current
                        name: "check"
                        size: Theme.units.iconMedium
                        color: Theme.palette.primaryText
                    }
                }
                onClicked: root.answer(modelData.value)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
        Item { implicitHeight: Theme.units.spacingL }
    }
}
