import QtQuick
import QtTest
import Velmora

// Every route of the table opens its screen from the context a route page gives it.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: routePage
        RoutePage { anchors.fill: parent }
    }

    TestCase {
        name: "Routes"
        when: windowShown

        function test_screen_data() {
            return [
                { tag: "/", title: "Вельмора" },
                { tag: "/login", title: "Вход" },
                { tag: "/register", title: "Создать анкету" },
                { tag: "/onboarding", title: "Анкета" },
                { tag: "/chat/17", title: "Чат" },
                { tag: "/settings", title: "Настройки" },
                { tag: "/blocks", title: "Заблокированные" },
                { tag: "/verification", title: "Верификация" },
                { tag: "/discover", title: "Знакомства" },
                { tag: "/likes", title: "Симпатии" },
                { tag: "/matches", title: "Чаты" },
                { tag: "/profile", title: "Профиль" },
                { tag: "/nowhere", title: "Страница не найдена" },
                { tag: "@shell", title: "" },
            ];
        }
        function test_screen(data) {
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: data.tag });
            tryVerify(() => page.status === Loader.Ready, 5000);
            verify(page.item, data.tag);
            compare(page.item.context, page.context);
            compare(page.context.title, data.title);
        }
    }
}
