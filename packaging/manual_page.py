#!/usr/bin/env python3
"""Writes a program's manual page (section 1, gzip-compressed) from its own --help text,
so the page and --help cannot disagree.

    manual_page.py PROGRAM NAME VERSION OUT.1.gz [SEE_ALSO...]

The help text's first line is "Usage: NAME ...", its second the one-line description.
After them: headings (an unindented line ending in ":"), options (an indented line that
starts with "-", its description after a gap of two spaces or more, continued on the
deeper indented lines below it) and paragraphs of plain text.
"""
import gzip
import os
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def page(name, version, help_text, see_also):
    lines = help_text.rstrip("\n").split("\n")
    usage = lines[0].removeprefix("Usage: ")
    description = lines[1].rstrip(".")
    out = [
        f'.TH {name.upper()} 1 "" "{name} {version}" "User Commands"',
        ".SH NAME",
        f"{roff(name)} \\- {roff(description[0].lower() + description[1:])}",
        ".SH SYNOPSIS",
        f".B {roff(name)}",
        roff(usage.removeprefix(name).strip()),
        ".SH DESCRIPTION",
    ]
    for line in lines[2:]:
        stripped = line.strip()
        indent = len(line) - len(line.lstrip())
        if not stripped:
            out.append(".PP")
        elif indent == 0 and stripped.endswith(":"):
            out.append(".SS " + roff(stripped[:-1]))
        elif indent > 0 and stripped.startswith("-"):
            option, *text = re.split(r"\s{2,}", stripped, maxsplit=1)
            out += [".TP", ".B " + roff(option)] + [roff(t) for t in text]
        else:
            out.append(roff(stripped))
    if see_also:
        out += [".SH SEE ALSO", ",\n".join(f".BR {roff(p)} (1)" for p in see_also)]
    out += [
        ".PP",
        "The README of the package, README.md in its documentation folder",
        "(/usr/share/doc/multavi for the Debian package), describes the window and the recording.",
    ]
    return "\n".join(out) + "\n"


def main():
    program, name, version, target, *see_also = sys.argv[1:]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", QT_QPA_PLATFORM="offscreen")
    help_text = subprocess.run([name, "--help"], executable=program, env=env, check=True,
                               capture_output=True, text=True).stdout
    with open(target, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0,
                                                  compresslevel=9) as packed:
        packed.write(page(name, version, help_text, see_also).encode())


if __name__ == "__main__":
    main()
