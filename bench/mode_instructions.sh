#!/bin/sh
# Instructions a frame of the whole game in each drawing mode, counted by callgrind over
# cGameManager::RunFrame() alone: the stress stage (or STAGE) run to frame 260 less the same run
# to frame 60, over 200, under the harness's virtual clock, so that the count is the same from
# run to run whatever the machine's load.
#   bench/mode_instructions.sh [BUILD_FOLDER [MODES [STAGE]]]
# (defaults: build, "d3d32 d3d16", the stress stage of the stage generator). Each mode's System.ini
# is the one bench/modes.sh gives it; each figure comes with its ratio to the first mode's.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
MODES=${2:-d3d32 d3d16}
STAGE=${3:-'data\stg4\Stress.stg4_001'}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/tools/stage-generator/quillbramwood-stage-generator" "$WORK/game" >/dev/null
mkdir -p "$WORK/runtime"
. "$ROOT/bench/mode_settings.sh"
# count MODE FRAMES: the instructions of RunFrame over a run closed at that frame.
count() {
  ini "$1" >"$WORK/game/System.ini"
  printf 'clock virtual\nclose %s\n' "$2" >"$WORK/script.txt"
  rm -f "$WORK"/callgrind.*
  (cd "$WORK/game" && exec env XDG_RUNTIME_DIR="$WORK/runtime" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    QUILLBRAMWOOD_SCRIPT="$WORK/script.txt" valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect='cGameManager::RunFrame()' --callgrind-out-file="$WORK/callgrind.%p" \
    "$BUILD/quillbramwood" "$STAGE") >"$WORK/log" 2>&1 || { echo "mode_instructions.sh: $1 failed" >&2; cat "$WORK/log" >&2; exit 1; }
  cat "$WORK"/callgrind.* | awk '/^totals:/ { s += $2 } END { print s + 0 }'
}
first=""
for mode in $MODES; do
  short=$(count "$mode" 60)
  long=$(count "$mode" 260)
  perframe=$(awk -v a="$short" -v b="$long" 'BEGIN { printf "%.0f", (b - a) / 200 }')
  [ -z "$first" ] && first=$perframe
  echo "$mode: $perframe instructions a frame ($(awk -v a="$perframe" -v b="$first" 'BEGIN { printf "%.3f", a / b }') x $(echo $MODES | cut -d' ' -f1))"
done
