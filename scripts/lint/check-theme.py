#!/usr/bin/env python3
"""Fails when a screen or control brings its own colour or size instead of the theme's.

Looks come from `Theme.palette` and `Theme.units` (src/core/theme.h). Outside src/core/:

- no colour literal: no "#RRGGBB" string, no colour name ("white", "black"…; "transparent" is
  not a colour), no `Qt.rgba(`/`Qt.hsla(`/`Qt.hsva(` (`Theme.alpha(colour, a)` gives a role at
  another opacity);
- no bare number in a size property (width, height, margins, paddings, spacing, radius, font
  sizes and weights, Layout sizes…): 0 and 1 (nothing, a hairline) and factors (`2 * x`, `x / 2`)
  are fine; a size the product fixes for one screen is a named `readonly property` at the
  top of that file (`readonly property int photoWidth: 88`), which this check leaves alone.

Run with `--count` to print the number of findings instead of failing.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCES = ROOT / "src"
EXEMPT = SOURCES / "core"

HEX = re.compile(r'"#[0-9A-Fa-f]{3,8}"')
NAMED = re.compile(r'"(?:white|black|red|green|blue|gray|grey|yellow|orange|pink|purple|'
                   r'lightgray|lightgrey|darkgray|darkgrey|silver)"', re.IGNORECASE)
FUNCTION = re.compile(r"\bQt\.(?:rgba|hsla|hsva)\s*\(")

SIZE_NAMES = (
    "\\w*(?:Width|Height|Radius|Spacing|Margin|Padding|Inset)|"
    "width|height|implicitWidth|implicitHeight|radius|spacing|rowSpacing|columnSpacing|"
    "margins|leftMargin|rightMargin|topMargin|bottomMargin|horizontalCenterOffset|"
    "verticalCenterOffset|padding|leftPadding|rightPadding|topPadding|bottomPadding|"
    "horizontalPadding|verticalPadding|topInset|bottomInset|leftInset|rightInset|"
    "pixelSize|pointSize|weight|size|strokeWidth|diameter|preferredWidth|preferredHeight|minimumWidth|minimumHeight|"
    "maximumWidth|maximumHeight|cellWidth|cellHeight|contentWidth|contentHeight|"
    "sourceSize\\.width|sourceSize\\.height"
)
# `name: value` or `prefix.name: value` (font.pixelSize, Layout.preferredWidth, border.width…).
SIZE = re.compile(r"^\s*(?:[\w.]+\.)?(?:" + SIZE_NAMES + r")\s*:\s*(.+?)\s*$")
# A named constant: `readonly property int photoWidth: 88`, or a component's own size property
# with its default (`property real size: 24`).
NAMED_CONSTANT = re.compile(r"^\s*(?:readonly\s+)?property\s+(?:int|real|double)\s+\w+\s*:\s*-?[\d.]+\s*$")
# A declared size computed from others: `readonly property real cardWidth: Math.min(…)`.
DECLARED_SIZE = re.compile(r"^\s*(?:readonly\s+)?property\s+(?:int|real|double)\s+\w*"
                           r"(?:[Ww]idth|[Hh]eight|[Ss]ize|[Rr]adius|[Mm]argin|[Pp]adding|"
                           r"[Ss]pacing|Pad)\s*:\s*(.+?)\s*$")
NUMBER = re.compile(r"(?<![\w.])(\d+(?:\.\d+)?)(?![\w.])")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"')


def strip_comment(line):
    out, in_string = [], False
    for index, char in enumerate(line):
        if char == '"' and (index == 0 or line[index - 1] != "\\"):
            in_string = not in_string
        if not in_string and line.startswith("//", index):
            break
        out.append(char)
    return "".join(out)


def bare_numbers(value):
    value = STRING.sub('""', value)
    found = []
    for match in NUMBER.finditer(value):
        number = float(match.group(1))
        before = value[:match.start()].rstrip()
        after = value[match.end():].lstrip()
        if number in (0, 1) or before.endswith(("*", "/")) or after.startswith("*"):
            continue
        found.append(match.group(1))
    return found


def findings(path):
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = strip_comment(raw)
        for pattern in (HEX, NAMED, FUNCTION):
            for match in pattern.finditer(line):
                yield number, f"colour {match.group(0).strip()} (use Theme.palette)"
        if NAMED_CONSTANT.match(line):
            continue
        declared = DECLARED_SIZE.match(line)
        if declared:
            for literal in bare_numbers(declared.group(1)):
                yield number, f"bare size {literal} (use Theme.units or a named constant)"
            continue
        # A line may hold several assignments: `Icon { name: "close"; size: 16 }`.
        for part in re.split(r"[{};]", STRING.sub('""', line)):
            size = SIZE.match(part)
            if size:
                for literal in bare_numbers(size.group(1)):
                    yield number, f"bare size {literal} (use Theme.units or a named constant)"


def main():
    count_only = "--count" in sys.argv[1:]
    total = 0
    for path in sorted(SOURCES.rglob("*.qml")):
        if EXEMPT in path.parents:
            continue
        for number, message in findings(path):
            total += 1
            if not count_only:
                print(f"{path.relative_to(ROOT)}:{number}: {message}")
    if count_only:
        print(total)
        return 0
    if total:
        print(f"{total} look(s) not taken from the theme", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
