#!/usr/bin/env bash
# The long checks a maintainer runs before a release, with the figures a note quotes:
#  1. the sanitizer build (address and undefined behaviour) plays several seeds headless;
#     every report of either sanitizer fails the script;
#  2. a long release run has its resident memory sampled once a second, and the slope after
#     the warm-up is printed (MiB per million frames; flat is about 0).
#   bash scripts/soak.sh [FRAMES_PER_SEED] [LONG_RUN_FRAMES]    (defaults 200000 and 2000000)
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-200000}"
long="${2:-2000000}"
seeds=(1 3 7 11)
out=build/soak
mkdir -p "$out"

echo "== sanitizer build"
cmake --preset asan > /dev/null
cmake --build --preset asan --target stillfire > /dev/null
status=0
for seed in "${seeds[@]}"; do
  log="$out/asan-seed$seed.log"
  start=$(date +%s.%N)
  rc=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    build/asan/stillfire --headless --autoplay --frames "$frames" --seed "$seed" --save :memory: \
    --report "$out/asan-seed$seed.json" > "$log" 2>&1 || rc=$?
  end=$(date +%s.%N)
  reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" || true)
  won=$(grep -o '"levelsWon": *[0-9]*' "$out/asan-seed$seed.json" 2>/dev/null | grep -o '[0-9]*$' || echo "?")
  printf 'seed %-3s %8s frames  %6.1f s  levels won %-3s  exit %s  sanitizer reports %s\n' \
    "$seed" "$frames" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$won" "$rc" "$reports"
  if [ "$reports" != "0" ] || [ "$rc" != "0" ]; then status=1; echo "  see $log" >&2; fi
done

echo "== resident memory over $long frames (release)"
cmake --preset release > /dev/null
cmake --build --preset release --target stillfire > /dev/null
build/release/stillfire --headless --autoplay --frames "$long" --seed 5 --save :memory: \
  --report "$out/long.json" > "$out/long.log" 2>&1 &
pid=$!
samples="$out/rss.tsv"
: > "$samples"
t=0
while kill -0 "$pid" 2> /dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
  [ -n "$rss" ] && printf '%s\t%s\n' "$t" "$rss" >> "$samples"
  sleep 1
  t=$((t + 1))
done
wait "$pid" || status=1
seconds=$t
# Least squares over the samples after the first fifth (the warm-up), in MiB per second, then
# per million frames at this run's pace.
awk -v frames="$long" -v seconds="$seconds" '
  { t[NR] = $1; r[NR] = $2 / 1024 }
  END {
    from = int(NR / 5) + 1; n = 0
    for (i = from; i <= NR; ++i) { n++; sx += t[i]; sy += r[i]; sxx += t[i] * t[i]; sxy += t[i] * r[i] }
    if (n < 2) { print "too few samples"; exit }
    slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
    min = r[from]; max = r[from]
    for (i = from; i <= NR; ++i) { if (r[i] < min) min = r[i]; if (r[i] > max) max = r[i] }
    per_million = seconds > 0 ? slope * seconds / (frames / 1000000) : 0
    printf "%d samples over %d s: %.1f-%.1f MiB after warm-up, slope %.3f MiB per million frames\n", NR, seconds, min, max, per_million
  }' "$samples"
exit "$status"
