pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Widgets

// The brand emblem in a square of `size` logical pixels.
EmblemItem {
    property real size: 88

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Вельмора"
}
