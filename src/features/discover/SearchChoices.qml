pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Core
import Velmora.Widgets

// Whom to show, the age range and the largest distance, on one SearchSettings.
ColumnLayout {
    id: root

    required property SearchSettings settings

    spacing: Theme.units.spacingM

    SegmentedSwitch {
        objectName: "seekingSwitch"
        Layout.fillWidth: true
        Accessible.name: "Кого показывать"
        options: [
            { value: "female", label: "Женщин" },
            { value: "male", label: "Мужчин" },
            { value: "everyone", label: "Всех" },
        ]
        value: root.settings.seeking
        onChosen: (value) => root.settings.seeking = value
    }
    Label {
        objectName: "ageText"
        Layout.topMargin: Theme.units.spacingS
        text: root.settings.ageText
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontBody
        font.weight: Theme.units.weightSemiBold
        color: Theme.palette.onSurface
    }
    RangeSlider {
        id: ages
        objectName: "ageSlider"
        Layout.fillWidth: true
        from: 18
        to: 99
        stepSize: 1
        snapMode: RangeSlider.SnapAlways
        first.value: root.settings.ageStart
        second.value: root.settings.ageEnd
        first.onMoved: root.settings.setAgeRange(first.value, second.value)
        second.onMoved: root.settings.setAgeRange(first.value, second.value)
        // A group of two sliders, one a handle: each is told with its own value and range.
        readonly property int accessibleRole: Accessible.Grouping
        Accessible.role: Accessible.Grouping
        Accessible.name: "Возраст"
        background: Track {
            x: ages.leftPadding
            y: ages.topPadding + ages.availableHeight / 2 - height / 2
            width: ages.availableWidth
            Rectangle {
                x: ages.first.visualPosition * parent.width
                width: (ages.second.visualPosition - ages.first.visualPosition) * parent.width
                height: parent.height
                radius: height / 2
                color: Theme.palette.primary
            }
        }
        first.handle: Knob {
            x: ages.leftPadding + ages.first.visualPosition * ages.availableWidth - width / 2
            // Read by the slider's accessible interface.
            readonly property real value: ages.first.value
            readonly property real minimumValue: ages.from
            readonly property real maximumValue: ages.to
            readonly property real stepSize: ages.stepSize
            Accessible.role: Accessible.Slider
            Accessible.name: "Возраст, от"
            Accessible.onIncreaseAction: {
                ages.first.increase();
                root.settings.setAgeRange(ages.first.value, ages.second.value);
            }
            Accessible.onDecreaseAction: {
                ages.first.decrease();
                root.settings.setAgeRange(ages.first.value, ages.second.value);
            }
            y: ages.topPadding + ages.availableHeight / 2 - height / 2
            focused: ages.first.pressed || ages.visualFocus
        }
        second.handle: Knob {
            x: ages.leftPadding + ages.second.visualPosition * ages.availableWidth - width / 2
            // Read by the slider's accessible interface.
            readonly property real value: ages.second.value
            readonly property real minimumValue: ages.from
            readonly property real maximumValue: ages.to
            readonly property real stepSize: ages.stepSize
            Accessible.role: Accessible.Slider
            Accessible.name: "Возраст, до"
            Accessible.onIncreaseAction: {
                ages.second.increase();
                root.settings.setAgeRange(ages.first.value, ages.second.value);
            }
            Accessible.onDecreaseAction: {
                ages.second.decrease();
                root.settings.setAgeRange(ages.first.value, ages.second.value);
            }
            y: ages.topPadding + ages.availableHeight / 2 - height / 2
            focused: ages.second.pressed || ages.visualFocus
        }
        // The rounded ends under the thumbs.
        Label {
            x: ages.leftPadding + ages.first.visualPosition * ages.availableWidth - width / 2
            y: ages.height - 4
            text: Math.round(ages.first.value)
            textFormat: Text.PlainText
            font.pixelSize: Theme.units.fontCaption
            color: Theme.palette.onSurfaceVariant
        }
        Label {
            x: ages.leftPadding + ages.second.visualPosition * ages.availableWidth - width / 2
            y: ages.height - 4
            text: Math.round(ages.second.value)
            textFormat: Text.PlainText
            font.pixelSize: Theme.units.fontCaption
            color: Theme.palette.onSurfaceVariant
        }
    }
    Label {
        objectName: "distanceText"
        Layout.topMargin: Theme.units.spacingL
        text: root.settings.distanceText
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontBody
        font.weight: Theme.units.weightSemiBold
        color: Theme.palette.onSurface
    }
    Slider {
        id: distance
        objectName: "distanceSlider"
        Layout.fillWidth: true
        Layout.bottomMargin: Theme.units.spacingM
        from: 1
        to: 500
        // 100 steps: the stops are 1 + 4.99 × k km.
        stepSize: 4.99
        snapMode: Slider.SnapAlways
        value: root.settings.distance
        onMoved: root.settings.distance = value
        // The range under the names a screen reader's value interface reads.
        readonly property real minimumValue: from
        readonly property real maximumValue: to
        Accessible.name: "Расстояние"
        background: Track {
            x: distance.leftPadding
            y: distance.topPadding + distance.availableHeight / 2 - height / 2
            width: distance.availableWidth
            Rectangle {
                width: distance.visualPosition * parent.width
                height: parent.height
                radius: height / 2
                color: Theme.palette.primary
            }
        }
        handle: Knob {
            x: distance.leftPadding + distance.visualPosition * distance.availableWidth - width / 2
            y: distance.topPadding + distance.availableHeight / 2 - height / 2
            focused: distance.pressed || distance.visualFocus
        }
        Label {
            x: distance.leftPadding + distance.visualPosition * distance.availableWidth - width / 2
            y: distance.height - 4
            text: Math.round(distance.value) + " км"
            textFormat: Text.PlainText
            font.pixelSize: Theme.units.fontCaption
            color: Theme.palette.onSurfaceVariant
        }
    }

    component Track: Rectangle {
        readonly property int trackLength: 200
        implicitWidth: trackLength
        implicitHeight: Theme.units.spacingXs
        height: Theme.units.spacingXs
        radius: height / 2
        color: Theme.palette.surfaceVariant
    }
    component Knob: Rectangle {
        property bool focused: false
        implicitWidth: Theme.units.iconMedium
        implicitHeight: Theme.units.iconMedium
        radius: width / 2
        color: Theme.palette.surface
        border.width: focused ? Theme.units.focusGap : Theme.units.focusWidth
        border.color: Theme.palette.primary
    }
}
