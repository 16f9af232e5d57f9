#!/usr/bin/env bash
# Compiles the Windows-only code in src/platform/win with the mingw-w64 cross compiler, warnings as
# errors, so a slip in code that only a Windows build reaches shows up on Linux too. Each source file
# and each header (as a file of its own) is compiled; those files include no Qt header.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=${VELTRO_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "missing $cxx: run scripts/setup.sh" >&2
    exit 1
fi
flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor -Werror
       -DUNICODE -D_UNICODE -DQ_OS_WIN -Isrc)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count=0
shopt -s nullglob
for file in src/platform/win/*.cpp src/platform/win/*.h; do
    unit=$file
    if [[ $file == *.h ]]; then
        unit="$out/$(basename "$file" .h)_header.cpp"
        printf '#include "%s"\n' "${file#src/}" >"$unit"
    fi
    "$cxx" "${flags[@]}" -c "$unit" -o "$out/$count.o"
    count=$((count + 1))
done
echo "compiled $count Windows files with $cxx"
