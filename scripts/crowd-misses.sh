#!/usr/bin/env bash
# Counts what a frame of the crowd benchmark does per enemy, independent of the machine's speed:
# instructions and cache misses under valgrind's cache simulator, for the frames only (the
# crowd's building and warming are not counted). The simulated last-level cache is 1 MiB, the
# second-level cache of this machine and of many phones' big cores; pass another size in bytes
# as the third argument.
#   scripts/crowd-misses.sh [BENCH] [SIZES] [LL_BYTES]
#   scripts/crowd-misses.sh build/release/bench/stillfire_bench "10 30 100 300"
# Per size it prints: enemies, instructions per enemy per frame, last-level misses per enemy
# per frame. Leaves the full profile in build/crowd-misses/cg.N.out for callgrind_annotate.
set -euo pipefail
bench=${1:-build/release/bench/stillfire_bench}
sizes=${2:-"30 300"}
ll=${3:-1048576}
frames=${STILLFIRE_CROWD_FRAMES:-40}
command -v valgrind >/dev/null || { echo "crowd-misses: valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
out=build/crowd-misses
mkdir -p "$out"
printf '%8s %14s %14s\n' enemies instr/enemy LLmiss/enemy
for n in $sizes; do
    STILLFIRE_CROWD_FRAMES=$frames valgrind --tool=callgrind --instr-atstart=no --cache-sim=yes \
        --D1=49152,12,64 --LL="$ll",16,64 --callgrind-out-file="$out/cg.$n.out" \
        "$bench" --benchmark_filter="BM_CrowdFrame/enemies:$n/" >"$out/log.$n" 2>&1 ||
        { echo "crowd-misses: the run of $n enemies failed, see $out/log.$n" >&2; exit 1; }
    # The totals line of the profile: Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw.
    read -r ir _ _ _ _ _ _ dlmr dlmw < <(grep '^totals:' "$out/cg.$n.out" | cut -d' ' -f2-)
    awk -v n="$n" -v f="$frames" -v ir="$ir" -v m="$((dlmr + dlmw))" \
        'BEGIN { printf "%8d %14.0f %14.1f\n", n, ir / (n * f), m / (n * f) }'
done
