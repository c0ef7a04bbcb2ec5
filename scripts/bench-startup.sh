#!/usr/bin/env bash
# Start-up time of the whole program, as a player meets it: from the launch to the first drawn
# frame of the interactive start screen (loading screen done, start screen shown, its frame
# presented). Runs the real program with --exit-when-ready many times and prints, per binary
# and mode, the median and the best of:
#   ready  launch -> the start screen's first frame finished (the program's own wall clock)
#   exit   launch -> the process has exited (ready plus tearing down)
#
#   bash scripts/bench-startup.sh [-n RUNS] [-c CORES] [-b BINARY]... [MODE]...
#
# MODE: offscreen (SDL's offscreen driver, a real GL context and no display), xvfb (a real window
# on an X server: $DISPLAY if set, else an Xvfb of its own for the run), headless (no window, no
# GL). Default: offscreen xvfb headless. Sound goes to SDL's dummy driver, so the sounds are
# decoded as with a sound card. -b may be given more than once (say a kept copy of the binary
# before a change and the one after): the runs alternate between them, so both see the same
# load on a shared machine. -c pins every run to those cores (taskset), e.g. -c 4-7.
# Default: 20 runs of build/release/stillfire, unpinned.
set -euo pipefail

runs=20
cores=""
binaries=()
modes=()
here="$(cd "$(dirname "$0")/.." && pwd)"

while (($#)); do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        -c) cores="$2"; shift 2 ;;
        -b) binaries+=("$2"); shift 2 ;;
        -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        offscreen|xvfb|headless) modes+=("$1"); shift ;;
        *) echo "bench-startup: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
    esac
done
((${#binaries[@]})) || binaries=("$here/build/release/stillfire")
((${#modes[@]})) || modes=(offscreen xvfb headless)
for b in "${binaries[@]}"; do
    [[ -x "$b" ]] || { echo "bench-startup: no program at $b (build it first)" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display="${DISPLAY:-}"
start_xvfb() {
    [[ -n "$display" ]] && return 0
    command -v Xvfb >/dev/null || { echo "bench-startup: xvfb mode needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
    # Xvfb picks a free display and writes its number once it accepts clients.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.05
    done
    [[ -s "$work/display" ]] || { echo "bench-startup: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 2; }
    display=":$(tr -d '[:space:]' <"$work/display")"
}

# One launch; appends "ready exit" in seconds to $3.
run_once() {
    local binary="$1" mode="$2" out="$3" log="$work/stderr"
    local -a env_args=(SDL_AUDIODRIVER=dummy) flags=(--exit-when-ready --save :memory:)
    case "$mode" in
        offscreen) env_args+=(SDL_VIDEODRIVER=offscreen) ;;
        xvfb) env_args+=(DISPLAY="$display") ;;
        headless) flags+=(--headless) ;;
    esac
    local -a pin=()
    [[ -n "$cores" ]] && pin=(taskset -c "$cores")
    local t0 t1
    t0=$EPOCHREALTIME
    env "${env_args[@]}" "${pin[@]}" "$binary" "${flags[@]}" 2>"$log" >/dev/null || {
        echo "bench-startup: $binary ($mode) failed:" >&2
        cat "$log" >&2
        exit 1
    }
    t1=$EPOCHREALTIME
    local ready
    ready="$(sed -n 's/^stillfire: ready at frame [0-9]*, wall clock \([0-9.]*\) s$/\1/p' "$log")"
    [[ -n "$ready" ]] || { echo "bench-startup: $binary ($mode) never said it was ready:" >&2; cat "$log" >&2; exit 1; }
    echo "$t0 $ready $t1" | awk '{printf "%.4f %.4f\n", $2 - $1, $3 - $1}' >>"$out"
}

summary() {
    # median and best of one column
    sort -n | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                    printf "median %.3f s  best %.3f s", m, v[1]}'
}

for mode in "${modes[@]}"; do
    [[ "$mode" == xvfb ]] && start_xvfb
    for i in "${!binaries[@]}"; do : >"$work/times.$i"; done
    for _ in $(seq "$runs"); do
        for i in "${!binaries[@]}"; do run_once "${binaries[$i]}" "$mode" "$work/times.$i"; done
    done
    for i in "${!binaries[@]}"; do
        printf '%-9s %s (%d runs)\n' "$mode" "${binaries[$i]}" "$runs"
        printf '  ready: %s\n' "$(cut -d' ' -f1 "$work/times.$i" | summary)"
        printf '  exit:  %s\n' "$(cut -d' ' -f2 "$work/times.$i" | summary)"
    done
done
