import QtQuick
import QtTest
import Velmora.Widgets

Item {
    id: root
    width: 640
    height: 720

    ReportSheet { id: sheet; options: testSupport.scope.options }
    SignalSpy {
        id: finished
        target: sheet
        signalName: "finished"
    }

    TestCase {
        name: "ReportSheet"
        when: windowShown

        function init() {
            finished.clear();
            testSupport.serveOptions(true);
        }
        function cleanup() {
            if (sheet.visible) {
                sheet.close();
                tryCompare(sheet, "visible", false);
            }
        }

        function openLoaded() {
            sheet.ask();
            tryCompare(sheet, "opened", true);
            tryVerify(() => findChild(sheet.contentItem, "reportReason_spam") !== null, 5000);
            return findChild(sheet.contentItem, "reportDescription");
        }
        function type(text) {
            for (const c of text)
                keyClick(c);
        }

        function test_dismissedAfterTypingGivesNothing() {
            const description = openLoaded();
            description.forceActiveFocus();
            type("hello");
            compare(description.text, "hello");
            keyClick(Qt.Key_Escape);
            tryCompare(finished, "count", 1);
            compare(finished.signalArguments[0][0], null);
            tryCompare(sheet, "visible", false);
            // The typed text is dropped: the next report starts empty.
            compare(openLoaded().text, "");
        }

        function test_clickOutsideGivesNothing() {
            openLoaded();
            mouseClick(root, 5, 5);
            tryCompare(finished, "count", 1);
            compare(finished.signalArguments[0][0], null);
        }

        function test_reason_data() {
            return [
                { tag: "no description", typed: "", reason: "spam", description: undefined },
                { tag: "spaces only", typed: "   ", reason: "fake", description: undefined },
                { tag: "trimmed", typed: "  fake photos \n", reason: "fake",
                  description: "fake photos" },
            ];
        }
        function test_reason(data) {
            const description = openLoaded();
            description.text = data.typed;
            mouseClick(findChild(sheet.contentItem, "reportReason_" + data.reason));
            tryCompare(finished, "count", 1);
            const result = finished.signalArguments[0][0];
            compare(result.reason, data.reason);
            compare(result.description, data.description);
            compare("description" in result, data.description !== undefined);
        }

        function test_reasonByKeyboard() {
            const description = openLoaded();
            description.forceActiveFocus();
            type("spam");
            keyClick(Qt.Key_Tab); // out of the field, round to the first reason
            tryVerify(() => findChild(sheet.contentItem, "reportReason_spam").activeFocus);
            keyClick(Qt.Key_Return);
            tryCompare(finished, "count", 1);
            compare(finished.signalArguments[0][0].reason, "spam");
            compare(finished.signalArguments[0][0].description, "spam");
        }

        function test_descriptionStopsAt500() {
            const description = openLoaded();
            description.text = "a".repeat(600);
            compare(description.length, 500);
            description.forceActiveFocus();
            description.cursorPosition = 500;
            keyClick("b");
            compare(description.length, 500);
            verify(description.text.indexOf("b") < 0);
        }

        function test_failedOptionsShowErrorAndRetry() {
            testSupport.serveOptions(false);
            testSupport.reloadOptions();
            sheet.ask();
            tryCompare(sheet, "opened", true);
            tryVerify(() => sheet.options.hasError, 5000);
            const retry = findChild(sheet.contentItem, "retryButton");
            verify(retry !== null && retry.visible);
            tryVerify(() => findChild(sheet.contentItem, "reportReason_spam") === null);
            compare(sheet.options.errorMessage.length > 0, true);

            testSupport.serveOptions(true);
            mouseClick(retry);
            tryVerify(() => findChild(sheet.contentItem, "reportReason_spam") !== null, 5000);
            verify(!sheet.options.hasError);
        }
    }
}
