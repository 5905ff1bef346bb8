#!/usr/bin/env python3
"""Every build type must compile, while the tests build in Release only. This check
compiles, syntax only and with a Debug build's definitions (QT_NO_DEBUG and NDEBUG
not defined), each translation unit of the build whose source uses a construct that
a Debug build compiles differently: the SIGNAL() and SLOT() macros (a function call
there, a string literal in Release) and assert().

    debug_definitions.py BUILD_DIR SOURCE_DIR
"""

import json
import os
import re
import shlex
import subprocess
import sys

CONSTRUCTS = re.compile(rb"\b(SIGNAL|SLOT|assert)\s*\(")
# Options that name outputs (the build's own object and dependency files) or that
# carry the Release definitions.
DROP_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
DROP = {"-MD", "-MMD", "-DQT_NO_DEBUG", "-DNDEBUG"}


def debug_syntax_command(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
        elif a in DROP_WITH_VALUE:
            skip = True
        elif a not in DROP:
            out.append(a)
    return out + ["-fsyntax-only", "-UQT_NO_DEBUG", "-UNDEBUG"]


def main():
    build = os.path.realpath(sys.argv[1])
    source = os.path.realpath(sys.argv[2])
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    checked = failed = 0
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not path.startswith(source + os.sep) or path.startswith(build + os.sep):
            continue
        with open(path, "rb") as f:
            if not CONSTRUCTS.search(f.read()):
                continue
        checked += 1
        result = subprocess.run(debug_syntax_command(entry), cwd=entry["directory"],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if result.returncode != 0:
            failed += 1
            sys.stdout.write("%s does not compile in a Debug build:\n%s\n"
                             % (os.path.relpath(path, source), result.stdout.decode(errors="replace")))
    print("%d translation unit(s) checked with Debug definitions, %d failed" % (checked, failed))
    return 1 if failed or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
