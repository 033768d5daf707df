pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// One route's screen: the file the route table names for the path, given its context.
Loader {
    id: page

    required property AppScope scope
    required property string path

    readonly property ScreenContext context: ScreenContext {
        scope: page.scope
        path: page.path
    }

    Component.onCompleted: setSource(scope.router.screenFor(path), { context: page.context })
}
