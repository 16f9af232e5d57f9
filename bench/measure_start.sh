#!/usr/bin/env bash
# Times start to first painted window of the program against a bare Qt Widgets window, alternating
# the two so both see the same machine load, and reports the medians, their ratio and the peak
# resident memory of each.
#   bench/measure_start.sh build-bench/bench/start_window [runs]
set -euo pipefail
bin=${1:?usage: measure_start.sh path/to/start_window [runs]}
runs=${2:-30}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$bin" empty >/dev/null 2>&1 && "$bin" >/dev/null 2>&1 # warm the file cache
for ((i = 0; i < runs; ++i)); do
    for variant in empty board; do
        start=$(date +%s%N)
        peak=$("$bin" "$variant" 2>/dev/null)
        end=$(date +%s%N)
        echo "$variant $(((end - start) / 1000)) $peak"
    done
done | awk '
    { us[$1, ++n[$1]] = $2; kb[$1, n[$1]] = $3 }
    function median(v, k,   i, j, t, a) {
        for (i = 1; i <= n[v]; ++i) a[i] = (k ? kb[v, i] : us[v, i])
        for (i = 2; i <= n[v]; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((n[v] + 1) / 2)]
    }
    END {
        e = median("empty", 0); b = median("board", 0); em = median("empty", 1); bm = median("board", 1)
        printf "runs %d each\n", n["empty"]
        printf "empty window: %.1f ms, peak %.1f MiB\n", e / 1000, em / 1024
        printf "board start:  %.1f ms, peak %.1f MiB\n", b / 1000, bm / 1024
        printf "ratio: time %.2fx, memory %.2fx\n", b / e, bm / em
    }'
