#!/usr/bin/env bash
# Builds Release and runs every benchmark: start-up under one Xvfb against a bare Qt window,
# then the drag benchmarks offscreen at device pixel ratio 1 and 2. Prints figures only.
#   BUILD_DIR   build folder (default build)
#   BENCH_RUNS  start-up runs of each program (default 10)
#   BENCH_ARGS  extra Google Benchmark flags for the drag benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLESSON_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target similarity-lesson bare_window bench_drag

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
[ -s "$displayfile" ] || { echo "bench: Xvfb did not start" >&2; exit 1; }

echo "== start-up (Xvfb :$(cat "$displayfile"))"
DISPLAY=":$(cat "$displayfile")" python3 bench/startup.py --runs "${BENCH_RUNS:-10}" \
    --lesson "$build/similarity-lesson" --bare "$build/bench/bare_window"

frames="$build/bench-frames"
for scale in 1 2; do
    echo
    echo "== drag, device pixel ratio $scale (frames in $frames)"
    # shellcheck disable=SC2086
    "$build/bench/bench_drag" --scale=$scale --frames="$frames" ${BENCH_ARGS:-}
done
