#!/bin/sh
# Draws the GPS hint pictures images/hints/gps_hints/gps_hint_1.png .. 3.png
# (900 x 540) from the program's own screens, under Xvfb.
# usage: scripts/gps-hints.sh [OUTDIR]   (default: images/hints/gps_hints)
# Needs a build with tests (build/tests/qml_link/tst_qml_link) and xvfb-run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$root/images/hints/gps_hints}"
out=$(cd "${1:-$root/images/hints/gps_hints}" && pwd)
runner="$root/build/tests/qml_link/tst_qml_link"
[ -x "$runner" ] || { echo "build the tests first: $runner is missing" >&2; exit 1; }
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
export VESKO_HINT_DIR="$out"
xvfb-run -a -s "-screen 0 1600x1000x24" "$root/tests/run_isolated.sh" "$runner" \
    -input "$root/tests/qml_link/gps_hints.qml" -platform xcb
rm -f "$out"/.screen-*.png
ls -l "$out"/gps_hint_*.png
