#!/usr/bin/env bash
# Times the real program from its start to the board page's first painted frame, against a bare Qt
# Widgets window shown the same way on the same screen, alternating the runs so all see the same
# machine load, and reports the medians, each board's ratio to the bare window and the peak resident
# memory of each.
#   bench/measure_start.sh path/to/build-bench [runs] [--empty-class] [--program path/to/veltro]
# The program is the one ./run.sh starts (build-bench/src/veltro unless --program names another build
# of it), with its sound player, stores and single-instance guard; a preloaded hook
# (bench/first_paint_hook.cpp) ends it right after that frame. It starts on the three-year class;
# --empty-class also times it on an empty class. Each class lives in a home of its own under
# $VELTRO_BENCH_DIR (default: a folder in /tmp), written once before the timed runs and kept between
# them, as a classroom computer keeps its files from one day to the next.
set -euo pipefail
build=${1:?usage: measure_start.sh path/to/build-bench [runs] [--empty-class] [--program path/to/veltro]}
shift
runs=30
variants="bare board"
program=$build/src/veltro
while (($#)); do
    case $1 in
    --empty-class) variants="$variants fresh" ;;
    --program) program=${2:?--program needs a path}; shift ;;
    *[!0-9]* | '') echo "measure_start.sh: unknown argument $1" >&2; exit 2 ;;
    *) runs=$1 ;;
    esac
    shift
done
hook=$(realpath "$build/bench/libfirst_paint_hook.so")
base=${VELTRO_BENCH_DIR:-/tmp/veltro-bench-start}
# One full-HD screen for every run.
mkdir -p "$base"
cat >"$base/screen.json" <<'JSON'
{ "screens": [ { "name": "board", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
export QT_QPA_PLATFORM="offscreen:configfile=$base/screen.json"
unset DBUS_SESSION_BUS_ADDRESS
# The runtime folder lies in memory, as a desktop session's /run/user folder does, where the memory folder
# is at hand.
runtime_base=$base
if [[ -d /dev/shm && -w /dev/shm ]]; then runtime_base=/dev/shm/veltro-bench-start-$(id -u); fi
home() {
    local dir=$base/$1 run=$runtime_base/$1-run
    mkdir -p "$dir/home" "$dir/data" "$dir/config" "$dir/cache" "$dir/tmp" "$run"
    chmod 700 "$run"
    echo "HOME=$dir/home XDG_DATA_HOME=$dir/data XDG_CONFIG_HOME=$dir/config XDG_CACHE_HOME=$dir/cache TMPDIR=$dir/tmp XDG_RUNTIME_DIR=$run"
}
# The homes are made before the timed runs: a run times the program alone.
three_year=$(home three-year)
empty_class=$(home empty-class)
run() {
    case $1 in
    bare) env VELTRO_FIRST_PAINT=bare-window LD_PRELOAD="$hook" "$build/bench/start_window" ;;
    board) env $three_year LD_PRELOAD="$hook" "$program" ;;
    fresh) env $empty_class LD_PRELOAD="$hook" "$program" ;;
    esac
}
# The hook ends the board without its closing steps; the instance lock and socket that closing takes away
# are taken away before the next run, so each start is the day's ordinary one and not a start after a crash.
tidy() {
    rm -f "$runtime_base"/*-run/veltro.lock "$runtime_base"/*-run/veltro.socket
}
env $three_year "$build/bench/start_document" three-year
env $empty_class "$build/bench/start_document" empty
for variant in $variants; do tidy; run "$variant" >/dev/null 2>&1; done # warm the file cache
for ((i = 0; i < runs; ++i)); do
    for variant in $variants; do
        tidy
        start=$(date +%s%N)
        peak=$(run "$variant" 2>/dev/null | tail -n 1)
        end=$(date +%s%N)
        echo "$variant $(((end - start) / 1000)) $peak"
    done
done | awk -v variants="$variants" '
    { us[$1, ++n[$1]] = $2; kb[$1, n[$1]] = $3 }
    function median(v, k,   i, j, t, a) {
        for (i = 1; i <= n[v]; ++i) a[i] = (k ? kb[v, i] : us[v, i])
        for (i = 2; i <= n[v]; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((n[v] + 1) / 2)]
    }
    END {
        label["bare"] = "bare window"; label["board"] = "three-year class"; label["fresh"] = "empty class"
        e = median("bare", 0); em = median("bare", 1)
        printf "runs %d each\n", n["bare"]
        printf "%-17s %8.1f ms, peak %.1f MiB\n", label["bare"] ":", e / 1000, em / 1024
        count = split(variants, v, " ")
        for (i = 2; i <= count; ++i) {
            b = median(v[i], 0); bm = median(v[i], 1)
            printf "%-17s %8.1f ms, peak %.1f MiB; ratio: time %.2fx, memory %.2fx\n", label[v[i]] ":", b / 1000, bm / 1024, b / e, bm / em
        }
    }'
