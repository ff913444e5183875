#!/usr/bin/env bash
# Installs the Debian packages Balcora needs to build and test; calls apt-get only for the
# packages that are missing, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n libsqlite3-dev libgl-dev
    libzint-dev libxlsxwriter-dev libcups2-dev libsodium-dev zlib1g-dev libdeflate-dev
    fonts-liberation2
)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(cups-daemon cups-client poppler-utils qpdf python3 zbar-tools)
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Instalando: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
