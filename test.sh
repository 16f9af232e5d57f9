#!/usr/bin/env bash
# Installs what is missing, then builds Veltro twice and runs every test in each build: with
# AddressSanitizer and UndefinedBehaviorSanitizer, and as it ships (Release, warnings as errors).
# Arguments go to ctest (for example ./test.sh -R tst_time); VELTRO_JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=${VELTRO_JOBS:-$(nproc)}
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTRO_SANITIZE=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" "$@"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRO_WERROR=ON >/dev/null
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs" "$@"
