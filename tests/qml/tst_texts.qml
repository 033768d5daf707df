import QtQuick
import QtQuick.Controls
import QtTest
import Velmora
import Velmora.Core
import Velmora.Widgets

// Texts appear as written: no control of the app's screens and widgets turns its label into
// capitals (the Material style does that to buttons unless told otherwise).
Item {
    id: root
    width: 800
    height: 900

    Component {
        id: routePage
        RoutePage { anchors.fill: parent }
    }
    ConfirmDialog { id: confirm; title: "Выйти?"; message: "Вы сможете войти снова." }
    ReportSheet { id: report; options: testSupport.scope.options }
    ErrorState { id: errorState; width: 300; message: "Нет связи" }

    TestCase {
        name: "Texts"
        when: windowShown

        // Every object under `item` (visual children and popups' content) with a font.
        function capitalised(item, found) {
            if (!item)
                return found
            if (item.font !== undefined && item.font.capitalization === Font.AllUppercase
                    && item.visible)
                found.push((item.objectName || item.toString()) + ": " + item.text)
            const children = item.children || []
            for (let i = 0; i < children.length; ++i)
                capitalised(children[i], found)
            return found
        }

        function test_screens_data() {
            return [{ tag: "/login" }, { tag: "/register" }, { tag: "/nowhere" }, { tag: "/settings" }]
        }
        function test_screens(data) {
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: data.tag })
            tryVerify(() => page.status === Loader.Ready, 5000)
            compare(capitalised(page.item, []), [])
        }

        function test_dialogs() {
            confirm.ask()
            tryCompare(confirm, "opened", true)
            compare(capitalised(confirm.footer, []), [])
            compare(findChild(confirm.footer, "confirmCancel").contentItem.text, "Отмена")
            keyClick(Qt.Key_Escape)
            tryCompare(confirm, "visible", false)
            compare(capitalised(errorState, []), [])
            compare(findChild(errorState, "retryButton").contentItem.text, "Повторить")
        }
    }
}
