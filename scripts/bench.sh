#!/usr/bin/env bash
# Builds Release and runs every benchmark: start-up to the first complete frame under one Xvfb
# against a bare Qt window and one with the lesson's captions in its font,
# the drag benchmarks offscreen at device pixel ratio 1 and 2, a long memo against resizes
# (offscreen at ratio 1 and 2, and under the Xvfb), then pointer moves on a real X server
# (x11_drag.py, its own Xvfb) against a bare Qt window with mouse tracking, and the same window
# painting a band at the pointer once a frame; then the browser lesson. Prints figures only.
#   BUILD_DIR        build folder (default build)
#   BENCH_RUNS       start-up runs of each program (default 10)
#   BENCH_ARGS       extra Google Benchmark flags for the drag benchmarks
#   BENCH_X11_RUNS   runs of the real-X11 benchmark (default 3; 0 skips it)
#   BENCH_X11_ARGS   extra flags for x11_drag.py (see its --help)
#   BENCH_MEMO_MOVES pen-down moves of the long-memo benchmarks (default 300000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only the real-X11 benchmark counts paints through this X protocol logger.
if ! command -v xtrace >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xtrace
fi

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLESSON_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target similarity-lesson bare_window bench_drag bench_memo_resize

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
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

memo_moves=${BENCH_MEMO_MOVES:-300000}
for scale in 1 2; do
    echo
    echo "== a long memo against resizes, offscreen, device pixel ratio $scale"
    "$build/bench/bench_memo_resize" --scale=$scale --moves="$memo_moves"
done
echo
echo "== a long memo against resizes, Xvfb :$(cat "$displayfile")"
DISPLAY=":$(cat "$displayfile")" QT_QPA_PLATFORM=xcb "$build/bench/bench_memo_resize" --moves="$memo_moves"

if [ "${BENCH_X11_RUNS:-3}" -gt 0 ]; then
    echo
    echo "== pointer moves on a real X server (screenshots in $build/bench-x11)"
    # shellcheck disable=SC2086
    python3 bench/x11_drag.py --lesson "$build/similarity-lesson" --bare "$build/bench/bare_window" \
        --runs "${BENCH_X11_RUNS:-3}" --shots "$build/bench-x11" ${BENCH_X11_ARGS:-}
fi

# The browser lesson: its folder's size, load time, drag cost and dropped frames in headless
# Chromium, beside a bare canvas page and JSXGraph (pinned by bench/web/package-lock.json).
echo
scripts/web-build.sh --tests >/dev/null
if ! node -e '
    const want = require("./bench/web/package-lock.json").packages;
    const have = require("./bench/web/node_modules/.package-lock.json").packages;
    for (const [k, v] of Object.entries(want))
        if (k && (!have[k] || have[k].version !== v.version)) process.exit(1);' 2>/dev/null; then
    (cd bench/web && npm ci --no-audit --no-fund --loglevel=error)
fi
node bench/web.mjs build-web/site --runs "${BENCH_RUNS:-10}"
echo
node bench/web_memo.mjs build-web/site --moves "$memo_moves"
echo
node bench/web_slow.mjs build-web/site --long "${BENCH_SLOW_LONG:-30000}" --rates "${BENCH_SLOW_RATES:-4}"
