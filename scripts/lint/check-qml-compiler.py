#!/usr/bin/env python3
"""Counts the QML bindings and functions the QML compiler cannot compile to C++ (qmllint
--compiler warning) over every QML module of the client, and fails when the count rises above
the figure recorded in qml-compiler-warnings.txt: the figure may only go down. Lower it when a
change compiles more; the modules' own counts are printed to show where the rest are.

Usage: check-qml-compiler.py <qmllint> <build qml dir> <Qt qml dir> <module.args>...
Each .args file (written by CMake) lists the module's resource files, a line "--", then its
QML files."""
import json
import os
import subprocess
import sys

RECORD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qml-compiler-warnings.txt")


def read_args(path):
    with open(path, encoding="utf-8") as f:
        lines = [line.strip() for line in f if line.strip()]
    split = lines.index("--")
    return lines[:split], lines[split + 1:]


def count(qmllint, imports, args_file):
    resources, files = read_args(args_file)
    if not files:
        return 0, []
    cmd = [qmllint, "--bare", "--compiler", "warning", "--json", "-"]
    for folder in imports:
        cmd += ["-I", folder]
    for resource in resources:
        cmd += ["--resource", resource]
    run = subprocess.run(cmd + files, capture_output=True, text=True)
    report = json.loads(run.stdout)
    found = []
    for entry in report["files"]:
        for warning in entry["warnings"]:
            if warning["type"] == "warning":
                found.append("%s:%s: %s" % (entry["filename"], warning.get("line", "?"),
                                            warning["message"].splitlines()[0]))
    return len(found), found


def main():
    qmllint, build_qml, qt_qml = sys.argv[1:4]
    with open(RECORD, encoding="utf-8") as f:
        recorded = int(f.readline().split()[0])
    total = 0
    everything = []
    for args_file in sys.argv[4:]:
        module = os.path.splitext(os.path.basename(args_file))[0]
        n, found = count(qmllint, [build_qml, qt_qml], args_file)
        print("%-20s %4d" % (module, n))
        total += n
        everything += found
    print("QML compiler warnings: %d (recorded: %d)" % (total, recorded))
    if total > recorded:
        print("\n".join(everything))
        print("More bindings than before cannot be compiled: fix the new ones (above) rather "
              "than raise the figure.", file=sys.stderr)
        return 1
    if total < recorded:
        print("Down from the recorded figure: lower it to %d in %s." % (total, RECORD))
    return 0


if __name__ == "__main__":
    sys.exit(main())
