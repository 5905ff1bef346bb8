#!/bin/sh
# Runs one test with a private settings store and data folder, loopback
# endpoints only and the offscreen platform.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vesko-test.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM
export XDG_CONFIG_HOME="$tmp/config"
export XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
export HOME="$tmp/home"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export TMPDIR="$tmp"
export QT_QPA_PLATFORM=offscreen
export VESKO_LOOPBACK_ONLY=1
export VESKO_DEVICE_HOST=127.0.0.1
export VESKO_DEVICE_PORT="${VESKO_TEST_DEVICE_PORT:-9}"
export VESKO_DEVICE_HTTP_PORT="${VESKO_TEST_DEVICE_HTTP_PORT:-9}"
export VESKO_UPDATE_URL="${VESKO_TEST_UPDATE_URL:-http://127.0.0.1:9/}"
export VESKO_INSTANCE_KEY="vesko-test-$$-$(basename "$tmp")"
"$@"
