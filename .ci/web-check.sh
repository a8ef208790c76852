#!/bin/bash
# CI: the web edition. The README's web command builds the page and serves it with nginx on
# 127.0.0.1:8000; here it runs in the background until the page answers, its files are checked
# for the headers that the shipped configuration sends (types, policy, cache lifetimes,
# precompressed text), and it is stopped then. The web test command builds the same with its tests (the core under Node, the
# differential test where the build registers it, the page and the single file in Chromium) and
# runs them; the web benchmark prints its figures after them, for reading only.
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

import json, re

def get(name, encoding=None):
    request = urllib.request.Request("http://127.0.0.1:8000/" + name)
    if encoding:
        request.add_header("Accept-Encoding", encoding)
    with urllib.request.urlopen(request, timeout=5) as response:
        return response.headers, response.read()

# The worker's list names every file the page needs, the core's .wasm among them.
headers, worker = get("sw.js")
files = json.loads(re.search(r"const kFiles = (\[[^\]]*\]);", worker.decode()).group(1))
names = [name for name in files if name != "./"]
wanted = {".wasm": "application/wasm", ".js": "javascript", ".css": "text/css",
          ".webmanifest": "application/manifest+json", ".webp": "image/webp",
          ".woff2": "font/woff2", ".png": "image/png"}
for name in ["", "sw.js"] + names:
    headers, body = get(name)
    kind = headers.get("Content-Type", "")
    suffix = "." + name.rsplit(".", 1)[-1] if name else ".html"
    assert wanted.get(suffix, "text/html") in kind, f"{name or '/'} served as {kind!r}"
    cache = headers.get("Cache-Control", "")
    hashed = re.search(r"\.[0-9a-f]{8,}\.[a-z0-9]+$", name)
    if name in ("", "sw.js"):
        # The page and the worker: the policy as a header, and asked anew at every visit.
        policy = headers.get("Content-Security-Policy", "")
        assert "script-src 'self' 'wasm-unsafe-eval'" in policy \
            and "frame-ancestors 'none'" in policy, f"{name or '/'}: policy {policy!r}"
        assert cache == "no-cache", f"{name or '/'}: Cache-Control {cache!r}"
    else:
        assert hashed and "immutable" in cache and "max-age=31536000" in cache, \
            f"{name}: not named by its hash, or Cache-Control {cache!r}"
    # Text goes compressed, from the .br and .gz files beside it (whole, with a length).
    if suffix in (".html", ".js", ".css", ".wasm", ".webmanifest"):
        for encoding in ("br", "gzip"):
            headers, packed = get(name, encoding)
            assert headers.get("Content-Encoding") == encoding, f"{name or '/'}: not sent as {encoding}"
            assert int(headers.get("Content-Length", "0")) == len(packed) < len(body), \
                f"{name or '/'}: {encoding} not precompressed"
print(f"The web command serves the page on 127.0.0.1:8000 with nginx: {len(names) + 2} files with"
      " their types, the page and worker with the policy and no-cache, the rest named by their"
      " hash and immutable, the text precompressed as br and gzip")
PYTHON
then
    cat "$log" >&2
    exit 1
fi
stop
trap 'rm -f "$log"' EXIT

command=$(sed -n '/<!-- web-test-command -->/{n;n;p;}' README.md)
[ -n "$command" ] || { echo "README.md has no web test command" >&2; exit 1; }
echo "+ $command"
bash -euo pipefail -c "$command"

echo "+ node web/tests/web_bench.mjs"
node web/tests/web_bench.mjs || echo "The web benchmark did not finish (it fails no build)"
