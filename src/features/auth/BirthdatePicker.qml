import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// A date picker bounded by `from` and `to`, opening on `initial`. Emits picked(date) on "ОК".
Dialog {
    id: picker

    property date from
    property date to
    property date initial
    property date selected
    readonly property var palette_: Scope.theme.palette
    readonly property var locale_: Qt.locale("ru_RU")

    signal picked(date date)

    title: "Дата рождения"
    modal: true
    anchors.centerIn: Overlay.overlay
    standardButtons: Dialog.Ok | Dialog.Cancel
    width: 400

    function within(d) {
        return d >= new Date(from.getFullYear(), from.getMonth(), from.getDate())
            && d <= new Date(to.getFullYear(), to.getMonth(), to.getDate())
    }

    onAboutToShow: {
        selected = initial
        grid.month = initial.getMonth()
        grid.year = initial.getFullYear()
    }
    onAccepted: picked(selected)

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            text: picker.selected.toLocaleDateString(picker.locale_, "d MMMM yyyy")
            font.pixelSize: 22
            font.bold: true
            color: picker.palette_.onSurface
        }
        RowLayout {
            ToolButton {
                text: "Предыдущий месяц"
                display: AbstractButton.IconOnly
                Accessible.name: text
                enabled: new Date(grid.year, grid.month, 1) > picker.from
                contentItem: Icon { name: "chevron_left"; size: 22; color: picker.palette_.onSurface }
                onClicked: grid.month === 0 ? (grid.month = 11, grid.year -= 1) : grid.month -= 1
            }
            ComboBox {
                id: monthBox
                Layout.preferredWidth: 130
                font.capitalization: Font.Capitalize
                model: 12
                currentIndex: grid.month
                displayText: picker.locale_.standaloneMonthName(grid.month, Locale.LongFormat)
                delegate: ItemDelegate {
                    required property int index
                    width: monthBox.width
                    text: picker.locale_.standaloneMonthName(index, Locale.LongFormat)
                }
                Accessible.name: "Месяц"
                onActivated: (index) => grid.month = index
            }
            ComboBox {
                id: yearBox
                readonly property int last: picker.to.getFullYear()
                Layout.preferredWidth: 110
                // Newest first: the years a birth date can fall in.
                model: picker.to.getFullYear() - picker.from.getFullYear() + 1
                currentIndex: last - grid.year
                displayText: String(grid.year)
                delegate: ItemDelegate {
                    required property int index
                    width: yearBox.width
                    text: String(yearBox.last - index)
                }
                Accessible.name: "Год"
                onActivated: (index) => grid.year = last - index
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                text: "Следующий месяц"
                display: AbstractButton.IconOnly
                Accessible.name: text
                enabled: new Date(grid.year, grid.month + 1, 1) <= picker.to
                contentItem: Icon { name: "chevron_right"; size: 22; color: picker.palette_.onSurface }
                onClicked: grid.month === 11 ? (grid.month = 0, grid.year += 1) : grid.month += 1
            }
        }
        DayOfWeekRow {
            locale: picker.locale_
            Layout.fillWidth: true
        }
        MonthGrid {
            id: grid
            locale: picker.locale_
            Layout.fillWidth: true
            delegate: Label {
                required property var model
                readonly property bool allowed: model.month === grid.month && picker.within(model.date)
                readonly property bool chosen: model.date.getFullYear() === picker.selected.getFullYear()
                    && model.date.getMonth() === picker.selected.getMonth()
                    && model.date.getDate() === picker.selected.getDate()
                text: model.day
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: allowed ? 1 : 0.3
                color: chosen ? picker.palette_.onPrimary : picker.palette_.onSurface
                background: Rectangle {
                    radius: height / 2
                    color: parent.chosen ? picker.palette_.primary : "transparent"
                }
            }
            onClicked: (date) => {
                if (picker.within(date))
                    picker.selected = date
            }
        }
    }
}
