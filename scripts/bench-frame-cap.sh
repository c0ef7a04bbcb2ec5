#!/usr/bin/env bash
# What the frame-rate cap saves: the same stretch of windowed play (the built-in player, seed 1,
# SECONDS of real time, which the game's steps follow) at each cap, side by side on their own
# cores and their own virtual display, with the CPU time each used. Prints one line per cap and
# each one's share of the uncapped run's CPU time.
#   bash scripts/bench-frame-cap.sh [SECONDS]    (default 60; needs the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/frame-cap
mkdir -p "$out"
caps=(display 60 30)
cores=(0-3 4-7 8-11)

run() {  # cap cores display
  local cap=$1 cores=$2 display=$3
  Xvfb ":$display" -screen 0 1080x1920x24 > /dev/null 2>&1 &
  local xvfb=$!
  sleep 2
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy taskset -c "$cores" /usr/bin/time -f "%U %S" -o "$out/$cap.time" \
    timeout -s INT "$seconds" build/release/stillfire --autoplay --seed 1 --save :memory: --frame-rate "$cap" \
    --report "$out/$cap.json" > "$out/$cap.log" 2>&1 || true
  kill "$xvfb"
}

for i in "${!caps[@]}"; do run "${caps[$i]}" "${cores[$i]}" "$((190 + i))" & done
wait
uncapped=$(tail -1 "$out/display.time" | awk '{print $1 + $2}')
for cap in "${caps[@]}"; do
  cpu=$(tail -1 "$out/$cap.time" | awk '{print $1 + $2}')
  frames=$(grep -o '"frames": *[0-9]*' "$out/$cap.json" | head -1 | grep -o '[0-9]*$')
  awk -v cap="$cap" -v cpu="$cpu" -v frames="$frames" -v base="$uncapped" -v s="$seconds" \
    'BEGIN { printf "cap %-8s %6d frames in %d s (%5.1f a second)  CPU %7.1f s  %5.1f ms a frame  %5.1f %% of uncapped\n",
             cap, frames, s, frames / s, cpu, 1000 * cpu / frames, 100 * cpu / base }'
done
