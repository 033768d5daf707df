import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// Not `pragma ComponentBehavior: Bound`: Qt 6.4's MonthGrid sets context properties on its
// delegates, which a bound delegate refuses with a warning per day cell.
// A date picker bounded by `from` and `to`, opening on `initial`. The answer is the chosen
// date; `picked(date)` says the same. By keyboard: the arrows move the day (a week up and
// down), Page Up/Down the month (with Ctrl the year), Home/End to the earliest/latest date,
// Enter takes the date, Escape cancels, Tab goes on to the dialog's buttons. Each day reached
// by a key is spoken in full ("15 марта 1995").
ModalDialog {
    id: picker
    readonly property int monthFieldWidth: 130
    readonly property int yearFieldWidth: 110
    // Seven days of a comfortable size and the month row side by side need a little more than
    // a dialog's usual width.
    readonly property int pickerWidth: 420
    width: Math.min(pickerWidth, parent ? parent.width - 2 * Theme.units.spacingXl : pickerWidth)

    property date from
    property date to
    property date initial
    property date selected
    readonly property var locale_: Qt.locale("ru_RU")
    // The chosen date in full, the month in the genitive: "15 марта 1995".
    readonly property string selectedText: selected.toLocaleDateString(locale_, "d MMMM yyyy")
    readonly property var monthNames: {
        const names = []
        for (let m = 0; m < 12; ++m)
            names.push(locale_.standaloneMonthName(m, Locale.LongFormat))
        return names
    }
    // Newest first: the years a birth date can fall in.
    readonly property var years: {
        const list = []
        for (let y = to.getFullYear(); y >= from.getFullYear(); --y)
            list.push(String(y))
        return list
    }

    signal picked(date date)

    title: "Дата рождения"
    // While a month or year list is open, Escape and a click outside close the list alone.
    closePolicy: monthBox.popup.visible || yearBox.popup.visible
                 ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function _day(d: var): var {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate())
    }
    // Days compared by their times: compiled, Date objects do not compare by value.
    function within(d: var): bool {
        const day = _day(d).getTime()
        return day >= _day(from).getTime() && day <= _day(to).getTime()
    }
    function _show(d: var): void {
        grid.month = d.getMonth()
        grid.year = d.getFullYear()
    }
    // Moves the selection by days (or months), never past the limits.
    function _move(days: int, months: int): void {
        const next = months
            ? new Date(selected.getFullYear(), selected.getMonth() + months, selected.getDate())
            : new Date(selected.getFullYear(), selected.getMonth(), selected.getDate() + days)
        const bounded = next.getTime() < _day(from).getTime() ? _day(from)
                      : next.getTime() > _day(to).getTime() ? _day(to) : next
        selected = bounded
        _show(bounded)
    }

    onAboutToShow: {
        selected = within(initial) ? initial : to
        _show(selected)
    }
    onOpened: keys.forceActiveFocus()
    onFinished: (result) => {
        if (result)
            picked(result)
    }

    FocusScope {
        id: keys
        // The dialog's width holds: the month and the days fit into it, not it to them.
        anchors.fill: parent
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        Keys.onLeftPressed: picker._move(-1, 0)
        Keys.onRightPressed: picker._move(1, 0)
        Keys.onUpPressed: picker._move(-7, 0)
        Keys.onDownPressed: picker._move(7, 0)
        Keys.onReturnPressed: picker.answer(picker.selected)
        Keys.onEnterPressed: picker.answer(picker.selected)
        // Keys.onPressed takes every key unless told otherwise: let Escape and Tab go on.
        Keys.onPressed: (event) => {
            event.accepted = true
            // PageUp/PageDown by a month, with Ctrl by a year.
            const months = event.modifiers & Qt.ControlModifier ? 12 : 1
            if (event.key === Qt.Key_PageUp)
                picker._move(0, -months)
            else if (event.key === Qt.Key_PageDown)
                picker._move(0, months)
            else if (event.key === Qt.Key_Home)
                picker._move(-36600, 0)
            else if (event.key === Qt.Key_End)
                picker._move(36600, 0)
            else if (event.key === Qt.Key_Escape && (monthBox.popup.visible || yearBox.popup.visible)) {
                monthBox.popup.close()
                yearBox.popup.close()
            } else
                event.accepted = false
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: Theme.units.spacingS

            Label {
                objectName: "pickerSelection"
                text: picker.selectedText
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.fontTitleLarge
                font.weight: Theme.units.weightBold
                color: Theme.palette.onSurface
            }
            RowLayout {
                ToolButton {
                    text: "Предыдущий месяц"
                    display: AbstractButton.IconOnly
                    focusPolicy: Qt.NoFocus
                    Accessible.name: text
                    ToolTip.text: text
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    enabled: new Date(grid.year, grid.month, 1) > picker.from
                    contentItem: Icon { name: "chevron_left"; size: Theme.units.iconMedium; color: Theme.palette.onSurface }
                    onClicked: grid.month === 0 ? (grid.month = 11, grid.year -= 1) : grid.month -= 1
                }
                ComboBox {
                    id: monthBox
                    Layout.preferredWidth: picker.monthFieldWidth
                    focusPolicy: Qt.NoFocus
                    font.capitalization: Font.Capitalize
                    model: picker.monthNames
                    currentIndex: grid.month
                    displayText: picker.monthNames[grid.month]
                    delegate: ItemDelegate {
                        id: option
                        required property string modelData
                        width: ListView.view ? ListView.view.width : implicitWidth
                        text: modelData
                        contentItem: Label {
                            text: option.text
                            textFormat: Text.PlainText
                            verticalAlignment: Text.AlignVCenter
                            font: option.font
                            color: Theme.palette.onSurface
                        }
                    }
                    Accessible.name: "Месяц"
                    onActivated: (index) => grid.month = index
                }
                ComboBox {
                    id: yearBox
                    objectName: "yearBox"
                    readonly property int last: picker.to.getFullYear()
                    Layout.preferredWidth: picker.yearFieldWidth
                    focusPolicy: Qt.NoFocus
                    model: picker.years
                    currentIndex: last - grid.year
                    displayText: String(grid.year)
                    delegate: ItemDelegate {
                        id: yearOption
                        required property string modelData
                        width: ListView.view ? ListView.view.width : implicitWidth
                        text: modelData
                        contentItem: Label {
                            text: yearOption.text
                            textFormat: Text.PlainText
                            verticalAlignment: Text.AlignVCenter
                            font: yearOption.font
                            color: Theme.palette.onSurface
                        }
                    }
                    Accessible.name: "Год"
                    onActivated: (index) => grid.year = last - index
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    text: "Следующий месяц"
                    display: AbstractButton.IconOnly
                    focusPolicy: Qt.NoFocus
                    Accessible.name: text
                    ToolTip.text: text
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    enabled: new Date(grid.year, grid.month + 1, 1) <= picker.to
                    contentItem: Icon { name: "chevron_right"; size: Theme.units.iconMedium; color: Theme.palette.onSurface }
                    onClicked: grid.month === 11 ? (grid.month = 0, grid.year += 1) : grid.month += 1
                }
            }
            // Both follow the application's locale, Russian.
            DayOfWeekRow {
                Layout.fillWidth: true
                delegate: Text {
                    required property string shortName
                    text: shortName
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.units.fontCaption
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.palette.onSurfaceVariant
                }
            }
            MonthGrid {
                id: grid
                objectName: "pickerDays"
                Layout.fillWidth: true
                // The days hold the keyboard within the picker (the keys are the picker's); a
                // screen reader names them by the chosen date.
                focus: true
                // Tab goes through the days, then the dialog's buttons.
                activeFocusOnTab: true
                readonly property int accessibleRole: Accessible.Grouping
                Accessible.role: Accessible.Grouping
                Accessible.name: picker.selectedText
                delegate: Label {
                    id: day
                    // The chosen day carries a name, for tests to find it among the cells.
                    objectName: chosen ? "chosenDay" : ""
                    required property var model
                    readonly property bool allowed: model.month === grid.month && picker.within(model.date)
                    readonly property bool chosen: model.date.getFullYear() === picker.selected.getFullYear()
                        && model.date.getMonth() === picker.selected.getMonth()
                        && model.date.getDate() === picker.selected.getDate()
                    // The picker's ids are out of a day's reach (see the top); a day sits in
                    // the grid's row layout, in the grid.
                    readonly property bool ringShown: chosen && day.parent !== null
                                                      && day.parent.parent !== null
                                                      && day.parent.parent.activeFocus
                    text: model.day
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    // A day that cannot be chosen (another month, out of range) is dimmed and
                    // told as unavailable.
                    enabled: allowed
                    opacity: allowed ? 1 : 0.3
                    color: chosen ? Theme.palette.onPrimary : Theme.palette.onSurface
                    background: Rectangle {
                        radius: height / 2
                        color: day.chosen ? Theme.palette.primary : "transparent"
                        // Where the keyboard is: a ring round the chosen day while the days
                        // have the keyboard, apart from the fill so it shows on it.
                        Rectangle {
                            objectName: "dayFocusRing"
                            visible: day.ringShown
                            anchors.fill: parent
                            anchors.margins: -Theme.units.focusGap
                            radius: height / 2
                            color: "transparent"
                            border.width: Theme.units.focusWidth
                            border.color: Theme.palette.primary
                        }
                    }
                }
                onClicked: (date) => {
                    if (picker.within(date))
                        picker.selected = date
                }
            }
        }
    }

    footer: RowLayout {
        spacing: Theme.units.spacingS
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "pickerCancel"
            text: "Отмена"
            // The same margins as its neighbour, so both sit on one line.
            Layout.bottomMargin: Theme.units.spacingS
            onClicked: picker.close()
        }
        TextButton {
            objectName: "pickerAccept"
            text: "Выбрать"
            Layout.rightMargin: Theme.units.spacingM
            Layout.bottomMargin: Theme.units.spacingS
            onClicked: picker.answer(picker.selected)
        }
    }
}
