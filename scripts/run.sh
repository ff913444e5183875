#!/usr/bin/env bash
# Installs what is missing, builds, and starts Balcora. Without BALCORA_HOME the program home is
# ./build/home, where the first start creates the delivered database in "dados".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${BALCORA_BUILD_DIR:-$root/build}
export BALCORA_HOME=${BALCORA_HOME:-$build/home}
mkdir -p "$BALCORA_HOME"
exec "$build/bin/Balcora"
