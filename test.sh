#!/usr/bin/env bash
# Installs what is missing, then checks Veltro in two builds:
# - build-test: every test, under AddressSanitizer and UndefinedBehaviorSanitizer, with QT_NO_DEBUG
#   and NDEBUG as the program ships, warnings as errors. It is compiled with clang, which builds the
#   instrumented code two to three times quicker than GCC, the program's layers in batches of sixteen
#   files (a quarter less compile time from a clean clone; the tests compile one file at a time);
# - build-release: the program and the test-side tools optimised as they ship (Release, warnings as
#   errors), compiled in batches of sixteen files, with the tools' own tests run against them. clang
#   again: it compiles the optimised batches in about two thirds of GCC's time.
# VELTRO_RELEASE_CHECK=0 leaves the Release build out, for a quicker run by hand.
# Arguments go to ctest (for example ./test.sh -R tst_time); VELTRO_JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=${VELTRO_JOBS:-$(nproc)}
cmake -S . -B build-test -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRO_SANITIZE=ON \
    -DVELTRO_SHARED_LAYERS=ON -DVELTRO_WERROR=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" "$@"
if [ "${VELTRO_RELEASE_CHECK:-1}" = 0 ]; then
    exit 0
fi
cmake -S . -B build-release -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=Release -DVELTRO_WERROR=ON \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build build-release -j "$jobs" --target veltro veltro_tools
ctest --test-dir build-release --output-on-failure -j "$jobs" -L tool "$@"
