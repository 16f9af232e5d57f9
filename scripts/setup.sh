#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build Veltro, and fetches the built-in fonts.
# A second run on a ready machine installs and downloads nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    g++ clang-19 libclang-rt-19-dev cmake ninja-build pkg-config mold
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-image-formats-plugins qt6-translations-l10n libgl-dev
    nlohmann-json3-dev libfontconfig-dev libzip-dev zlib1g-dev libqrencode-dev qtkeychain-qt6-dev libssl-dev
    libbenchmark-dev espeak-ng g++-mingw-w64-x86-64-posix
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    chromium poppler-utils zbar-tools
    fonts-noto-cjk fonts-noto-color-emoji
    xvfb xauth xdotool
)
# npm may come from Debian's npm package or with a separately installed Node.js.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Jua and Gaegu (SIL Open Font License) are compiled into the program's resources.
fetch_font() { # package version path-in-package target
    local target="resources/fonts/$4"
    [ -s "$target" ] && return 0
    local tmp
    tmp=$(mktemp -d)
    (cd "$tmp" && npm pack --silent "$1@$2" >/dev/null)
    tar -xzf "$tmp"/*.tgz -C "$tmp" "package/$3"
    mkdir -p resources/fonts
    mv "$tmp/package/$3" "$target"
    rm -rf "$tmp"
}
fetch_font @expo-google-fonts/jua 0.4.1 400Regular/Jua_400Regular.ttf Jua-Regular.ttf
fetch_font @expo-google-fonts/gaegu 0.4.1 400Regular/Gaegu_400Regular.ttf Gaegu-Regular.ttf
fetch_font @expo-google-fonts/gaegu 0.4.1 700Bold/Gaegu_700Bold.ttf Gaegu-Bold.ttf
