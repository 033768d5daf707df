#!/usr/bin/env python3
"""Fails when a QML text element shows non-literal text without saying how to read it.

Text that may come from outside (the service's messages, other people's names, bios and
messages) must never be rendered as rich text: markup in it would change the screen or make
the client fetch images. So every Text, Label, TextArea and TextEdit whose `text` is bound to
anything but a string literal states its `textFormat` (Text.PlainText for outside data).
"""
import pathlib
import re
import sys

ELEMENT = re.compile(r"^\s*(?:\w+\s*:\s*)?(Text|Label|TextArea|TextEdit)\s*\{")
TEXT = re.compile(r"^\s*text\s*:\s*(.+?)\s*$")
LITERAL = re.compile(r'^"(?:[^"\\]|\\.)*"$')


def blocks(lines):
    """Yields (line number, element, its own lines) for each text element, nested ones apart."""
    for start, line in enumerate(lines):
        match = ELEMENT.match(line)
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


def main():
    root = pathlib.Path(__file__).resolve().parents[2] / "src"
    faults = []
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
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
