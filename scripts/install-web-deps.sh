#!/usr/bin/env bash
# Installs what the browser lesson needs: Debian's Emscripten to build it, librsvg's converter,
# pngquant and zopflipng for its PNG icons, the font tools for its font and, with --tests, the
# three engines it is tried in and their drivers: Chromium (playwright-core), Firefox ESR
# (puppeteer-core) and WebKitGTK's MiniBrowser with WebKitWebDriver on Xvfb (selenium-webdriver),
# the Node packages pinned by tests/web/package-lock.json. Quick when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten cmake ninja-build python3 librsvg2-bin pngquant zopfli fonts-ipafont-gothic python3-fonttools python3-brotli)
# MiniBrowser comes with libwebkit2gtk-4.1-0, which webkit2gtk-driver pulls; without recommends
# it lacks Mesa's software renderer. setpriv (util-linux) ties Xvfb's life to the test's.
[ "${1:-}" = "--tests" ] && packages+=(chromium firefox-esr webkit2gtk-driver libgl1-mesa-dri xvfb util-linux)
# A Node.js from elsewhere may already stand in for Debian's; then only its npm is needed.
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--tests" ]; then
    # npm ci starts from scratch, so it runs only when what is installed differs from the lock.
    if ! node -e '
        const want = require("./tests/web/package-lock.json").packages;
        const have = require("./tests/web/node_modules/.package-lock.json").packages;
        for (const [k, v] of Object.entries(want))
            if (k && (!have[k] || have[k].version !== v.version)) process.exit(1);' 2>/dev/null; then
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    fi
fi
