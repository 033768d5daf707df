pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// "Рост": a height from 100 to 250 cm, or 0 for "Не указывать". Gives the answer; saves nothing.
ModalSheet {
    id: root

    // The current height, or 0 when none is given (the sheet then starts at 175).
    property int current: 0
    property real working: 175

    function edit(current: int): void {
        root.current = current;
        ask();
    }

    onAboutToShow: working = current > 0 ? current : 175
    onOpened: slider.forceActiveFocus(Qt.PopupFocusReason)
    contentHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.availableWidth
        spacing: Theme.units.spacingM

        Item { implicitHeight: Theme.units.spacingS }
        Label {
            Layout.leftMargin: Theme.units.spacingXl
            text: "Рост"
            font.pixelSize: Theme.units.fontTitle
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
            readonly property int accessibleRole: Accessible.Heading
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            objectName: "heightValue"
            Layout.fillWidth: true
            text: Math.round(root.working) + " см"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.units.fontHeadline
            font.weight: Theme.units.weightBold
            color: Theme.palette.onSurface
        }
        Slider {
            id: slider
            objectName: "heightSlider"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            Layout.rightMargin: Theme.units.spacingXl
            from: 100
            to: 250
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: root.working
            onMoved: root.working = value
            // The range under the names a screen reader's value interface reads.
            readonly property real minimumValue: from
            readonly property real maximumValue: to
            Accessible.name: "Рост"
        }
        BrandButton {
            objectName: "heightSave"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.units.spacingXl
            Layout.rightMargin: Theme.units.spacingXl
            text: "Сохранить"
            onClicked: root.answer(Math.round(root.working))
        }
        TextButton {
            objectName: "heightNone"
            Layout.alignment: Qt.AlignHCenter
            text: "Не указывать"
            onClicked: root.answer(0)
        }
        Item { implicitHeight: Theme.units.spacingM }
    }
}
