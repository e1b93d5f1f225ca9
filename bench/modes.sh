#!/bin/sh
# The whole game in each drawing mode, beside Direct3D 32 from the same run: the stress stage's
# frame and the demo's Boss stage (CPU of the process a frame: a run of 660 frames less a run of
# 60 under the harness's virtual clock, over 600), and the title idling (share of a core and
# wake-ups a second, all threads). The modes take turns within each round, so that the load of a
# shared machine falls on all of them alike; each figure is the median of the rounds, and each
# ratio the median of the rounds' ratios to Direct3D 32.
# Goals: the stress frame of every mode at most 1.5 times Direct3D 32's, the idle title at most
# 1.2 times its CPU and wake-ups.
# Usage: bench/modes.sh [BUILD_FOLDER [ROUNDS [IDLE_SECONDS [CPU [OTHER_BUILD_FOLDER]]]]]
#        (defaults: build, 3, 10, not pinned; IDLE_SECONDS 0 skips the idle title)
# With CPU every run is pinned to that core (taskset). With OTHER_BUILD_FOLDER each mode runs
# in both builds by turns (a tree before a change beside the tree after it), and each build
# gets its table. MODES (environment) names the modes to run, d3d32 among them.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
ROUNDS=${2:-3}
IDLE_SECONDS=${3:-10}
PIN=${4:-}
OTHER=""
[ -n "${5:-}" ] && OTHER=$(cd "$5" && pwd)
TICKS=$(getconf CLK_TCK)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/tools/stage-generator/quillbramwood-stage-generator" "$WORK/game" >/dev/null
mkdir -p "$WORK/runtime"
PINNED=""
[ -n "$PIN" ] && PINNED="taskset -c $PIN"
printf 'clock virtual\nclose 60\n' >"$WORK/short.txt"
printf 'clock virtual\nclose 660\n' >"$WORK/long.txt"

# The modes run, each with the System.ini of bench/mode_settings.sh.
MODES=${MODES:-d3d32 dd32 dd16 dd8 d3d16}
# The builds by their number in the figures: 1 is BUILD_FOLDER, 2 OTHER_BUILD_FOLDER.
BUILDS=1
[ -n "$OTHER" ] && BUILDS="1 2"
EXE="$BUILD/quillbramwood"
use() { if [ "$1" = 2 ]; then EXE="$OTHER/quillbramwood"; else EXE="$BUILD/quillbramwood"; fi; }
. "$ROOT/bench/mode_settings.sh"

# run MODE SCRIPT STAGE: the CPU milliseconds of one run and its peak memory in KB.
run() {
  ini "$1" >"$WORK/game/System.ini"
  (cd "$WORK/game" && exec env XDG_RUNTIME_DIR="$WORK/runtime" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    QUILLBRAMWOOD_SCRIPT="$2" /usr/bin/time -f '%U %S %M' -o "$WORK/time.txt" $PINNED "$EXE" "$3") \
    >/dev/null 2>&1 || { echo "modes.sh: $1 $3 failed" >&2; exit 1; }
  awk '{ printf "%.0f %d\n", ($1 + $2) * 1000, $3 }' "$WORK/time.txt"
}

# frame MODE STAGE: CPU milliseconds a frame, and the long run's peak memory.
frame() {
  set -- "$1" "$2" "$(run "$1" "$WORK/short.txt" "$2")"
  set -- "$1" "$2" "$3" "$(run "$1" "$WORK/long.txt" "$2")"
  echo "$3 $4" | awk '{ printf "%.3f %d\n", ($3 - $1) / 600, $4 }'
}

# One line a thread: voluntary and involuntary switches, CPU ticks.
threads() {
  for task in /proc/"$1"/task/*; do
    awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 }
         END { printf "%s %s ", v, n }' "$task/status" 2>/dev/null || continue
    sed 's/^.*) //' "$task/stat" | awk '{ print $12 + $13 }' 2>/dev/null || echo 0
  done | awk '{ s += $1 + $2; t += $3 } END { print s, t }'
}

# idle MODE: share of a core (%) and wake-ups a second of the title idling.
idle() {
  ini "$1" >"$WORK/game/System.ini"
  (cd "$WORK/game" && exec env XDG_RUNTIME_DIR="$WORK/runtime" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    $PINNED "$EXE") >/dev/null 2>&1 &
  pid=$!
  sleep 3
  before=$(threads "$pid")
  sleep "$IDLE_SECONDS"
  after=$(threads "$pid")
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$before $after" | awk -v hz="$TICKS" -v w="$IDLE_SECONDS" '{ printf "%.2f %.0f\n", 100 * ($4 - $2) / hz / w, ($3 - $1) / w }'
}

: >"$WORK/figures"
round=1
while [ "$round" -le "$ROUNDS" ]; do
  for mode in $MODES; do
    for b in $BUILDS; do
      use "$b"
      echo "$round $b:$mode stress $(frame "$mode" 'data\stg4\Stress.stg4_001')" >>"$WORK/figures"
      echo "$round $b:$mode boss $(frame "$mode" 'data\stg4\Boss.stg4_001')" >>"$WORK/figures"
      [ "$IDLE_SECONDS" -gt 0 ] && echo "$round $b:$mode idle $(idle "$mode")" >>"$WORK/figures"
    done
  done
  round=$((round + 1))
done

# The median of a column of numbers.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# figure BUILD:MODE MEASURE COLUMN: the median over the rounds; ratio ...: the median of the
# ratios to Direct3D 32 of the same build and round.
figure() { awk -v m="$1" -v k="$2" -v c="$3" '$2 == m && $3 == k { print $c }' "$WORK/figures" | median; }
ratio() {
  awk -v m="$1" -v k="$2" -v c="$3" -v d="${1%%:*}:d3d32" '$3 == k && $2 == d { base[$1] = $c } $3 == k && $2 == m { v[$1] = $c }
    END { for (r in v) if (base[r] > 0) print v[r] / base[r] }' "$WORK/figures" | median
}

echo "$ROUNDS rounds, pinned: ${PIN:-no}, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for b in $BUILDS; do
  [ -n "$OTHER" ] && { use "$b"; echo "build: $(dirname "$EXE")"; }
  printf '%-6s | %-20s | %-18s | %-16s | %-30s\n' mode "stress frame (x)" "boss frame (x)" "stress peak MB" "idle CPU (x), wake-ups (x)"
  for mode in $MODES; do
    tag="$b:$mode"
    idleText="-"
    [ "$IDLE_SECONDS" -gt 0 ] && idleText=$(printf '%.2f %% (%.2f), %.0f/s (%.2f)' "$(figure $tag idle 4)" "$(ratio $tag idle 4)" \
                                            "$(figure $tag idle 5)" "$(ratio $tag idle 5)")
    printf '%-6s | %6.2f ms (%5.2f)    | %5.2f ms (%5.2f)   | %6.1f           | %s\n' "$mode" \
      "$(figure $tag stress 4)" "$(ratio $tag stress 4)" "$(figure $tag boss 4)" "$(ratio $tag boss 4)" \
      "$(echo "$(figure $tag stress 5)" | awk '{ print $1 / 1024 }')" "$idleText"
  done
done
