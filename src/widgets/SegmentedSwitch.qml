pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core

// Two or more segments of which exactly one is selected at any time: choosing the selected
// one again keeps it. Tab reaches the switch as one stop; the arrow keys move the selection.
FocusScope {
    id: root

    // {value, label} per segment.
    property var options: []
    property string value

    signal chosen(string value)

    readonly property int currentIndex: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === value)
                return i;
        }
        return -1;
    }

    function _choose(index: int): void {
        if (index >= 0 && index < options.length && options[index].value !== value)
            chosen(options[index].value);
    }

    implicitHeight: Theme.units.touchTarget
    implicitWidth: row.implicitWidth
    activeFocusOnTab: true
    // One stop for the keyboard: the choice made is what a screen reader says of it.
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: currentIndex >= 0
    Accessible.description: currentIndex >= 0 ? options[currentIndex].label : ""
    Keys.onLeftPressed: _choose(currentIndex - 1)
    Keys.onRightPressed: _choose(currentIndex + 1)

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: Theme.units.spacingS

        Repeater {
            model: root.options
            Rectangle {
                id: segment
                required property var modelData
                required property int index
                readonly property bool checked: root.currentIndex === index

                objectName: "segment_" + modelData.value
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: Theme.units.radiusButton - Theme.units.spacingXxs
                color: checked ? Theme.palette.primary : Theme.palette.fieldFill
                border.width: root.activeFocus && checked ? Theme.units.focusWidth : 1
                border.color: root.activeFocus && checked ? Theme.palette.onSurface : Theme.palette.outlineVariant
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: checked
                Accessible.onPressAction: root._choose(index)

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: segment.checked ? Theme.palette.onPrimary : Theme.palette.onSurface
                    opacity: mouse.pressed ? 0.12 : mouse.containsMouse ? 0.06 : 0
                }
                Label {
                    anchors.centerIn: parent
                    text: segment.modelData.label
                    textFormat: Text.PlainText
                    font.weight: Theme.units.weightSemiBold
                    color: segment.checked ? Theme.palette.onPrimary : Theme.palette.onSurface
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root._choose(segment.index)
                }
            }
        }
    }
}
