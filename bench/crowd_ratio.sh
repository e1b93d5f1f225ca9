#!/bin/sh
# The crowd's CPU a frame over the default frame's, for two builds by turns: each round runs
# bench_play at 120 and at 480 charas (Direct3D 32) with each build, one after the other on one
# core, and takes each run's median CPU a frame.
#
#   bench/crowd_ratio.sh BEFORE_BUILD AFTER_BUILD [ROUNDS [CORE [FRAMES]]]
#
# (defaults: 30 rounds, core 3, 150 frames after bench_play's 60 warm-up frames). On a shared
# virtual machine a core's speed changes by up to 1.8 times for tens of seconds at a time, with
# what runs beside it on the host, and not on every core at once: a round whose two runs fall
# on either side of such a change gives a ratio far off. So besides the median of all rounds'
# ratios, each tree's ratio is also given over its fast rounds alone (those whose default frame
# took at most 1.3 times the fastest one), and the after build's 480-chara frame over the before
# build's, the two runs of each round side by side.
set -eu
before=$1
after=$2
rounds=${3:-30}
core=${4:-3}
frames=${5:-150}
run() {
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy taskset -c "$core" "$1/bench/bench_play" --device d3d32 \
        --charas "$2" --frames "$frames" 2>&1 | awk '/CPU frame/ { print $4 }'
}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
    i=$((i + 1))
    b120=$(run "$before" 120)
    a120=$(run "$after" 120)
    b480=$(run "$before" 480)
    a480=$(run "$after" 480)
    echo "$b120 $b480 $a120 $a480" | tee -a "$out"
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk '
function median(v, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{ n++; b120[n] = $1; b480[n] = $2; a120[n] = $3; a480[n] = $4 }
END {
    bmin = b120[1]; amin = a120[1]
    for (i = 1; i <= n; i++) { if (b120[i] < bmin) bmin = b120[i]; if (a120[i] < amin) amin = a120[i] }
    for (i = 1; i <= n; i++) {
        rb[i] = b480[i] / b120[i]; ra[i] = a480[i] / a120[i]; side[i] = a480[i] / b480[i]
        if (b120[i] <= 1.3 * bmin) fb[++nb] = rb[i]
        if (a120[i] <= 1.3 * amin) fa[++na] = ra[i]
    }
    printf "before: 480 over 120 charas, median of %d rounds %.3f; of its %d fast rounds %.3f\n", n, median(rb, n), nb, median(fb, nb)
    printf "after:  480 over 120 charas, median of %d rounds %.3f; of its %d fast rounds %.3f\n", n, median(ra, n), na, median(fa, na)
    printf "after over before at 480 charas, median of the rounds %.3f\n", median(side, n)
}' "$out"
