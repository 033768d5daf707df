import QtQuick
import QtQuick.Controls
import QtTest
import Velmora
import Velmora.Widgets
import Velmora.features.chats
import Velmora.features.editors

// Markup in what the service sends is shown as the characters it is made of: it loads no
// image, crashes nothing and changes no look. Every list and sheet fed from /options, /cities,
// /interests and /gifts gets the same hostile texts.
Item {
    id: root
    width: 800
    height: 800

    readonly property var hostile: [
        '<img src="http://127.0.0.1:1/x.png">Фейк',
        '<b>Жирный</b>',
        '<a href="https://example.com">Ссылка</a>',
        'Меньше &lt; больше',
    ]

    ReportSheet { id: reportSheet; options: testSupport.scope.options }
    ReactionSheet { id: reactionSheet; options: testSupport.scope.options }
    GiftSheet { id: giftSheet }
    EditGoalSheet { id: goalSheet; options: testSupport.scope.options }
    EditCitySheet { id: citySheet; cities: testSupport.scope.cities }
    EditInterestsSheet { id: interestsSheet; interests: testSupport.scope.interests }
    ChoiceField {
        id: choice
        width: 400
        label: "Город"
        searchable: true
    }

    TestCase {
        name: "HostileText"
        when: windowShown

        function quoted(text) {
            return JSON.stringify(text);
        }
        function serveHostileOptions() {
            const options = root.hostile.map((label, i) => '{"value":"v' + i + '","label":' + quoted(label) + '}');
            testSupport.serve("GET", "/options", 200, '{"genders":[],"seeking":[],'
                              + '"relationship_goals":[' + options.join(",") + '],'
                              + '"report_reasons":[' + options.join(",") + '],'
                              + '"reactions":[' + root.hostile.map(quoted).join(",") + '],'
                              + '"icebreakers":[' + root.hostile.map(quoted).join(",") + ']}');
            testSupport.reloadOptions();
            tryVerify(() => testSupport.scope.options.hasValue && !testSupport.scope.options.loading, 5000);
        }

        // Every item under `item` that shows one of the hostile texts shows it as plain text.
        // Qt Quick Controls' own labels (IconLabel) guess the format, so none of them may
        // carry one.
        function plainShown(item) {
            let shown = 0;
            const visit = (node) => {
                if (!node)
                    return;
                const text = node.text;
                if (typeof text === "string" && root.hostile.indexOf(text) >= 0) {
                    const kind = String(node);
                    verify(!kind.startsWith("QQuickIconLabel"),
                           kind + " draws " + text + " with a label that guesses the format");
                    if (node.textFormat !== undefined && node.hasOwnProperty("lineCount")) {
                        compare(node.textFormat, Text.PlainText, kind + " shows " + text);
                        ++shown;
                    }
                }
                for (let i = 0; i < node.children.length; ++i)
                    visit(node.children[i]);
            };
            visit(item);
            return shown;
        }
        function check(sheet, open, expected) {
            open();
            tryCompare(sheet, "opened", true, 3000);
            tryVerify(() => plainShown(sheet.contentItem) >= expected, 5000,
                      "each hostile text shown once as plain text");
            sheet.close();
            tryCompare(sheet, "visible", false);
        }

        function test_options() {
            serveHostileOptions();
            check(reportSheet, () => reportSheet.ask(), 4);
            check(reactionSheet, () => reactionSheet.ask(), 4);
            check(goalSheet, () => goalSheet.edit(""), 4);
        }

        function test_cities() {
            testSupport.serve("GET", "/cities", 200, '{"data":['
                              + root.hostile.map((n) => '{"name":' + quoted(n) + '}').join(",") + ']}');
            testSupport.scope.cities.reload();
            check(citySheet, () => citySheet.edit(""), 4);
        }

        function test_interests() {
            testSupport.serve("GET", "/interests", 200, '{"data":['
                              + root.hostile.map((n, i) => '{"id":' + (i + 1) + ',"name":' + quoted(n) + '}').join(",") + ']}');
            testSupport.scope.interests.reload();
            check(interestsSheet, () => interestsSheet.edit([]), 4);
        }

        function test_gifts() {
            giftSheet.gifts = root.hostile.map((n, i) => ({ key: "g" + i, emoji: n, name: n }));
            giftSheet.ask();
            tryCompare(giftSheet, "opened", true, 3000);
            // Long names and text in place of an emoji keep to their cells.
            for (let i = 0; i < root.hostile.length; ++i) {
                const cell = findChild(giftSheet.contentItem, "gift_g" + i);
                for (const name of ["giftEmoji", "giftName"]) {
                    const label = findChild(cell, name);
                    const left = label.mapToItem(cell, 0, 0).x;
                    verify(left >= 0 && left + label.width <= cell.width + 0.5,
                           name + " of gift " + i + " leaves its cell");
                    verify(label.implicitWidth <= label.width || label.truncated, name + " " + i);
                }
            }
            giftSheet.close();
            tryCompare(giftSheet, "visible", false);
            check(giftSheet, () => giftSheet.ask(), 8);
        }

        function test_dropDown() {
            choice.entries = root.hostile.map((n) => ({ value: n, text: n }));
            choice.currentValue = root.hostile[1];
            mouseClick(choice);
            // The list opens in the window's overlay.
            tryVerify(() => plainShown(Overlay.overlay) >= 4, 5000);
            keyClick(Qt.Key_Escape);
        }
    }
}
