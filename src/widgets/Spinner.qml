pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core

// A small indeterminate circular spinner drawn as a rotating three-quarter arc.
Item {
    id: root

    property color color: Theme.palette.onPrimary
    property real strokeWidth: 2.4
    property bool running: visible

    implicitWidth: Theme.units.iconMedium
    implicitHeight: Theme.units.iconMedium
    Accessible.role: Accessible.Animation
    Accessible.name: "Загрузка"

    Canvas {
        id: arc
        anchors.fill: parent
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.strokeStyle = root.color;
            ctx.lineWidth = root.strokeWidth;
            ctx.lineCap = "round";
            const r = Math.min(width, height) / 2 - root.strokeWidth / 2;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, 0, Math.PI * 1.5);
            ctx.stroke();
        }
        Connections {
            target: root
            function onColorChanged() { arc.requestPaint() }
            function onStrokeWidthChanged() { arc.requestPaint() }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.running
        }
    }
}
