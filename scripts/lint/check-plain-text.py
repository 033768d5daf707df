#!/usr/bin/env python3
"""Fails when a QML item may show non-literal text as rich text.

Text that may come from outside (the service's messages, other people's names, bios and
messages, every label from /options) must never be rendered as rich text: markup in it would
change the screen, make the client fetch images or crash Qt's text layout. So:

- every Text, Label, TextArea and TextEdit whose `text` is bound to anything but a string
  literal states its `textFormat` (Text.PlainText for outside data);
- a Qt Quick Controls item (buttons, delegates, menu items, tool tips…) draws its `text` with an
  auto-detecting label, so one whose `text` (or `ToolTip.text`) is bound to anything but the
  app's own literal text brings its own `contentItem` (a plain Text or Label), or shows no text
  at all (`display: AbstractButton.IconOnly`). Our own components built on such a control count
  as safe when their root brings a `contentItem`.
"""
import pathlib
import re
import sys

ELEMENT = re.compile(r"^\s*(?:\w+\s*:\s*)?(Text|Label|TextArea|TextEdit)\s*\{")
CONTROLS = {"AbstractButton", "Button", "RoundButton", "ToolButton", "DelayButton", "TabButton",
            "RadioButton", "CheckBox", "Switch", "ItemDelegate", "RadioDelegate",
            "CheckDelegate", "SwitchDelegate", "SwipeDelegate", "MenuItem", "ToolTip"}
ANY_ELEMENT = re.compile(r"^\s*(?:[\w.]+\s*:\s*)?([A-Z]\w*)\s*\{")
TOOLTIP = re.compile(r"^\s*ToolTip\.text\s*:\s*(.+?)\s*$")
# The app's own text: a literal, or a choice between literals.
OWN = re.compile(r'^(?:"(?:[^"\\]|\\.)*"|[^"]*\?\s*"(?:[^"\\]|\\.)*"\s*:\s*"(?:[^"\\]|\\.)*")$')
TEXT = re.compile(r"^\s*text\s*:\s*(.+?)\s*$")
LITERAL = re.compile(r'^"(?:[^"\\]|\\.)*"$')


def blocks(lines, pattern=ELEMENT):
    """Yields (line number, element, its own lines) for each element, nested ones apart."""
    for start, line in enumerate(lines):
        match = pattern.match(line)
        if not match:
            continue
        depth = 0
        own = []
        for number in range(start, len(lines)):
            current = lines[number]
            # Only the element's own level counts: children state their own format.
            if depth == 1 or number == start:
                own.append(current)
            depth += current.count("{") - current.count("}")
            if depth <= 0:
                break
        yield start + 1, match.group(1), own


def own_value(own, key):
    for line in own:
        match = re.match(r"^\s*" + re.escape(key) + r"\s*:\s*(.+?)\s*(?://.*)?$", line)
        if match:
            return match.group(1)
    return None


def unsafe_types(root):
    """The Controls types, and our own components whose root is one without a contentItem."""
    unsafe = set(CONTROLS)
    for path in root.rglob("*.qml"):
        lines = path.read_text(encoding="utf-8").split("\n")
        for number, element, own in blocks(lines, ANY_ELEMENT):
            if element in CONTROLS and not any(re.match(r"^\s*contentItem\s*:", l) for l in own):
                unsafe.add(path.stem)
            break
    return unsafe


def controls_faults(root, path, lines, unsafe):
    faults = []
    for number, element, own in blocks(lines, ANY_ELEMENT):
        text = own_value(own, "text")
        tip = own_value(own, "ToolTip.text")
        own_text = text is None or bool(OWN.match(text))
        if element in unsafe and not own_text:
            plain = any(re.match(r"^\s*contentItem\s*:", l) for l in own) or any(
                re.match(r"^\s*display\s*:\s*AbstractButton\.IconOnly", l) for l in own)
            if not plain:
                faults.append(f"{path.relative_to(root.parent)}:{number}: {element} draws "
                              f"'{text[:50]}' with an auto-detecting label; give it a plain "
                              f"contentItem")
        if tip is not None and not OWN.match(tip) and not (tip == "text" and own_text):
            faults.append(f"{path.relative_to(root.parent)}:{number}: the tool tip of {element} "
                          f"shows '{tip[:50]}', which is not the app's own text")
    return faults


def main():
    root = pathlib.Path(__file__).resolve().parents[2] / "src"
    faults = []
    unsafe = unsafe_types(root)
    for path in sorted(root.rglob("*.qml")):
        lines = path.read_text(encoding="utf-8").split("\n")
        for number, element, own in blocks(lines):
            bound = [TEXT.match(line) for line in own]
            bound = [m.group(1) for m in bound if m]
            if not bound or LITERAL.match(bound[0]):
                continue
            if any(re.match(r"^\s*textFormat\s*:", line) for line in own):
                continue
            faults.append(f"{path.relative_to(root.parent)}:{number}: {element} shows "
                          f"'{bound[0][:50]}' without a textFormat")
        faults.extend(controls_faults(root, path, lines, unsafe))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
