#!/usr/bin/env bash
# Installs what is missing, builds Veltro and starts the board.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target veltro
exec build/src/veltro "$@"
