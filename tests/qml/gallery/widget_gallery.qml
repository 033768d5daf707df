// Not a test: renders the shared controls in light and dark to PNG files for a look by eye.
//   QT_QPA_PLATFORM=offscreen tst_qml -input tests/qml/gallery/widget_gallery.qml
// writes widget_gallery_light.png and widget_gallery_dark.png into the current folder.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Velmora
import Velmora.Widgets
import Velmora.Core

Rectangle {
    id: root
    width: 900
    height: 860
    color: Theme.palette.background

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        ColumnLayout {
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignTop
            spacing: 16

            RowLayout {
                spacing: 16
                VelmoraLogo { size: 88 }
                VelmoraLogo { size: 28 }
                EmblemItem { width: 60; height: 30 } // non-square box: top-left
            }
            VelmoraWordmark {
                Layout.fillWidth: true
                emblemSize: 76
                subtitle: "Войдите, чтобы продолжить знакомства"
            }
            BrandButton { text: "Войти" }
            BrandButton { text: "Создать аккаунт"; busy: true }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: ["mail", "lock", "visibility", "visibility_off", "person",
                        "person_outline", "cake", "arrow_back", "cloud_off", "broken_image",
                        "style", "favorite", "favorite_border", "chat_bubble",
                        "chat_bubble_outline"]
                    delegate: Icon {
                        required property string modelData
                        name: modelData
                        size: 24
                        color: Theme.palette.onSurface
                    }
                }
            }
            RowLayout {
                spacing: 4
                Label { text: "Я принимаю"; font.pixelSize: 12; color: Theme.palette.onSurfaceVariant }
                LegalLink { text: "условия использования"; path: "/terms" }
            }
            RowLayout {
                spacing: 12
                RemotePhoto { width: 90; height: 120 }
                RemotePhoto { width: 90; height: 120; url: "http://127.0.0.1:1/none.png" }
                Spinner { color: Theme.palette.primary }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 16
            EmptyState {
                Layout.fillWidth: true
                iconName: "favorite_border"
                title: "Пока никого"
                message: "Здесь появятся те, кому вы понравились"
            }
            ErrorState {
                Layout.fillWidth: true
                message: "Нет соединения с сервером"
            }
        }
    }

    ToastHost { id: toasts }
    ConfirmDialog {
        id: dialog
        title: "Удалить аккаунт?"
        message: "Профиль, совпадения и переписки будут удалены без возможности восстановления."
        confirmLabel: "Удалить"
        destructive: true
    }

    ReportSheet { id: sheet; options: testSupport.scope.options }

    TestCase {
        name: "WidgetGallery"
        when: windowShown

        function shoot(mode, name) {
            Theme.palette = mode === 2 ? testSupport.scope.theme.darkPalette : testSupport.scope.theme.light;
            Toasts.show("Не удалось открыть https://velmora.example/terms", mode === 2);
            wait(800);
            grabImage(root).save(name + ".png");
            dialog.ask();
            wait(800);
            grabImage(root).save(name + "_dialog.png");
            dialog.close();
            wait(300);
            sheet.ask();
            wait(1000);
            findChild(sheet.contentItem, "reportDescription").text = "Просит перевести деньги";
            wait(200);
            grabImage(root).save(name + "_report.png");
            sheet.close();
            wait(300);
        }
        function test_gallery() {
            shoot(1, "widget_gallery_light");
            shoot(2, "widget_gallery_dark");
        }
    }
}
