#!/usr/bin/env bash
# Configures and builds Balcora in ./build (or $BALCORA_BUILD_DIR): a Release build, the type the
# package ships, with warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BALCORA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBALCORA_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
