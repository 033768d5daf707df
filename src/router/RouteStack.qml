import QtQuick
import QtQuick.Controls
import Velmora

// Renders one of the router's stacks: the top level (-1) or a shell tab. The router says what
// changed; this only applies it.
StackView {
    id: view

    required property AppScope scope
    property int stackId: -1
    readonly property Router router: scope.router

    function pageFor(path) {
        return routePage.createObject(null, { scope: view.scope, path: path })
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
        function onOpened(stack, path) {
            if (stack === view.stackId)
                view.push(view.pageFor(path))
        }
        function onClosed(stack, depth) {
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
