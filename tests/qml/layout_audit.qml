import QtQuick
import QtQuick.Controls.Material
import QtTest
import Velmora
import Velmora.Core
import Velmora.Widgets

// Every screen as a user sees it, at three window sizes and in both variants, over realistic
// data: names short and long, verified and online people, ages. The audit walks what is laid
// out and fails on a text cut short, controls on top of each other, a control outside the
// window or cut by its parent, faint text, a toast over a control, and a scrim that lightens.
// Run on its own (`tst_qml -input layout_audit.qml`): it opens every screen 6 times.
Item {
    id: root
    width: 1280
    height: 800

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.palette.primary
    Material.primary: Theme.palette.primary
    Material.background: Theme.palette.background

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }
    Component {
        id: routePage
        RoutePage { anchors.fill: parent }
    }
    ToastHost {
        id: toastHost
        anchors.fill: parent
        z: 10
    }

    TestCase {
        id: test
        name: "LayoutAudit"
        when: windowShown

        readonly property var sizes: [[800, 600], [1000, 720], [1280, 800]]
        readonly property var names: ["Ира", "Анастасия", "Екатерина-Александра", "Лев", "Маргарита"]

        function person(id, online, verified) {
            const name = names[id % names.length];
            return '{"id":' + id + ',"name":"' + name + '","age":' + (19 + id % 20)
                + ',"city":"Санкт-Петербург","bio":"Люблю горы, кофе и долгие прогулки.",'
                + '"interests":["Путешествия","Кино","Спорт"],"photos":[],"is_verified":'
                + (verified ? 'true' : 'false') + ',"is_online":'
                + (online ? 'true,"last_seen_label":"в сети"' : 'false,"last_seen_label":"был(а) вчера"')
                + ',"distance_km":' + (id * 3) + '}';
        }
        function people(count) {
            const list = [];
            for (let i = 1; i <= count; ++i)
                list.push(person(i, i % 2 === 1, i % 3 !== 0));
            return list.join(",");
        }
        function matchup(id, unread) {
            return '{"id":' + id + ',"partner":' + person(id, id % 2 === 1, true)
                + ',"last_message":{"id":' + (id * 10) + ',"matchup_id":' + id
                + ',"sender_id":' + id + ',"body":"Привет! Как прошли выходные? Я была в горах",'
                + '"created_at":"2026-12-14T10:00:00Z"},"last_message_at":"2026-12-14T10:00:00Z",'
                + '"unread_count":' + unread + '}';
        }
        function messages() {
            const list = [];
            for (let i = 12; i >= 1; --i) {
                list.push('{"id":' + i + ',"matchup_id":7,"sender_id":' + (i % 2 ? 7 : 100)
                          + ',"is_mine":' + (i % 2 === 0) + ',"body":"Сообщение номер ' + i
                          + (i % 4 === 0 ? ', в котором немного больше слов, чтобы оно переносилось' : '')
                          + '","created_at":"2026-12-14T10:0' + (i % 10) + ':00Z"}');
            }
            return '{"data":[' + list.join(",") + '],"meta":{"current_page":1,"last_page":1}}';
        }

        function serveFull() {
            testSupport.serve("GET", "/discover", 200, '{"data":[' + people(5)
                              + '],"meta":{"can_rewind":true,"attention":{"is_boosted":false}}}');
            testSupport.serve("GET", "/matchups", 200, '{"data":[' + [matchup(7, 2), matchup(8, 0),
                              matchup(9, 0), matchup(10, 1), matchup(11, 0), matchup(12, 0),
                              matchup(13, 0)].join(",") + ']}');
            testSupport.serve("GET", "/likes", 200, '{"data":[' + people(6) + '],"meta":{"total":6}}');
            testSupport.serve("GET", "/visitors", 200, '{"data":[' + people(3) + ']}');
            testSupport.serve("GET", "/matchups/7/messages", 200, messages());
            testSupport.serve("POST", "/matchups/7/read", 200, '{}');
            testSupport.serve("GET", "/blocks", 200, '{"data":[' + people(3) + ']}');
            testSupport.serve("GET", "/verification", 200, '{"status":"none"}');
            testSupport.serve("GET", "/gifts", 200, '{"data":[{"key":"rose","emoji":"🌹","name":"Роза"},'
                              + '{"key":"heart","emoji":"❤️","name":"Сердце"},'
                              + '{"key":"coffee","emoji":"☕","name":"Кофе"},'
                              + '{"key":"champagne","emoji":"🍾","name":"Шампанское"}]}');
        }
        function serveEmpty() {
            testSupport.serve("GET", "/discover", 200,
                              '{"data":[],"meta":{"can_rewind":false,"attention":{"is_boosted":false}}}');
            testSupport.serve("GET", "/matchups", 200, '{"data":[]}');
            testSupport.serve("GET", "/likes", 200, '{"data":[],"meta":{"total":0}}');
            testSupport.serve("GET", "/visitors", 200, '{"data":[]}');
            testSupport.serve("GET", "/blocks", 200, '{"data":[]}');
        }
        function serveFailing() {
            for (const path of ["/discover", "/matchups", "/likes", "/visitors", "/blocks",
                                "/verification", "/matchups/7/messages"])
                testSupport.serve("GET", path, 500, '{"message":"Сервер недоступен"}');
        }

        function initTestCase() {
            testSupport.setSwipeHintSeen(true);
            serveFull();
            testSupport.signInAs('{"id":100,"name":"Ира","email":"me@velmora.local",'
                + '"is_verified":true,"photos":[],"profile":{"gender":"female",'
                + '"birthdate":"2001-03-04","seeking":"male","relationship_goal":"dating",'
                + '"is_onboarded":true,"bio":"Люблю горы","city":"Москва","interests":["Кино"],'
                + '"min_age_preference":25,"max_age_preference":35,'
                + '"max_distance_preference":100}}');
        }
        function cleanup() {
            Theme.palette = testSupport.scope.theme.light;
            root.width = 1280;
            root.height = 800;
        }

        function reloadAll() {
            const scope = testSupport.scope;
            scope.deck.reload();
            scope.matchups.startReload();
        }

        function audit(item, what, toast) {
            const result = testSupport.auditLayout(item, Theme.palette.background,
                                                   Theme.palette.brand, toast || null);
            verify(result.texts + result.controls > 0, what + ": nothing to look at");
            return result.findings.map(f => what + ": " + f);
        }

        function rows(states) {
            const out = [];
            const paths = ["@shell", "/login", "/register", "/discover", "/likes", "/matches", "/profile",
                           "/chat/7", "/settings", "/blocks", "/verification", "/nowhere"];
            // Full data at every size; the empty and failed states (fewer items) at the
            // smallest window, where room is shortest.
            for (const state of states)
                for (const path of paths)
                    for (const size of (state === "full" ? sizes : [sizes[0]]))
                        for (const dark of [false, true])
                            out.push({ tag: state + " " + path + " " + size[0] + "x" + size[1]
                                             + (dark ? " dark" : " light"),
                                       state: state, path: path, w: size[0], h: size[1], dark: dark });
            return out;
        }

        // A sheet or dialog of the screen, built if it is one made on first use.
        function modal(parent, name) {
            const built = findChild(parent, name);
            if (built)
                return built;
            const lazy = findChild(parent, name + "Loader");
            return lazy ? lazy.view() : null;
        }

        function test_screen_data() {
            return rows(["full", "empty", "error"]);
        }
        function test_screen(data) {
            if (data.state === "full")
                serveFull();
            else if (data.state === "empty")
                serveEmpty();
            else
                serveFailing();
            reloadAll();
            root.width = data.w;
            root.height = data.h;
            Theme.palette = data.dark ? testSupport.scope.theme.darkPalette
                                      : testSupport.scope.theme.light;
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: data.path });
            tryVerify(() => page.status === Loader.Ready, 5000);
            // Let the answers arrive, the lists fill and the layout settle.
            wait(400);
            const findings = audit(page, data.tag);
            verify(findings.length === 0, "\n" + findings.join("\n"));
        }

        // Every sheet and dialog a screen opens, over full data: dark at the smallest window,
        // light at the largest.
        function test_sheet_data() {
            const sheets = [
                ["/register", ["birthdatePicker"]],
                ["/discover", ["filtersSheet", "preferencesSheet", "hintSheet", "reportSheet",
                               "resetConfirm", "blockConfirm"]],
                ["/chat/7", ["giftSheet", "sourceSheet", "deleteConfirm", "unmatchConfirm",
                             "blockConfirm", "reportSheet"]],
                ["/profile", ["interestsSheet", "citySheet", "goalSheet", "heightSheet",
                              "searchSheet", "bioDialog", "photoDeleteConfirm"]],
                ["/settings", ["logoutConfirm", "emailDialog", "passwordDialog", "deleteDialog"]],
                ["/blocks", ["unblockConfirm"]],
            ];
            const out = [];
            for (const [path, names] of sheets)
                for (const name of names)
                    for (const [size, dark] of [[sizes[0], true], [sizes[2], false]])
                        out.push({ tag: path + " " + name + " " + size[0] + "x" + size[1]
                                         + (dark ? " dark" : " light"),
                                   path: path, sheet: name, w: size[0], h: size[1], dark: dark });
            return out;
        }
        function test_sheet(data) {
            serveFull();
            reloadAll();
            root.width = data.w;
            root.height = data.h;
            Theme.palette = data.dark ? testSupport.scope.theme.darkPalette
                                      : testSupport.scope.theme.light;
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: data.path });
            tryVerify(() => page.status === Loader.Ready, 5000);
            wait(400);
            const sheet = modal(page, data.sheet);
            verify(sheet, data.sheet);
            // A sheet whose content its screen loads first opens the way a user opens it.
            const openers = { giftSheet: "giftButton" };
            if (openers[data.sheet])
                mouseClick(findChild(page, openers[data.sheet]));
            else
                sheet.ask();
            tryVerify(() => sheet.opened, 3000);
            wait(500);
            const findings = audit(sheet.contentItem.parent, data.tag);
            sheet.close();
            tryVerify(() => !sheet.visible, 3000);
            verify(findings.length === 0, "\n" + findings.join("\n"));
        }

        // The match dialog is the tallest: at every size, both variants; from 1000 × 720 up it needs
        // no scrolling.
        function test_matchDialog_data() {
            const out = [];
            for (const size of sizes)
                for (const dark of [false, true])
                    out.push({ tag: size[0] + "x" + size[1] + (dark ? " dark" : " light"),
                               w: size[0], h: size[1], dark: dark });
            return out;
        }
        function test_matchDialog(data) {
            serveFull();
            testSupport.serve("GET", "/options", 200, '{"genders":[],"seeking":[],'
                + '"relationship_goals":[],"report_reasons":[],"reactions":[],"icebreakers":['
                + '"Привет! Как проходит твой день?","Какое место в городе ты любишь больше всего?",'
                + '"Кофе или чай? Это важно","Что слушаешь в последнее время?",'
                + '"Куда мечтаешь поехать следующим летом?"]}');
            testSupport.reloadOptions();
            reloadAll();
            root.width = data.w;
            root.height = data.h;
            Theme.palette = data.dark ? testSupport.scope.theme.darkPalette
                                      : testSupport.scope.theme.light;
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: "/discover" });
            tryVerify(() => page.status === Loader.Ready, 5000);
            const controller = findChild(page, "discoverController");
            tryVerify(() => controller.view === DiscoverController.Cards, 5000);
            testSupport.serve("POST", "/swipes", 200,
                              '{"matchup":{"id":77},"matched_user":' + person(1, true, true) + '}');
            controller.swipeTop("like");
            // Built when the match comes.
            tryVerify(() => findChild(page, "matchDialog") !== null, 3000);
            const dialog = findChild(page, "matchDialog");
            tryVerify(() => dialog.opened, 3000);
            wait(500);
            const findings = audit(dialog.contentItem.parent, data.tag);
            // From 1000 × 720 up nothing needs scrolling: "Продолжить знакомства" is in sight.
            const last = findChild(dialog.contentItem, "matchContinue");
            const bottom = last.mapToItem(root, 0, last.height).y;
            if (data.h >= 720 && bottom > dialog.y + dialog.height)
                findings.push(data.tag + ": \"Продолжить знакомства\" is below the dialog's edge ("
                              + Math.round(bottom) + " > " + Math.round(dialog.y + dialog.height) + ")");
            dialog.close();
            tryVerify(() => !dialog.visible, 3000);
            tryVerify(() => !controller.busy, 3000);
            testSupport.serveOptions(true);
            testSupport.reloadOptions();
            verify(findings.length === 0, "\n" + findings.join("\n"));
        }

        // A toast sits above the controls it could cover: the tab bar, a sheet's buttons.
        function test_toast_data() {
            return [{ tag: "@shell", path: "@shell" }, { tag: "/matches", path: "/matches" },
                    { tag: "/chat/7", path: "/chat/7" }, { tag: "/profile", path: "/profile" },
                    { tag: "filters sheet", path: "/discover", sheet: "filtersSheet" },
                    { tag: "interests sheet", path: "/profile", sheet: "interestsSheet" }];
        }
        function test_toast(data) {
            serveFull();
            reloadAll();
            root.width = 800;
            root.height = 600;
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: data.path });
            tryVerify(() => page.status === Loader.Ready, 5000);
            wait(400);
            let audited = page;
            if (data.sheet) {
                const sheet = modal(page, data.sheet);
                verify(sheet, data.sheet);
                sheet.ask();
                tryVerify(() => sheet.opened, 3000);
                audited = sheet.contentItem.parent;
            }
            Toasts.show("Не удалось сохранить изменения. Проверьте подключение к сети", true);
            const bar = findChild(toastHost, "toastBar");
            verify(bar, "the toast's bar");
            tryVerify(() => bar.visible && bar.opacity > 0.9, 3000);
            const findings = audit(audited, data.tag, bar.contentItem.parent)
                .filter(f => f.indexOf("toast over") >= 0);
            if (data.sheet)
                modal(page, data.sheet).close();
            verify(findings.length === 0, "\n" + findings.join("\n"));
        }

        // The scrim behind a sheet darkens what it covers, in both variants.
        function test_scrim_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }];
        }
        function test_scrim(data) {
            Theme.palette = data.dark ? testSupport.scope.theme.darkPalette
                                      : testSupport.scope.theme.light;
            const sheet = createTemporaryObject(sheetComponent, root);
            wait(100);
            const before = grabImage(root).pixel(4, 4);
            sheet.ask();
            tryVerify(() => sheet.opened, 3000);
            wait(300);
            const after = grabImage(root).pixel(4, 4);
            const light = c => 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
            verify(light(after) < light(before),
                   "the scrim lightens " + before + " to " + after);
        }
        Component {
            id: sheetComponent
            ModalSheet {
                contentItem: Item { implicitHeight: 200 }
            }
        }
    }
}
