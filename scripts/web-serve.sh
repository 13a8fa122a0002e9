#!/usr/bin/env bash
# Builds the browser lesson and serves its folder on this machine: open http://localhost:PORT/
#   PORT  the port to listen on (default 8036)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build.sh
port=${PORT:-8036}
echo "Serving the lesson on http://localhost:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
