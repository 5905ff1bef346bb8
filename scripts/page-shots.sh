#!/bin/sh
# Screenshots of the program for review by eye, and contact sheets of them.
# usage: scripts/page-shots.sh OUTDIR [ids]
#   ids: the settings stack's page ids (mainSettings, pdmOutputsList, ...),
#   home-dash, home-pdm and the overlay ids of tests/qml_link/page_shots.qml
#   (syncPrompt, gear, logs, conditionInput, messageNotice, ...); all when none.
# For the dash and the PDM, offline (no device found) and online against the
# device emulator on loopback serving the fixture settings, at 1280x800 and
# 960x540 (VESKO_SHOT_SIZES changes the list) under Xvfb, it saves
#   OUTDIR/<id>[-pdm|-dash][-offline][-<scene>]-900x515.png and -672x373.png
# (named by the window's size) and OUTDIR/contact-<W>x<H>[-N].png, sixteen
# captioned thumbnails a sheet (VESKO_SHOT_SHEETS=0: no sheets). A size
# written WxH:height gives the window that height instead of its least, as a
# window does that keeps the height it had on a larger screen:
#   VESKO_SHOT_SIZES="960x600:562" scripts/page-shots.sh OUT ids   (672x562)
# Needs a build with tests (build/tests/qml_link/tst_qml_link).
set -eu
[ $# -ge 1 ] || { sed -n '2,16p' "$0"; exit 2; }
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
        xvfb-run -a -s "-screen 0 ${size%%:*}x24" "$@" -platform xcb > "$out/shots-$size.log" 2>&1 || status=1
    else
        "$@" > "$out/shots-$size.log" 2>&1 || status=1
    fi
    set -- $VESKO_SHOT_PAGES
done
ls "$out"/*.png 2>/dev/null | wc -l | xargs echo "pictures in $out:"
[ $status -eq 0 ] || echo "some shots failed: see $out/shots-*.log" >&2
exit $status
