import QtQuick
import QtQuick.Controls
import Velmora

// One route's screen, chosen by the router's description of the path.
Loader {
    id: page

    property string path
    readonly property var info: Scope.router.describe(path)

    // The shell is loaded by address: it holds route stacks itself, and QML types must not
    // depend on each other in a circle.
    source: info.page === "shell" ? Qt.resolvedUrl("../features/shell/HomeShell.qml") : ""
    // Screens that are not part of the client yet show an empty page with their title.
    sourceComponent: {
        switch (info.page) {
        case "shell": return undefined
        case "splash": return splashPage
        case "login": return loginPage
        case "register": return registerPage
        case "notFound": return notFoundPage
        default: return placeholderPage
        }
    }

    Component { id: splashPage; SplashScreen {} }
    Component { id: loginPage; LoginScreen {} }
    Component { id: registerPage; RegisterScreen {} }
    Component { id: notFoundPage; NotFoundPage { path: page.path } }
    Component { id: placeholderPage; PlaceholderPage { title: page.info.title; closable: page.info.tab < 0 } }
}
