#!/usr/bin/env bash
# Installs what is missing, builds Veltro with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test, then builds it as it ships (Release, warnings as errors) and runs every test there too.
# VELTRO_RELEASE_CHECK=0 leaves the Release build out, for a quicker run by hand.
# Arguments go to ctest (for example ./test.sh -R tst_time); VELTRO_JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=${VELTRO_JOBS:-$(nproc)}
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTRO_SANITIZE=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" "$@"
if [ "${VELTRO_RELEASE_CHECK:-1}" = 0 ]; then
    exit 0
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRO_WERROR=ON >/dev/null
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs" "$@"
