#!/usr/bin/env bash
# Builds the browser lesson and serves its folder: open http://localhost:PORT/
#   --host ADDRESS  the address to listen on (default 127.0.0.1, this machine only; 0.0.0.0 for
#                   every network of this machine, so that pupils' machines reach it)
#   PORT            the port to listen on (default 8036)
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
while [ $# -gt 0 ]; do
    case "$1" in
        --host) [ $# -ge 2 ] || { echo "--host needs an address" >&2; exit 2; }; host=$2; shift 2 ;;
        --host=*) host=${1#--host=}; shift ;;
        *) echo "usage: $0 [--host ADDRESS]" >&2; exit 2 ;;
    esac
done
scripts/web-build.sh
port=${PORT:-8036}
if [ "$host" = 127.0.0.1 ] || [ "$host" = localhost ] || [ "$host" = ::1 ]; then
    echo "Serving the lesson on http://localhost:$port/ (Ctrl+C stops)"
else
    echo "Serving the lesson on $host, port $port: other machines open http://$(hostname -f 2>/dev/null || hostname):$port/ (Ctrl+C stops)"
    echo "Over plain http they get the lesson, but neither its offline copy nor installing it: those need https."
fi
exec python3 -m http.server "$port" --bind "$host" --directory build-web/site
