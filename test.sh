#!/bin/sh
# Sets up a Debian 12 machine (as root), builds and runs every test through CTest,
# offscreen, with loopback-only endpoints.
set -e
cd "$(dirname "$0")"
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
export VESKO_LOOPBACK_ONLY=1
export VESKO_DEVICE_HOST=127.0.0.1
export VESKO_DEVICE_PORT=9
export VESKO_DEVICE_HTTP_PORT=9
export VESKO_UPDATE_URL=http://127.0.0.1:9/
# Tests build without debug info and without ahead-of-time QML compilation: the
# same code, a much shorter build on small machines.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESKO_BUILD_TESTS=ON -DVESKO_QML_CACHEGEN=OFF >/dev/null
cmake --build build
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs" "$@"
