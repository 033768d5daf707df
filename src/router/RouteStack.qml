import QtQuick
import QtQuick.Controls
import Velmora

// Renders one of the router's stacks: the top level (-1) or a shell tab (0–3). The router
// says what changed; this only applies it.
StackView {
    id: view

    property int stackId: -1
    readonly property var router: Scope.router

    function pageFor(path) {
        return routePage.createObject(null, { path: path })
    }

    Component {
        id: routePage
        RoutePage {}
    }

    Component.onCompleted: {
        for (const path of router.stack(stackId))
            view.push(pageFor(path), {}, StackView.Immediate)
    }

    Connections {
        target: view.router
        function onPushed(stack, path) {
            if (stack === view.stackId)
                view.push(view.pageFor(path))
        }
        function onPopped(stack, depth) {
            if (stack === view.stackId && view.depth > depth)
                view.pop(view.get(depth - 1))
        }
        function onReset(stack, paths) {
            if (stack !== view.stackId)
                return
            view.clear(StackView.Immediate)
            for (const path of paths)
                view.push(view.pageFor(path), {}, StackView.Immediate)
        }
    }
}
