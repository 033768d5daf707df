import QtQuick
import QtQuick.Controls
import QtTest
import Velmora
import Velmora.Widgets
import Velmora.Core

Item {
    id: root
    width: 640
    height: 480

    ToastHost { id: host }
    ModalSheet {
        id: sheet
        contentHeight: 300
        Button { objectName: "sheetButton"; text: "Понятно"; y: 250 }
    }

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
            // A screen reader speaks a notification as it shows, wherever the focus is.
            const spoken = testSupport.accessibleOf(bar.contentItem);
            compare(spoken.role, Accessible.Notification);
            compare(spoken.name, "Второй");
            // The first never comes back.
            wait(300);
            compare(host.message, "Второй");
        }

        function test_secondToastGetsItsOwnTime() {
            host.timeout = 2000;
            Toasts.show("Первый");
            tryCompare(host, "message", "Первый");
            const first = Date.now();
            wait(1000);
            Toasts.show("Второй");
            tryCompare(host, "message", "Второй", 1000);
            const second = Date.now();
            // Past the moment the first toast's timer would have fired, and (unless the machine
            // stalled for a second) before the second one's.
            tryVerify(() => Date.now() >= first + 2000 + 200, 5000);
            if (Date.now() < second + 2000 - 100)
                compare(host.message, "Второй");
            tryCompare(host, "message", "", 5000);
        }

        // An open sheet keeps its buttons: the toast floats above it, still on top.
        function test_aboveAnOpenSheet() {
            sheet.ask();
            tryCompare(sheet, "opened", true, 3000);
            Toasts.show("Вход не сохранён", true);
            tryCompare(host, "message", "Вход не сохранён");
            const bar = findChild(host, "toastBar");
            const sheetTop = sheet.contentItem.mapToItem(root, 0, 0).y - sheet.topPadding;
            tryVerify(() => bar.y + bar.height <= sheetTop, 3000, "the toast is over the sheet");
            verify(bar.y >= 0);
            tryCompare(bar, "opacity", 1);
            const shot = grabImage(root);
            const inside = bar.contentItem.mapToItem(root, 2, 2);
            compare(String(shot.pixel(inside.x, inside.y)), String(Theme.palette.error));
            sheet.close();
            tryCompare(sheet, "visible", false);
            tryVerify(() => bar.y > root.height / 2, 3000, "back at the bottom");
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
