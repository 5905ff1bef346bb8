#!/usr/bin/env python3
"""Reads the JSON report of qmllint (Qt 6.4), drops the warnings that tool is
known to give on sound code, prints the others as qmllint would with a count
per kind, and exits 1 when any is left.

Dropped, each only in the exact form the tool gives it:
- members of a JavaScript module imported from another folder
  (import "../utils/X.js" as X): with the files read through the module's
  resources, qmllint 6.4 does not load such a module and reports every X.name
  as not found. These are checked here instead: a name the module does not
  define at its top level stays a warning;
- the methods of JavaScript arrays called on a list property or a list
  literal (list.indexOf, list.map, [].push), which the tool takes for
  properties of the C++ list type;
- Qt.callLater, which the tool reads as a property that may not be a method.

Usage: report.py REPORT.json [ROOT]   (ROOT: paths are printed relative to it)
"""
import json
import os
import re
import sys
from collections import Counter

ARRAY_METHODS = {
    "concat", "copyWithin", "entries", "every", "fill", "filter", "find", "findIndex",
    "flat", "flatMap", "forEach", "includes", "indexOf", "join", "keys", "lastIndexOf",
    "map", "pop", "push", "reduce", "reduceRight", "reverse", "shift", "slice", "some",
    "sort", "splice", "toString", "unshift", "values",
}
JS_IMPORT = re.compile(r'^\s*import\s+"([^"]+\.m?js)"\s+as\s+([A-Za-z_]\w*)', re.M)
JS_TOP_NAME = re.compile(r'^(?:function\s+([A-Za-z_]\w*)|(?:var|let|const)\s+([A-Za-z_]\w*))', re.M)
NOT_FOUND = re.compile(r'^Property "(\w+)" not found on type "([^"]*)"$')
LIST_MEMBER = re.compile(r'^Type is a list\. You cannot access "(\w+)" from here\.$')


def qualifier(line_text, column):
    """The name written just before the member at column (1-based): "X" for "X.member"."""
    head = line_text[:column - 1]
    m = re.search(r'([A-Za-z_]\w*)\s*\.\s*$', head)
    return m.group(1) if m else None


def js_modules(path, source):
    """{alias: names the module defines at its top level, or None when it cannot be read}"""
    modules = {}
    for rel, alias in JS_IMPORT.findall(source):
        try:
            text = open(os.path.join(os.path.dirname(path), rel), encoding="utf-8").read()
            modules[alias] = {a or b for a, b in JS_TOP_NAME.findall(text)}
        except OSError:
            modules[alias] = None
    return modules


def member_at(message):
    m = re.search(r'"(\w+)"', message)
    return m.group(1) if m else None


def is_known_false(warning, lines, js_aliases):
    message = warning.get("message", "")
    line_no = warning.get("line")
    column = warning.get("column")
    if not line_no or not column or line_no > len(lines):
        return False
    text = lines[line_no - 1]
    before = qualifier(text, column)

    not_found = NOT_FOUND.match(message)
    list_member = LIST_MEMBER.match(message)
    if before in js_aliases and (message == "Type not found in namespace"
                                 or (not_found and not_found.group(2) == "undefined")
                                 or list_member):
        names = js_aliases[before]
        if names is None:
            return False
        member = member_at(message) or re.match(r'\w*', text[column - 1:]).group(0)
        if member in names:
            return True
        warning["message"] = '"%s" is not defined in the JavaScript module "%s"' % (member, before)
        return False
    if not_found and not_found.group(2) in ("QVariantList", "void*") \
            and not_found.group(1) in ARRAY_METHODS:
        return True
    if list_member and list_member.group(1) in ARRAY_METHODS:
        return True
    if message.startswith('Property "callLater" is a QJSValue property') and before == "Qt":
        return True
    return False


def main():
    report = json.load(open(sys.argv[1], encoding="utf-8"))
    root = sys.argv[2] if len(sys.argv) > 2 else os.getcwd()
    kept = []
    seen = set()
    checked = 0
    for entry in report.get("files", []):
        checked += 1
        path = entry.get("filename", "")
        try:
            source = open(path, encoding="utf-8").read()
        except OSError:
            source = ""
        lines = source.split("\n")
        js_aliases = js_modules(path, source)
        shown = os.path.relpath(path, root) if path else "?"
        for w in entry.get("warnings", []):
            if w.get("type") != "warning":
                continue
            if is_known_false(w, lines, js_aliases):
                continue
            key = (shown, w.get("line"), w.get("column"), w.get("message"))
            if key not in seen:
                seen.add(key)
                kept.append((shown, w, lines))

    for shown, w, lines in kept:
        where = shown
        if w.get("line"):
            where += ":%d:%d" % (w["line"], w.get("column", 0))
        print("Warning: %s: %s" % (where, w.get("message", "")))
        if w.get("line") and w["line"] <= len(lines):
            print("    " + lines[w["line"] - 1].strip())
    if kept:
        kinds = Counter(re.sub(r'"[^"]*"', '"…"', w.get("message", "")).split(". Did you")[0]
                        for _, w, _ in kept)
        print("---- qmllint: warnings by kind")
        for kind, n in kinds.most_common():
            print("%7d %s" % (n, kind))
        print("---- %d warning(s) in %d file(s)" % (len(kept), len({s for s, _, _ in kept})))
        return 1
    print("qmllint: no warnings in %d file(s)" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
