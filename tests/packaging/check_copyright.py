#!/usr/bin/python3
"""Checks that a Debian copyright file is machine-readable (DEP-5): a header
naming the format, Files paragraphs with Copyright and License, a text for
every licence named, and, given the source tree, that every Files pattern
still matches one of its files.
    check_copyright.py COPYRIGHT [SOURCE_DIR]
"""
import fnmatch
import os
import re
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def paragraphs(text):
    """Each paragraph as a dict of field -> (first line, continuation lines)."""
    out = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields, last = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")):
                if last is None:
                    raise ValueError("a continuation line opens a paragraph: " + line)
                fields[last][1].append(line)
                continue
            m = re.match(r"^([A-Za-z][A-Za-z0-9-]*):\s*(.*)$", line)
            if not m:
                raise ValueError("not a field: " + line)
            last = m.group(1)
            if last in fields:
                raise ValueError("field given twice: " + last)
            fields[last] = (m.group(2).strip(), [])
        out.append(fields)
    return out


def licence_names(expression):
    return {n for n in re.split(r"\s+(?:or|and)\s+|,\s*", expression.strip()) if n}


def check(path, source):
    paras = paragraphs(open(path, encoding="utf-8").read())
    problems = []
    if paras[0].get("Format", ("",))[0] != FORMAT:
        problems.append("the header does not name the format " + FORMAT)
    texts, named = set(), {}
    for p in paras[1:]:
        if "License" not in p:
            problems.append("a paragraph without License: " + str(list(p)))
            continue
        first, more = p["License"]
        if "Files" in p:
            if "Copyright" not in p:
                problems.append("Files %s has no Copyright" % p["Files"][0])
            patterns = [p["Files"][0]] + [line.strip() for line in p["Files"][1]]
            for name in licence_names(first):
                named.setdefault(name, patterns[0])
            if source:
                for pattern in patterns:
                    if not any(fnmatch.fnmatchcase(f, pattern) for f in source):
                        problems.append("Files pattern %s matches no file" % pattern)
            if more:
                texts.add(first)
        elif more:
            texts.add(first)
        else:
            problems.append("License %s has no text" % first)
    for name, where in sorted(named.items()):
        if name not in texts:
            problems.append("no text for licence %s (Files %s)" % (name, where))
    return problems


def source_files(root):
    files = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        files += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return files


def main():
    source = source_files(sys.argv[2]) if len(sys.argv) > 2 else None
    try:
        problems = check(sys.argv[1], source)
    except ValueError as e:
        problems = [str(e)]
    for p in problems:
        print("copyright:", p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
