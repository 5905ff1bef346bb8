#!/bin/sh
# Runs the whole test suite several times in a row under full CPU load, as a
# racer's busy laptop or a shared CI machine gives it: stress-ng keeps one CPU
# worker per core busy the whole time, and the suite runs with its usual
# parallelism beside it. Every run must pass; the first failing run ends it.
#
# usage: scripts/stress-test.sh [RUNS] [ctest options...]
#   RUNS       how many runs in a row (3)
#   options    passed to ctest, e.g. -R 'qml_link' to stress a part of the suite
# Environment: VESKO_STRESS_WORKERS (CPU workers; the number of cores),
# VESKO_STRESS_JOBS (ctest -j; the number of cores, as ./test.sh).
# Needs a build with tests in build/ (./test.sh makes one); installs stress-ng
# when it is missing and the script runs as root (Debian package stress-ng).
# A log of each run is kept in build/stress/run-N.log.
set -eu
cd "$(dirname "$0")/.."
runs=3
case "${1:-}" in
    ''|-*) ;;
    *) runs=$1; shift ;;
esac

if ! command -v stress-ng >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "stress-ng is missing (Debian package stress-ng; run as root to install it)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends stress-ng
fi
[ -f build/CTestTestfile.cmake ] || { echo "no build with tests in build/: run ./test.sh first" >&2; exit 1; }

cores=$(nproc 2>/dev/null || echo 2)
workers=${VESKO_STRESS_WORKERS:-$cores}
jobs=${VESKO_STRESS_JOBS:-$cores}

export QT_QPA_PLATFORM=offscreen
export VESKO_LOOPBACK_ONLY=1
export VESKO_DEVICE_HOST=127.0.0.1
export VESKO_DEVICE_PORT=9
export VESKO_DEVICE_HTTP_PORT=9
export VESKO_UPDATE_URL=http://127.0.0.1:9/

mkdir -p build/stress
stress-ng --cpu "$workers" --cpu-method all --timeout 1d --quiet &
load=$!
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null || true' EXIT INT TERM
sleep 2 # the load is up before the first test starts

i=1
while [ "$i" -le "$runs" ]; do
    log="build/stress/run-$i.log"
    start=$(date +%s)
    echo "run $i of $runs: ctest -j $jobs beside $workers CPU workers ($(cut -d' ' -f1-3 /proc/loadavg) load)"
    if ctest --test-dir build --output-on-failure -j "$jobs" "$@" >"$log" 2>&1; then
        echo "run $i passed in $(( $(date +%s) - start )) s"
    else
        echo "run $i FAILED in $(( $(date +%s) - start )) s:"
        sed -n '/tests passed/,$p' "$log"
        echo "(whole log: $log)"
        exit 1
    fi
    i=$((i + 1))
done
echo "all $runs runs passed under load"
