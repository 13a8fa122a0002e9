#!/usr/bin/env bash
# Builds everything and runs every test headless: the Release suite, then the lesson and
# window tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

# The browser lesson: Emscripten, Chromium and playwright-core; the ctest label web builds its
# folder and drives it in headless Chromium.
scripts/install-web-deps.sh --tests

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Each ctest run keeps its own report on screen and adds a line to the summary printed last.
summary=()
status=0
run_ctest() {
    local name=$1 log=$2 rc=0 failed total
    shift 2
    "$@" 2>&1 | tee "$log" || rc=$?
    read -r failed total < <(sed -n -e 's/\x1b\[[0-9;]*m//g' \
        -e 's/.* \([0-9][0-9]*\) tests failed out of \([0-9][0-9]*\)$/\1 \2/p' "$log" | tail -n 1) || true
    if [ -n "${total:-}" ]; then
        summary+=("$name: $((total - failed)) passed, $failed failed")
    else
        summary+=("$name: no totals from ctest (exit $rc)")
        [ "$rc" -ne 0 ] || rc=1
    fi
    [ "$rc" -eq 0 ] || status=1
}

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
run_ctest release build/ctest.log ctest --preset release -j "$jobs"

# The sanitizer preset picks the lesson and window tests by label and stops at the first
# report (see CMakePresets.json). A label list that CMake splits silently would drop a whole
# suite, so both must be there before they run.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
for label in lesson window; do
    count=$(ctest --preset sanitize -N -L "^${label}\$" | sed -n 's/^Total Tests: //p')
    if [ "${count:-0}" -eq 0 ]; then
        echo "test.sh: the sanitizer run has no $label tests" >&2
        exit 1
    fi
done
run_ctest sanitizers build-sanitize/ctest.log ctest --preset sanitize -j "$jobs"

printf '%s\n' "${summary[@]}"
exit "$status"
