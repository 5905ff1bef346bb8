#!/bin/sh
# Screenshots of the settings pages and the home screens for review by eye.
# usage: scripts/page-shots.sh OUTDIR [page ids]
#   page ids: the settings stack's ids (mainSettings, pdmOutputsList, ...) and
#   home-dash, home-pdm and the window's overlays of tests/qml_link/page_shots.qml
#   (conditionInput, counterRules, syncPrompt, skinModeMenu, rpmWarning,
#   tripOnline, ...); all of them when none is given.
# Each picture is taken at 1280x800 and at 960x540 (VESKO_SHOT_SIZES changes the
# list) under Xvfb, with fixture settings the device emulator serves on loopback:
#   OUTDIR/<id>-900x515.png, OUTDIR/<id>-672x373.png (named by the window size)
# Needs a build with tests (build/tests/qml_link/tst_qml_link).
set -eu
[ $# -ge 1 ] || { sed -n '2,11p' "$0"; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
shift
runner="$root/build/tests/qml_link/tst_qml_link"
[ -x "$runner" ] || { echo "build the tests first: $runner is missing" >&2; exit 1; }
status=0
for size in ${VESKO_SHOT_SIZES:-1280x800 960x540}; do
    export VESKO_SHOT_DIR="$out" VESKO_SHOT_SIZE="$size" VESKO_SHOT_PAGES="$*"
    set -- "$root/tests/run_isolated.sh" "$runner" -input "$root/tests/qml_link/page_shots.qml"
    if command -v xvfb-run >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 ${size}x24" "$@" -platform xcb > "$out/shots-$size.log" 2>&1 || status=1
    else
        "$@" > "$out/shots-$size.log" 2>&1 || status=1
    fi
    set -- $VESKO_SHOT_PAGES
done
ls "$out"/*.png 2>/dev/null | wc -l | xargs echo "pictures in $out:"
[ $status -eq 0 ] || echo "some shots failed: see $out/shots-*.log" >&2
exit $status
