pragma ComponentBehavior: Bound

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

    // Pages are pushed as the component, so that the view owns them and destroys each one
    // it pops or clears (a page made outside would live on with its sheets and timers).
    function pushPage(path: string, operation: int): void {
        view.push(routePage, { scope: view.scope, path: path }, operation)
    }

    Component {
        id: routePage
        RoutePage {}
    }

    // Escape or Alt+Left goes back from a pushed screen, when the screen left the key unused
    // (a sheet or dialog takes Escape first: it is not inside the stack). Held, it acts once.
    Keys.onEscapePressed: (event) => {
        event.accepted = view.stackId === -1;
        if (event.accepted && !event.isAutoRepeat)
            view.router.back();
    }
    Keys.onPressed: (event) => {
        if (view.stackId !== -1 || event.key !== Qt.Key_Left || event.modifiers !== Qt.AltModifier)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            view.router.back();
    }

    Component.onCompleted: {
        var paths = view.router.stack(view.stackId);
        for (var i = 0; i < paths.length; ++i)
            view.pushPage(paths[i], StackView.Immediate);
    }

    Connections {
        target: view.router
        function onOpened(stack: int, path: string) {
            if (stack === view.stackId)
                view.pushPage(path, StackView.PushTransition)
        }
        function onClosed(stack: int, depth: int) {
            if (stack === view.stackId && view.depth > depth)
                view.pop(view.get(depth - 1))
        }
        function onReset(stack: int, paths: var) {
            if (stack !== view.stackId)
                return
            view.clear(StackView.Immediate)
            for (const path of paths)
                view.pushPage(path, StackView.Immediate)
        }
    }
}
