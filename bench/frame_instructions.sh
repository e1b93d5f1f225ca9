#!/bin/sh
# Instructions a frame of the stress stage (Direct3D 32) for crowds of several sizes, counted by
# callgrind over the measured frames of bench_play alone, and the slope of the growth between
# each size and the next: log(instructions ratio) / log(charas ratio), 1 for a cost that grows
# as the objects do, 2 for one that grows with their square.
#
#   bench/frame_instructions.sh [BUILD [FRAMES [CHARAS...]]]
#
# BUILD is the build folder (default build), FRAMES the measured frames (default 20, after
# bench_play's 60 warm-up frames, which run uncounted), CHARAS the crowds (default 120 480 1920).
# With SPREAD=1 the stage is widened with the crowd (40 columns for each 120 charas), so that
# every crowd stands as densely as the default one.
set -eu
build=${1:-build}
frames=${2:-20}
if [ $# -gt 2 ]; then shift 2; sizes="$*"; else sizes="120 480 1920"; fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
previous=""
for charas in $sizes; do
    mkdir "$out/$charas"
    columns=40
    if [ "${SPREAD:-0}" = 1 ] && [ "$charas" -gt 120 ]; then columns=$((40 * charas / 120)); fi
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
        --callgrind-out-file="$out/$charas/callgrind.%p" "$build/bench/bench_play" --device d3d32 \
        --charas "$charas" --columns "$columns" --frames "$frames" >"$out/$charas/log" 2>&1
    # The parent process counts nothing; the device's child holds the measured frames.
    total=$(cat "$out/$charas"/callgrind.* | awk '/^totals:/ { if ($2 > max) max = $2 } END { print max + 0 }')
    perframe=$(awk -v t="$total" -v f="$frames" 'BEGIN { printf "%.0f", t / f }')
    if [ -n "$previous" ]; then
        set -- $previous
        slope=$(awk -v n1="$1" -v i1="$2" -v n2="$charas" -v i2="$perframe" \
            'BEGIN { printf "%.2f", log(i2 / i1) / log(n2 / n1) }')
        echo "charas $charas: $perframe instructions a frame; slope from $1 charas $slope"
    else
        echo "charas $charas: $perframe instructions a frame"
    fi
    previous="$charas $perframe"
done
