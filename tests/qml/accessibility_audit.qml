import QtQuick
import QtQuick.Controls.Material
import QtTest
import Velmora
import Velmora.Core
import Velmora.Widgets

// Every screen, sheet and dialog as a screen reader and the keyboard get them, over the same
// data as the layout audit: each control has a name, the role the QML asked for, its checked
// state told; every open popup has a name; Tab reaches every control and stops in none. Run on
// its own (`tst_qml -input accessibility_audit.qml`): it tells the process a screen reader runs.
Item {
    id: root
    width: 800
    height: 600

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.palette.primary
    Material.primary: Theme.palette.primary
    Material.background: Theme.palette.background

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
        name: "AccessibilityAudit"
        when: windowShown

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

        function open(path: string): var {
            serveFull();
            testSupport.scope.deck.reload();
            testSupport.scope.matchups.startReload();
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: path });
            tryVerify(() => page.status === Loader.Ready, 5000);
            // Let the answers arrive and the lists fill.
            wait(400);
            return page;
        }

        function report(tag: string, audit: var, tabs: var): void {
            // The figures of each screen, for the record of what a screen reader can name.
            console.log("a11y " + tag + ": " + audit.named + " named, " + audit.unnamed + " unnamed");
            const findings = audit.findings.concat(tabs).map(f => tag + ": " + f);
            verify(findings.length === 0, "\n" + findings.join("\n"));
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
            return ["@shell", "/login", "/register", "/discover", "/likes", "/matches", "/profile",
                    "/chat/7", "/settings", "/blocks", "/verification"].map(p => ({ tag: p, path: p }));
        }
        function test_screen(data) {
            const page = open(data.path);
            const audit = testSupport.auditAccessibility(page);
            report(data.tag, audit, testSupport.auditTabCycle(page, false));
        }

        // Interest chips, goals and reactions to choose from.
        function serveChoices() {
            const interests = [];
            for (let i = 1; i <= 6; ++i)
                interests.push('{"id":' + i + ',"name":"Интерес ' + i + '"}');
            testSupport.serve("GET", "/interests", 200, '{"data":[' + interests.join(",") + ']}');
            testSupport.scope.interests.reload();
            testSupport.serve("GET", "/options", 200, '{"relationship_goals":[{"value":"serious",'
                              + '"label":"Серьёзные отношения","emoji":"💍"},{"value":"chat","label":"Общение"}],'
                              + '"reactions":["❤️","😂","🔥","👍"]}');
            testSupport.reloadOptions();
        }

        // The newcomer's page: as it opens, with photos added, and with each of its lists open.
        function test_onboarding() {
            testSupport.serve("GET", "/cities", 200, '{"data":[{"name":"Москва"},{"name":"Казань"}]}');
            testSupport.scope.cities.reload();
            serveChoices();
            testSupport.signInAs('{"id":101,"name":"Ира","email":"new@velmora.local",'
                + '"is_verified":false,"photos":[],"profile":{"gender":"female",'
                + '"birthdate":"2001-03-04","seeking":"male","relationship_goal":"undecided",'
                + '"is_onboarded":false}}');
            tryVerify(() => !testSupport.scope.session.onboarded, 5000);
            try {
                const page = open("/onboarding");
                report("/onboarding", testSupport.auditAccessibility(page),
                       testSupport.auditTabCycle(page, false));
                testSupport.choosePhotos([testSupport.writePicture("a11y0.jpg", 400, 500),
                                          testSupport.writePicture("a11y1.jpg", 400, 500)]);
                mouseClick(findChild(page, "addPhoto"));
                tryVerify(() => findChild(page, "removePhoto1") !== null, 5000);
                report("/onboarding with photos", testSupport.auditAccessibility(page),
                       testSupport.auditTabCycle(page, false));
                for (const name of ["cityField", "goalField"]) {
                    const field = findChild(page, name);
                    tryVerify(() => field.visible, 5000);
                    field.forceActiveFocus(Qt.TabFocusReason);
                    keyClick(Qt.Key_Return);
                    const popup = findChild(page, name + "Popup");
                    tryVerify(() => popup.opened, 3000);
                    wait(200);
                    const item = popup.contentItem.parent;
                    const audit = testSupport.auditAccessibility(item);
                    const tabs = testSupport.auditTabCycle(item, true);
                    popup.close();
                    tryVerify(() => !popup.visible, 3000);
                    report("/onboarding " + name, audit, tabs);
                }
            } finally {
                // The other screens are a member's.
                testSupport.choosePhotos([]);
                testSupport.serveOptions(true);
                testSupport.reloadOptions();
                initTestCase();
                tryVerify(() => testSupport.scope.session.onboarded, 5000);
            }
        }

        function test_sheet_data() {
            const sheets = [
                ["/register", ["birthdatePicker"]],
                ["/discover", ["detailsSheet", "filtersSheet", "preferencesSheet", "hintSheet",
                               "reportSheet", "resetConfirm", "blockConfirm", "matchDialog"]],
                ["/chat/7", ["giftSheet", "sourceSheet", "deleteConfirm", "unmatchConfirm",
                             "blockConfirm", "reportSheet", "actionsSheet", "reactionSheet",
                             "photoViewer"]],
                ["/profile", ["interestsSheet", "citySheet", "goalSheet", "heightSheet",
                              "searchSheet", "bioDialog", "photoDeleteConfirm"]],
                ["/settings", ["logoutConfirm", "emailDialog", "passwordDialog", "deleteDialog"]],
                ["/blocks", ["unblockConfirm"]],
            ];
            const out = [];
            for (const [path, names] of sheets)
                for (const name of names)
                    out.push({ tag: path + " " + name, path: path, sheet: name });
            return out;
        }
        function test_sheet(data) {
            serveChoices();
            const page = open(data.path);
            const sheet = modal(page, data.sheet);
            verify(sheet, data.sheet);
            // A sheet whose content its screen loads first opens the way a user opens it.
            if (data.sheet === "giftSheet")
                mouseClick(findChild(page, "giftButton"));
            else if (data.sheet === "unblockConfirm")
                mouseClick(findChild(page, "unblockButton"));
            else if (data.sheet === "detailsSheet")
                findChild(page, "cardStack").detailsRequested();
            else if (data.sheet === "interestsSheet")
                sheet.edit([3, 1]); // chips, two of them chosen
            else if (data.sheet === "goalSheet")
                sheet.edit("chat"); // one goal of two chosen
            else if (data.sheet === "matchDialog")
                sheet.show(findChild(page, "discoverController").topCard, 7);
            else if (data.sheet === "photoViewer")
                sheet.show("http://127.0.0.1:1/none.jpg");
            else if (data.sheet === "actionsSheet") {
                // The menu key on the newest message, as a keyboard user opens it.
                findChild(page, "messageList").forceActiveFocus(Qt.TabFocusReason);
                keyClick(Qt.Key_Menu);
            } else if (data.sheet === "reactionSheet") {
                sheet.current = "😂";
                sheet.ask();
            }
            else
                sheet.ask();
            tryVerify(() => sheet.opened, 3000);
            wait(300);
            const item = sheet.contentItem.parent;
            // The keyboard is on a control of the sheet once it is open (not merely on the sheet).
            const within = () => {
                const control = root.Window.window.activeFocusItem;
                let focused = control;
                while (focused && focused !== item)
                    focused = focused.parent;
                return focused === item && control !== item && control !== sheet.contentItem;
            };
            tryVerify(within, 2000, data.tag + ": no control of the sheet has the keyboard");
            const audit = testSupport.auditAccessibility(item);
            const tabs = testSupport.auditTabCycle(item, true);
            sheet.close();
            tryVerify(() => !sheet.visible, 3000);
            testSupport.serveOptions(true);
            testSupport.reloadOptions();
            report(data.tag, audit, tabs);
        }
    }
}
