#!/bin/sh
# Installs what building, running, testing and the benchmarks need on Debian 12 (as
# root; pigz is the gzip export's benchmark baseline, python3-cryptography makes the
# TLS tests' certificates).
# Quiet when everything is already there.
set -e
PKGS="g++ cmake ninja-build pkg-config python3 zlib1g-dev libdeflate-dev libgl-dev \
qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev qt6-5compat-dev \
qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates \
qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-dialogs \
qml6-module-qtquick-shapes qml6-module-qt-labs-platform qml6-module-qt-labs-settings \
qml6-module-qtcore qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qttest \
qml6-module-qt5compat-graphicaleffects qml6-module-qtpositioning xvfb xauth \
geographiclib-tools python3-cryptography clang libclang-rt-14-dev qt6-translations-l10n pigz"
missing=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages:$missing (run as root to install them)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing
fi
