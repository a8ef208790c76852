#!/bin/bash
# CI: the web edition. The README's web command builds the page and serves it with nginx on
# 127.0.0.1:8000; here it runs in the background until the page answers, its files are checked
# for the headers that the shipped configuration sends (web/tests/check_served.py: types,
# policy, cache lifetimes, precompressed text), and it is stopped then. The web test command
# builds the same with its tests (the core under Node, the differential test where the build
# registers it, the page and the single file in Chromium, Firefox ESR and WebKit) and runs them;
# the web benchmark prints its figures after them, for reading only.
set -euo pipefail
cd "$(dirname "$0")/.."

command=$(sed -n '/<!-- web-command -->/{n;n;p;}' README.md)
[ -n "$command" ] || { echo "README.md has no web command" >&2; exit 1; }
echo "+ $command"
log=$(mktemp)
setsid bash -euo pipefail -c "$command" >"$log" 2>&1 &
serving=$!
stop() { kill -- "-$serving" 2>/dev/null || true; wait "$serving" 2>/dev/null || true; }
trap 'stop; rm -f "$log"' EXIT
# The build first (minutes on two cores the first time, as Emscripten builds its libraries), then
# the server.
if ! python3 - "$serving" <<'PYTHON'
import os, sys, time, urllib.request

pid = int(sys.argv[1])
deadline = time.monotonic() + 40 * 60
while time.monotonic() < deadline:
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        sys.exit("the web command ended without serving the page")
    try:
        with urllib.request.urlopen("http://127.0.0.1:8000/", timeout=5) as page:
            html = page.read().decode()
        break
    except OSError:
        time.sleep(1)
else:
    sys.exit("the web command served nothing on 127.0.0.1:8000")
assert "Content-Security-Policy" in html and 'lang="zh-CN"' in html, "not Quillomet's page"
PYTHON
then
    cat "$log" >&2
    exit 1
fi
if ! python3 web/tests/check_served.py --origin http://127.0.0.1:8000; then
    cat "$log" >&2
    exit 1
fi
stop
trap 'rm -f "$log"' EXIT

command=$(sed -n '/<!-- web-test-command -->/{n;n;p;}' README.md)
[ -n "$command" ] || { echo "README.md has no web test command" >&2; exit 1; }
echo "+ $command"
bash -euo pipefail -c "$command"

echo "+ node web/bench/web_bench.mjs"
node web/bench/web_bench.mjs || echo "The web benchmark did not finish (it fails no build)"
