#!/bin/sh
# Takes a screenshot of the program under Xvfb with loopback endpoints.
# usage: scripts/screenshot.sh OUT.png SECONDS [program arguments]
# The program's output goes to OUT.png.log. Extra environment (for example a
# VESKO_DEVICE_PORT of a running emulator) is passed through.
set -e
out=$(realpath "$1"); secs=$2; shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
export VESKO_LOOPBACK_ONLY=1
export VESKO_DEVICE_HOST="${VESKO_DEVICE_HOST:-127.0.0.1}"
export VESKO_DEVICE_PORT="${VESKO_DEVICE_PORT:-9}"
export VESKO_DEVICE_HTTP_PORT="${VESKO_DEVICE_HTTP_PORT:-9}"
export VESKO_UPDATE_URL="${VESKO_UPDATE_URL:-http://127.0.0.1:9/}"
xvfb-run -a -s "-screen 0 1280x800x24" sh -c "\"$root/build/vesko\" $* > \"$out.log\" 2>&1 & pid=\$!; sleep $secs; import -window root \"$out\"; kill \$pid"
