import QtQuick
import QtTest
import Velmora
import Velmora.Widgets

// The settings and the blocked list as a user meets them, over a fake service: the switches
// saved and shown once confirmed, the theme, the account dialogs (their checks, the service's
// refusals, busy and done), signing out, deleting the account, and unblocking people.
Item {
    id: root
    width: 1000
    height: 800

    Component {
        id: routePage
        RoutePage { anchors.fill: parent }
    }
    SignalSpy {
        id: toasts
        target: Toasts
        signalName: "requested"
    }

    TestCase {
        id: test
        name: "AccountScreens"
        when: windowShown

        property var screen: null

        // The signed-in user as the service sends it, with `profile` members added.
        function user(profile, email) {
            return '{"id":100,"name":"Я","email":"' + (email || "me@velmora.local")
                + '","profile":{"gender":"female","birthdate":"2000-01-01","seeking":"male",'
                + '"relationship_goal":"dating","is_onboarded":true'
                + (profile ? "," + profile : "") + '}}';
        }
        function me(profile, email) {
            return '{"data":' + user(profile, email) + '}';
        }
        function person(id, name, age, photo) {
            return '{"id":' + id + ',"name":"' + name + '"' + (age ? ',"age":' + age : "")
                + ',"photos":[' + (photo ? '{"id":1,"url":"' + photo + '"}' : "") + ']}';
        }
        function signedIn() {
            const session = testSupport.scope.session;
            if (session.status !== 2) {
                testSupport.serve("GET", "/matchups", 200, '{"data":[]}');
                testSupport.signIn();
                tryCompare(session, "status", 2, 5000);
            }
            // The account as it was signed in: all notices on, shown in the deck.
            testSupport.applyAccount(user());
        }
        function openPage(path) {
            const page = createTemporaryObject(routePage, root,
                                               { scope: testSupport.scope, path: path });
            tryVerify(() => page.status === Loader.Ready, 5000);
            screen = page.item;
            return screen;
        }
        function named(name) {
            return findChild(screen, name);
        }
        function type(text) {
            for (const c of text)
                keyClick(c);
        }

        function initTestCase() {
            signedIn();
        }
        function init() {
            toasts.clear();
        }
        function cleanup() {
            testSupport.scope.theme.selectMode(0);
            signedIn();
        }

        // ---- the switches ----

        // A pull down from the top, in small steps as a hand moves, past the refresh mark.
        function pullDown(view) {
            const x = view.width / 2;
            mousePress(view, x, 40);
            for (let step = 1; step <= 20; ++step)
                mouseMove(view, x, 40 + step * 15, 10);
            mouseRelease(view, x, 40 + 300);
        }

        function test_switchIsSavedAndShownOnceConfirmed_data() {
            return [
                { tag: "hide the profile", row: "hiddenSwitch", key: "is_hidden", was: false },
                { tag: "match letters", row: "notifyMatchesSwitch", key: "notify_matches", was: true },
                { tag: "message letters", row: "notifyMessagesSwitch", key: "notify_messages", was: true },
            ];
        }
        function test_switchIsSavedAndShownOnceConfirmed(data) {
            openPage("/settings");
            const row = named(data.row);
            compare(row.checked, data.was);
            verify(row.enabled);
            testSupport.serveSlow("PATCH", "/profile", 200,
                                  me('"' + data.key + '":' + !data.was), 400);
            mouseClick(row);
            // Still the account's value while the service has not answered.
            compare(row.checked, data.was);
            verify(findChild(row, "rowSpinner").visible);
            tryCompare(row, "checked", !data.was, 5000);
            compare(testSupport.lastBody("PATCH", "/profile"),
                    '{"' + data.key + '":' + !data.was + '}');
            verify(!findChild(row, "rowSpinner").visible);
            compare(toasts.count, 0);
        }

        function test_refusedSwitchKeepsTheValue_data() {
            return [
                { tag: "422", status: 422, body: '{"message":"Не удалось сохранить"}',
                  text: "Не удалось сохранить" },
                { tag: "500", status: 500, body: '{"message":"Сервер недоступен"}',
                  text: "Сервер недоступен" },
            ];
        }
        function test_refusedSwitchKeepsTheValue(data) {
            openPage("/settings");
            const row = named("hiddenSwitch");
            testSupport.serve("PATCH", "/profile", data.status, data.body);
            mouseClick(row);
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], data.text);
            compare(toasts.signalArguments[0][1], true);
            compare(row.checked, false);
            // The switch follows the account again: a later confirmed change shows.
            testSupport.serve("PATCH", "/profile", 200, me('"is_hidden":true'));
            row.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            tryCompare(row, "checked", true, 5000);
        }

        // Notifications on this computer: on by default, changed at once without the service,
        // kept in the secure store, a check box with its state for a screen reader.
        function test_desktopNoticesSwitch() {
            openPage("/settings");
            const news = testSupport.scope.news;
            const row = named("desktopNoticesSwitch");
            verify(news.enabled);
            compare(row.checked, true);
            let told = testSupport.accessibleOf(row);
            compare(told.role, Accessible.CheckBox);
            compare(told.name, "Уведомления на компьютере");
            compare(told.checked, true);
            const saves = testSupport.requestCount("PATCH", "/profile");
            mouseClick(row);
            compare(news.enabled, false);
            compare(row.checked, false);
            compare(testSupport.accessibleOf(row).checked, false);
            tryVerify(() => testSupport.storedValue("velmora_desktop_notices") === "off", 5000);
            // From the keyboard; the switch follows the setting however it changes.
            row.forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Space);
            compare(news.enabled, true);
            tryVerify(() => testSupport.storedValue("velmora_desktop_notices") === "on", 5000);
            news.enabled = false;
            compare(row.checked, false);
            news.enabled = true;
            compare(row.checked, true);
            compare(testSupport.requestCount("PATCH", "/profile"), saves);
            compare(toasts.count, 0);
        }

        // ---- the theme ----

        function test_themeRowsSelectTheMode() {
            openPage("/settings");
            const theme = testSupport.scope.theme;
            const rows = [named("themeSystem"), named("themeLight"), named("themeDark")];
            compare(rows.map(r => r.checked), [true, false, false]);
            mouseClick(rows[2]);
            compare(theme.mode, 2);
            compare(rows.map(r => r.checked), [false, false, true]);
            // From the keyboard: Tab reaches the row, Enter selects.
            rows[1].forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            compare(theme.mode, 1);
            compare(rows.map(r => r.checked), [false, true, false]);
            compare(rows[1].Accessible.name, "Светлая");
        }

        // Tab walks every row, switch and button in reading order, each named for a screen
        // reader; the emblem's row is no stop.
        function test_keyboardReachesEveryRow() {
            openPage("/settings");
            named("themeSystem").forceActiveFocus(Qt.TabFocusReason);
            const stops = [];
            for (let i = 0; i < 18; ++i) {
                const item = root.Window.activeFocusItem;
                stops.push(item.objectName + ":" + item.Accessible.name);
                keyClick(Qt.Key_Tab);
            }
            compare(stops, ["themeSystem:Как в системе", "themeLight:Светлая", "themeDark:Тёмная",
                            "notifyMatchesSwitch:Новые совпадения",
                            "notifyMessagesSwitch:Новые сообщения",
                            "desktopNoticesSwitch:Уведомления на компьютере",
                            "hiddenSwitch:Скрыть анкету",
                            "blocksRow:Заблокированные", "emailRow:Почта", "passwordRow:Пароль",
                            "verificationRow:Верификация", "termsRow:Пользовательское соглашение",
                            "privacyRow:Политика конфиденциальности", "rulesRow:Правила сервиса",
                            "supportRow:Поддержка", "siteRow:Сайт", "logoutButton:Выйти",
                            "deleteAccountButton:Удалить аккаунт"]);
            // The last stop was scrolled into view.
            const scroller = named("settingsScroller");
            const last = named("deleteAccountButton");
            verify(last.mapToItem(scroller, 0, 0).y + last.height <= scroller.height);
        }

        function test_rowsShowTheAccount() {
            openPage("/settings");
            const verification = findChild(named("verificationRow"), "rowSubtitle");
            compare(verification.text, "Подтвердите анкету селфи");
            testSupport.applyAccount(user('"is_verified":true'));
            compare(verification.text, "Анкета подтверждена");
            compare(findChild(named("emailRow"), "rowSubtitle").text, "me@velmora.local");
            mouseClick(named("blocksRow"));
            tryCompare(testSupport.scope.router, "location", "/blocks", 5000);
            // Reached from the keyboard, the row is scrolled into view; Enter opens it.
            const row = named("verificationRow");
            const scroller = named("settingsScroller");
            row.forceActiveFocus(Qt.TabFocusReason);
            verify(row.mapToItem(scroller, 0, 0).y + row.height <= scroller.height);
            keyClick(Qt.Key_Return);
            tryCompare(testSupport.scope.router, "location", "/verification", 5000);
            testSupport.go("/discover");
        }

        // ---- the e-mail dialog ----

        // Clicks a row or button of the settings, scrolled into view first.
        function press(name) {
            const item = named(name);
            item.forceActiveFocus(Qt.TabFocusReason);
            mouseClick(item);
        }
        function openDialog(button, dialogName) {
            openPage("/settings");
            const dialog = named(dialogName);
            press(button);
            tryCompare(dialog, "opened", true, 5000);
            return dialog;
        }
        function field(dialog, name) {
            return findChild(dialog.contentItem, name);
        }
        function confirmOf(dialog) {
            return findChild(dialog.footer, "dialogConfirm");
        }

        function test_emailDialogChecksBeforeSending_data() {
            return [
                { tag: "both empty", email: "", password: "", emailError: "Введите email",
                  passwordError: "Введите пароль" },
                { tag: "no @", email: "anna.example.ru", password: "secret",
                  emailError: "Введите email", passwordError: "" },
                { tag: "spaces only", email: "   ", password: "secret",
                  emailError: "Введите email", passwordError: "" },
                { tag: "no password", email: "a@b.c", password: "", emailError: "",
                  passwordError: "Введите пароль" },
            ];
        }
        function test_emailDialogChecksBeforeSending(data) {
            const sent = testSupport.requestCount("PUT", "/settings/email");
            const dialog = openDialog("emailRow", "emailDialog");
            field(dialog, "newEmailField").text = data.email;
            field(dialog, "currentPasswordField").text = data.password;
            mouseClick(confirmOf(dialog));
            compare(field(dialog, "newEmailField").errorText, data.emailError);
            compare(field(dialog, "currentPasswordField").errorText, data.passwordError);
            wait(50);
            compare(testSupport.requestCount("PUT", "/settings/email"), sent);
            verify(dialog.opened);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
        }

        function test_emailRefusedThenChanged() {
            const dialog = openDialog("emailRow", "emailDialog");
            tryVerify(() => field(dialog, "newEmailField").input.activeFocus);
            testSupport.serve("PUT", "/settings/email", 422,
                              '{"message":"Этот email уже занят","errors":{"email":["Этот email уже занят"]}}');
            type("  new@velmora.local  ");
            keyClick(Qt.Key_Tab);
            type(" pass word ");
            keyClick(Qt.Key_Return);
            tryCompare(field(dialog, "dialogError"), "visible", true, 5000);
            compare(field(dialog, "dialogError").text, "Этот email уже занят");
            // The error takes the focus, so a screen reader reads it; Shift+Tab leads back.
            tryVerify(() => field(dialog, "dialogError").activeFocus);
            keyClick(Qt.Key_Tab, Qt.ShiftModifier);
            verify(field(dialog, "currentPasswordField").input.activeFocus);
            compare(testSupport.lastBody("PUT", "/settings/email"),
                    '{"email":"new@velmora.local","password":" pass word "}');
            verify(dialog.opened);
            compare(field(dialog, "newEmailField").text, "  new@velmora.local  ");
            compare(field(dialog, "currentPasswordField").text, " pass word ");

            // Accepted this time, slowly: busy first, then closed, the account read again.
            testSupport.serveSlow("PUT", "/settings/email", 200, "{}", 400);
            testSupport.serve("GET", "/auth/me", 200, me("", "new@velmora.local"));
            mouseClick(confirmOf(dialog));
            tryVerify(() => findChild(dialog.footer, "dialogSpinner").visible);
            verify(!confirmOf(dialog).enabled);
            verify(!findChild(dialog.footer, "dialogCancel").enabled);
            verify(!field(dialog, "dialogError").visible);
            tryCompare(dialog, "visible", false, 5000);
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Почта обновлена");
            compare(toasts.signalArguments[0][1], false);
            compare(findChild(named("emailRow"), "rowSubtitle").text, "new@velmora.local");
        }

        function test_closedWhileBusyDropsTheAnswer() {
            const dialog = openDialog("emailRow", "emailDialog");
            field(dialog, "newEmailField").text = "late@velmora.local";
            field(dialog, "currentPasswordField").text = "secret";
            testSupport.serveSlow("PUT", "/settings/email", 422, '{"message":"Поздно"}', 300);
            const sent = testSupport.requestCount("PUT", "/settings/email");
            mouseClick(confirmOf(dialog));
            tryVerify(() => findChild(dialog.footer, "dialogSpinner").visible);
            mouseClick(root, 3, 3); // outside
            tryCompare(dialog, "visible", false);
            tryVerify(() => testSupport.requestCount("PUT", "/settings/email") > sent, 5000);
            wait(500);
            compare(toasts.count, 0);
            // Opened again, it starts blank and idle.
            mouseClick(named("emailRow"));
            tryCompare(dialog, "opened", true, 5000);
            compare(field(dialog, "newEmailField").text, "");
            compare(field(dialog, "currentPasswordField").text, "");
            verify(!field(dialog, "dialogError").visible);
            verify(confirmOf(dialog).enabled);
            mouseClick(findChild(dialog.footer, "dialogCancel"));
            tryCompare(dialog, "visible", false);
        }

        // ---- the password dialog ----

        function test_passwordDialog_data() {
            return [
                { tag: "empty current, 7 new", current: "", next: "1234567",
                  currentError: "Введите пароль", nextError: "Минимум 8 символов", sent: "" },
                { tag: "7 new", current: "old", next: "abcdefg", currentError: "",
                  nextError: "Минимум 8 символов", sent: "" },
                { tag: "8 new, as typed", current: " old ", next: "abcdefg ", currentError: "",
                  nextError: "",
                  sent: '{"current_password":" old ","password":"abcdefg ","password_confirmation":"abcdefg "}' },
            ];
        }
        function test_passwordDialog(data) {
            const sent = testSupport.requestCount("PUT", "/settings/password");
            testSupport.serve("PUT", "/settings/password", 200, "{}");
            const dialog = openDialog("passwordRow", "passwordDialog");
            field(dialog, "currentPasswordField").text = data.current;
            field(dialog, "newPasswordField").text = data.next;
            field(dialog, "newPasswordField").input.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(field(dialog, "currentPasswordField").errorText, data.currentError);
            compare(field(dialog, "newPasswordField").errorText, data.nextError);
            if (data.sent.length === 0) {
                wait(50);
                compare(testSupport.requestCount("PUT", "/settings/password"), sent);
                keyClick(Qt.Key_Escape);
                tryCompare(dialog, "visible", false);
                compare(toasts.count, 0);
                return;
            }
            tryCompare(dialog, "visible", false, 5000);
            compare(testSupport.lastBody("PUT", "/settings/password"), data.sent);
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Пароль обновлён");
        }

        function test_passwordRefusedStaysInTheDialog() {
            testSupport.serve("PUT", "/settings/password", 422,
                              '{"message":"Неверный текущий пароль"}');
            const dialog = openDialog("passwordRow", "passwordDialog");
            field(dialog, "currentPasswordField").text = "wrong";
            field(dialog, "newPasswordField").text = "newpassword";
            mouseClick(confirmOf(dialog));
            tryCompare(field(dialog, "dialogError"), "text", "Неверный текущий пароль", 5000);
            verify(dialog.opened);
            compare(field(dialog, "newPasswordField").text, "newpassword");
            // "Отмена" closes without a toast; nothing of the passwords stays.
            mouseClick(findChild(dialog.footer, "dialogCancel"));
            tryCompare(dialog, "visible", false);
            compare(field(dialog, "currentPasswordField").text, "");
            compare(field(dialog, "newPasswordField").text, "");
            wait(50);
            compare(toasts.count, 0);
        }

        // ---- signing out and deleting the account ----

        function test_logoutAsksFirst() {
            openPage("/settings");
            const confirm = named("logoutConfirm");
            const sent = testSupport.requestCount("POST", "/auth/logout");
            press("logoutButton");
            tryCompare(confirm, "opened", true, 5000);
            compare(confirm.title, "Выйти из аккаунта?");
            compare(confirm.message, "Придётся войти заново.");
            compare(findChild(confirm.footer, "confirmAccept").text, "Выйти");
            mouseClick(findChild(confirm.footer, "confirmCancel"));
            tryCompare(confirm, "visible", false);
            wait(50);
            compare(testSupport.requestCount("POST", "/auth/logout"), sent);
            compare(testSupport.scope.session.status, 2);

            testSupport.serve("POST", "/auth/logout", 200, "{}");
            press("logoutButton");
            tryCompare(confirm, "opened", true, 5000);
            mouseClick(findChild(confirm.footer, "confirmAccept"));
            tryCompare(testSupport.scope.session, "status", 1, 5000); // guest
            compare(testSupport.requestCount("POST", "/auth/logout"), sent + 1);
            verify(!testSupport.hasStoredToken());
            compare(testSupport.scope.router.location, "/login");
        }

        function test_deleteRefusedThenDone() {
            const dialog = openDialog("deleteAccountButton", "deleteDialog");
            compare(dialog.title, "Удалить аккаунт?");
            compare(confirmOf(dialog).text, "Удалить");
            testSupport.serve("DELETE", "/profile", 422, '{"message":"Неверный пароль"}');
            // No check: an empty password goes too.
            mouseClick(confirmOf(dialog));
            tryCompare(field(dialog, "dialogError"), "text", "Неверный пароль", 5000);
            compare(testSupport.lastBody("DELETE", "/profile"), '{"password":""}');
            verify(dialog.opened);
            compare(testSupport.scope.session.status, 2);
            verify(testSupport.hasStoredToken());

            testSupport.serveSlow("DELETE", "/profile", 200, "{}", 300);
            field(dialog, "deletePasswordField").text = "secret";
            mouseClick(confirmOf(dialog));
            tryVerify(() => findChild(dialog.footer, "dialogSpinner").visible);
            tryCompare(testSupport.scope.session, "status", 1, 5000); // guest
            compare(testSupport.lastBody("DELETE", "/profile"), '{"password":"secret"}');
            verify(!testSupport.hasStoredToken());
            compare(testSupport.scope.router.location, "/login");
            // With no account the screen still reads sensibly.
            tryCompare(dialog, "visible", false, 5000);
            compare(field(dialog, "deletePasswordField").text, "");
            verify(!named("hiddenSwitch").enabled);
            compare(named("notifyMatchesSwitch").checked, true);
            compare(named("hiddenSwitch").checked, false);
            compare(findChild(named("emailRow"), "rowSubtitle").text, "—");
        }

        // ---- the blocked list ----

        function openBlocks(list) {
            testSupport.serve("GET", "/blocks", 200, '{"data":[' + list.join(",") + ']}');
            testSupport.scope.account.blocks.reload();
            openPage("/blocks");
            tryVerify(() => !testSupport.scope.account.blocks.loading, 5000);
        }
        function rowTexts(list) {
            const texts = [];
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i);
                texts.push(findChild(item, "blockedName").text + " · "
                           + findChild(item, "blockedSubtitle").text);
            }
            return texts;
        }

        function test_blockedRows() {
            openBlocks([person(1, "Анна", 21, testSupport.servePhoto("/p/1.png", true)),
                        person(2, "Вера", 0)]);
            const list = named("blockedList");
            tryVerify(() => list.visible && list.count === 2, 5000);
            tryVerify(() => list.itemAtIndex(1) !== null);
            compare(rowTexts(list), ["Анна · 21 лет", "Вера · Скрыт от вас"]);
            verify(!named("blocksEmpty").visible);
            compare(findChild(list.itemAtIndex(0), "unblockButton").Accessible.name,
                    "Вернуть: Анна");
        }

        function test_unblockCancelledSendsNothing() {
            openBlocks([person(1, "Анна", 21)]);
            const list = named("blockedList");
            tryVerify(() => list.visible && list.itemAtIndex(0) !== null, 5000);
            const confirm = named("unblockConfirm");
            mouseClick(findChild(list.itemAtIndex(0), "unblockButton"));
            tryCompare(confirm, "opened", true, 5000);
            compare(confirm.title, "Разблокировать Анна?");
            keyClick(Qt.Key_Escape);
            tryCompare(confirm, "visible", false);
            wait(50);
            compare(testSupport.requestCount("DELETE", "/blocks/1"), 0);
            compare(toasts.count, 0);
        }

        function test_unblockedPersonLeaves() {
            openBlocks([person(3, "Дина", 30)]);
            const list = named("blockedList");
            tryVerify(() => list.visible && list.itemAtIndex(0) !== null, 5000);
            // The deck as the discover tab would hold it.
            testSupport.serve("GET", "/discover", 200, '{"data":[]}');
            const deck = testSupport.scope.deck.state;
            tryVerify(() => !deck.loading && !deck.refreshing, 5000);
            const fetched = testSupport.requestCount("GET", "/blocks");
            const decks = testSupport.requestCount("GET", "/discover");
            testSupport.serve("DELETE", "/blocks/3", 200, "{}");
            testSupport.serve("GET", "/blocks", 200, '{"data":[]}');
            mouseClick(findChild(list.itemAtIndex(0), "unblockButton"));
            const confirm = named("unblockConfirm");
            tryCompare(confirm, "opened", true, 5000);
            compare(findChild(confirm.footer, "confirmAccept").text, "Разблокировать");
            mouseClick(findChild(confirm.footer, "confirmAccept"));
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Пользователь разблокирован");
            compare(toasts.signalArguments[0][1], false);
            compare(testSupport.requestCount("DELETE", "/blocks/3"), 1);
            // Both lists are fetched anew: the blocked one comes back empty.
            tryVerify(() => testSupport.requestCount("GET", "/blocks") > fetched, 5000);
            tryVerify(() => testSupport.requestCount("GET", "/discover") > decks, 5000);
            const empty = named("blocksEmpty");
            tryVerify(() => empty.visible, 5000);
            compare(list.count, 0);
            compare(empty.title, "Список пуст");
            compare(empty.message, "Вы никого не блокировали.");
        }

        // Someone blocked elsewhere while the empty list was open shows once the list is seen
        // again; an empty list can be pulled as well.
        function test_emptyListIsKeptCurrent() {
            openBlocks([]);
            const empty = named("blocksEmpty");
            tryVerify(() => empty.visible, 5000);
            const fetched = testSupport.requestCount("GET", "/blocks");
            testSupport.serve("GET", "/blocks", 200, '{"data":[' + person(7, "Жанна", 28) + ']}');
            testSupport.scope.account.blocks.markStale();
            screen.visible = false;
            screen.visible = true;
            const list = named("blockedList");
            tryVerify(() => list.count === 1, 5000);
            verify(!empty.visible);
            compare(testSupport.requestCount("GET", "/blocks"), fetched + 1);
            // Seen again at once: nothing is due, nothing is fetched.
            screen.visible = false;
            screen.visible = true;
            compare(testSupport.requestCount("GET", "/blocks"), fetched + 1);

            testSupport.serve("GET", "/blocks", 200, '{"data":[]}');
            testSupport.scope.account.blocks.reload();
            tryVerify(() => empty.visible, 5000);
            testSupport.serve("GET", "/blocks", 200, '{"data":[' + person(8, "Зоя", 22) + ']}');
            pullDown(list);
            tryVerify(() => list.count === 1, 10000);
        }

        function test_refusedUnblockKeepsTheList() {
            openBlocks([person(4, "Ева", 25)]);
            const list = named("blockedList");
            tryVerify(() => list.visible && list.itemAtIndex(0) !== null, 5000);
            const fetched = testSupport.requestCount("GET", "/blocks");
            testSupport.serve("DELETE", "/blocks/4", 500, '{"message":"Сервер недоступен"}');
            mouseClick(findChild(list.itemAtIndex(0), "unblockButton"));
            const confirm = named("unblockConfirm");
            tryCompare(confirm, "opened", true, 5000);
            mouseClick(findChild(confirm.footer, "confirmAccept"));
            tryCompare(toasts, "count", 1, 5000);
            compare(toasts.signalArguments[0][0], "Сервер недоступен");
            compare(toasts.signalArguments[0][1], true);
            wait(100);
            compare(testSupport.requestCount("GET", "/blocks"), fetched);
            compare(list.count, 1);
        }

        function test_failedListRetries() {
            testSupport.serve("GET", "/blocks", 500, '{"message":"Сервер недоступен"}');
            testSupport.scope.account.blocks.reload();
            openPage("/blocks");
            const error = named("blocksError");
            tryVerify(() => error.visible, 5000);
            compare(error.message, "Сервер недоступен");
            testSupport.serve("GET", "/blocks", 200, '{"data":[' + person(5, "Жанна", 28) + ']}');
            mouseClick(findChild(error, "retryButton"));
            tryVerify(() => named("blockedList").visible && named("blockedList").count === 1, 5000);
            verify(!error.visible);
        }

        function test_refreshKeepsTheRowsMeanwhile() {
            openBlocks([person(6, "Зоя", 22)]);
            const list = named("blockedList");
            tryVerify(() => list.visible && list.count === 1, 5000);
            const fetched = testSupport.requestCount("GET", "/blocks");
            testSupport.serveSlow("GET", "/blocks", 200,
                                  '{"data":[' + person(6, "Зоя", 22) + "," + person(7, "Ия", 0) + ']}', 400);
            keyClick(Qt.Key_F5);
            tryVerify(() => testSupport.scope.account.blocks.refreshing);
            verify(list.visible);
            compare(list.count, 1);
            tryCompare(list, "count", 2, 5000);
            compare(testSupport.requestCount("GET", "/blocks"), fetched + 1);
        }
    }
}
