pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core

// A round icon button of a top bar, named by its tool tip.
ToolButton {
    id: button

    property string iconName
    property color iconColor: Theme.palette.onSurface

    display: AbstractButton.IconOnly
    ToolTip.text: text
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 500
    Accessible.name: text
    contentItem: Icon { name: button.iconName; size: Theme.units.iconLarge; color: button.iconColor }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
