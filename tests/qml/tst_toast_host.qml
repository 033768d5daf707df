import QtQuick
import QtTest
import Velmora
import Velmora.Widgets
import Velmora.Core

Item {
    id: root
    width: 640
    height: 480

    ToastHost { id: host }

    TestCase {
        name: "ToastHost"
        when: windowShown

        function init() {
            host.timeout = 4000;
        }
        function cleanup() {
            // Let whatever is shown go away before the next case.
            host.timeout = 1;
            Toasts.show("сброс");
            tryCompare(host, "message", "", 2000);
        }

        function test_newToastReplacesShownOneAtOnce() {
            Toasts.show("Первый");
            tryCompare(host, "message", "Первый");
            compare(host.error, false);
            compare(findChild(host, "toastBar").background.color,
                    Theme.palette.inverseSurface);

            const started = Date.now();
            Toasts.show("Второй", true);
            tryCompare(host, "message", "Второй", 1000);
            verify(Date.now() - started < 1000, "the first toast must not wait out its time");
            compare(host.error, true);
            // On screen: a bar at the bottom of the window, in the error colour.
            const bar = findChild(host, "toastBar");
            verify(bar.visible);
            verify(bar.y > host.height / 2 && bar.y + bar.height <= host.height);
            compare(bar.background.color, Theme.palette.error);
            // The first never comes back.
            wait(300);
            compare(host.message, "Второй");
        }

        function test_secondToastGetsItsOwnTime() {
            host.timeout = 700;
            Toasts.show("Первый");
            tryCompare(host, "message", "Первый");
            wait(400);
            Toasts.show("Второй");
            tryCompare(host, "message", "Второй", 1000);
            // The first toast's timer would have fired by now.
            wait(450);
            compare(host.message, "Второй");
            tryCompare(host, "message", "", 2000);
        }

        function test_hidesByItself() {
            host.timeout = 200;
            Toasts.show("Сохранено");
            tryCompare(host, "message", "Сохранено");
            tryCompare(host, "message", "", 2000);
            verify(!findChild(host, "toastBar").visible);
        }
    }
}
