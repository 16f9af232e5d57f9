#!/usr/bin/env bash
# Times start to first painted frame of the board against a bare Qt Widgets window, alternating the
# runs so all see the same machine load, and reports the medians, each board's ratio to the bare window
# and the peak resident memory of each.
#   bench/measure_start.sh build-bench/bench [runs] [--empty-class]
# The board starts on the three-year class; --empty-class also times it on an empty class.
set -euo pipefail
dir=${1:?usage: measure_start.sh path/to/build-bench/bench [runs] [--empty-class]}
shift
runs=30
variants="bare board"
for arg in "$@"; do
    case $arg in
    --empty-class) variants="$variants fresh" ;;
    *[!0-9]* | '') echo "measure_start.sh: unknown argument $arg" >&2; exit 2 ;;
    *) runs=$arg ;;
    esac
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
run() {
    case $1 in
    bare) "$dir/start_window" empty ;;
    board) "$dir/start_board" ;;
    fresh) "$dir/start_board" fresh ;;
    esac
}
for variant in $variants; do run "$variant" >/dev/null 2>&1; done # warm the file cache, write the documents
for ((i = 0; i < runs; ++i)); do
    for variant in $variants; do
        start=$(date +%s%N)
        peak=$(run "$variant" 2>/dev/null)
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
