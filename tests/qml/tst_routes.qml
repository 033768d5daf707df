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
    Component {
        id: routeStack
        RouteStack { anchors.fill: parent }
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

        // Whether the object behind a reference has been destroyed.
        function gone(object) {
            try {
                return object === null || object.path === undefined;
            } catch (e) {
                return true;
            }
        }

        // A page the stack closes is gone with its sheets and timers, not merely hidden.
        function test_closedPageIsDestroyed() {
            const router = testSupport.scope.router;
            const session = testSupport.scope.session;
            // A member: a full-window page opens above the shell.
            if (session.status !== 2) {
                testSupport.serve("GET", "/matchups", 200, '{"data":[]}');
                testSupport.signIn();
                tryCompare(session, "status", 2, 5000);
            }
            const base = "/discover";
            const above = "/settings";
            router.go(base);
            const stack = createTemporaryObject(routeStack, root, { scope: testSupport.scope });
            tryCompare(stack, "depth", 1);
            router.open(above);
            tryCompare(stack, "depth", 2);
            let page = stack.currentItem;
            compare(page.path, above);
            router.back();
            tryCompare(stack, "depth", 1);
            tryVerify(() => gone(page), 3000);
            verify(!gone(stack.currentItem));
        }
    }
}
