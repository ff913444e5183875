#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs every test
# under CTest (offscreen, per-test timeout). CTest's summary is the last thing printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --test
build=${BALCORA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)"
