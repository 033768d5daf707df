#!/usr/bin/env python3
"""Fails when a program's run path names the current directory.

The loader reads an empty entry of a run path (RPATH or RUNPATH), and a relative one, against
the folder the program was started from: started from a folder that holds a library of the same
name as one it needs (a download folder, a shared one), the program would load that library.
Every entry must be absolute or start at the program's own folder ($ORIGIN).

Usage: check-run-path.py READELF PROGRAM...
"""
import re
import subprocess
import sys


def run_paths(readelf, program):
    listing = subprocess.run([readelf, "-d", program], check=True, capture_output=True,
                             text=True).stdout
    return re.findall(r"\((?:RPATH|RUNPATH)\)\s+Library r(?:un)?path: \[(.*)\]", listing)


def main():
    readelf, programs = sys.argv[1], sys.argv[2:]
    faults = []
    for program in programs:
        for path in run_paths(readelf, program):
            wrong = sorted({entry for entry in path.split(":")
                            if not entry.startswith(("/", "$ORIGIN", "${ORIGIN}"))})
            if wrong:
                shown = ", ".join(f"'{entry}'" for entry in wrong)
                faults.append(f"{program}: run path [{path}] has {shown}, read against the "
                              "current directory")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
