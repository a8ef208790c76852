#!/usr/bin/env python3
"""Checks what a server of the site sends, file by file, against the shipped nginx rules:
types, the page's and the worker's policies and the page's other headers, cache lifetimes (none
for a hashed name the server does not hold), text sent from its precompressed files, and the
single file's own policy where the server holds it.

    python3 web/tests/check_served.py --origin http://127.0.0.1:8000
    python3 web/tests/check_served.py --serve <build>/web

--serve starts web/server/serve.sh on a free port of 127.0.0.1, with its files in a temporary
folder and the single file put beside the site, checks it and stops it. Exits non-zero, naming the file and header, at the first fault.
"""
import argparse
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

HASHED = re.compile(r"\.[0-9a-f]{8,}\.[a-z0-9]+$")
TYPES = {".wasm": "application/wasm", ".js": "javascript", ".css": "text/css",
         ".webmanifest": "application/manifest+json", ".webp": "image/webp",
         ".woff2": "font/woff2", ".png": "image/png", ".html": "text/html"}
TEXT = (".html", ".js", ".css", ".wasm", ".webmanifest")


def document_headers(shown, headers):
    """What a document is sent beside its policy."""
    assert headers.get("Cross-Origin-Opener-Policy") == "same-origin", f"{shown}: no COOP"
    permissions = headers.get("Permissions-Policy", "")
    assert all(f"{feature}=()" in permissions for feature in ("camera", "geolocation",
                                                              "microphone")), \
        f"{shown}: Permissions-Policy {permissions!r}"
    assert headers.get("Referrer-Policy") == "no-referrer", f"{shown}: Referrer-Policy"


def check(origin):
    def get(name, encoding=None):
        request = urllib.request.Request(f"{origin}/{name}")
        if encoding:
            request.add_header("Accept-Encoding", encoding)
        with urllib.request.urlopen(request, timeout=5) as response:
            return response.headers, response.read()

    # The status and headers of a name, whatever the status.
    def status_of(name):
        try:
            with urllib.request.urlopen(f"{origin}/{name}", timeout=5) as response:
                return response.status, response.headers
        except urllib.error.HTTPError as error:
            return error.code, error.headers

    headers, page = get("")
    assert 'lang="zh-CN"' in page.decode(), "not Quillomet's page"
    # The worker's lists name every file the page needs, the core's .wasm among them, and those
    # that only some screens ask for.
    headers, worker = get("sw.js")
    names = [name for key in ("kFiles", "kOnRequest")
             for name in json.loads(re.search(key + r"\s*=\s*(\[[^\]]*\])", worker.decode())
                                    .group(1))
             if name != "./"]
    for name in ["", "sw.js"] + names:
        shown = name or "/"
        headers, body = get(name)
        suffix = "." + name.rsplit(".", 1)[-1] if name else ".html"
        kind = headers.get("Content-Type", "")
        assert TYPES[suffix] in kind, f"{shown} served as {kind!r}"
        cache = headers.get("Cache-Control", "")
        if name == "":
            # The page: the policy as a header (the site's scripts, the page's inline start by its
            # hash, WebAssembly), asked anew at every visit, no framing, no opener
            # of another site, no devices.
            policy = headers.get("Content-Security-Policy", "")
            assert re.search(r"script-src 'self' 'sha256-[A-Za-z0-9+/]+=*' 'wasm-unsafe-eval';",
                             policy) \
                and "frame-ancestors 'none'" in policy, f"/: policy {policy!r}"
            document_headers(shown, headers)
        elif name == "sw.js":
            # The worker only fetches from its own origin: its policy says that, and no more.
            policy = headers.get("Content-Security-Policy", "")
            directives = {d.strip() for d in policy.split(";") if d.strip()}
            assert directives == {"default-src 'none'", "connect-src 'self'"}, \
                f"sw.js: policy {policy!r}"
        else:
            assert HASHED.search(name) and "immutable" in cache and "max-age=31536000" in cache, \
                f"{name}: not named by its hash, or Cache-Control {cache!r}"
        if name in ("", "sw.js"):
            assert cache == "no-cache", f"{shown}: Cache-Control {cache!r}"
        assert headers.get("X-Content-Type-Options") == "nosniff", f"{shown}: no nosniff"
        # Text goes compressed, from the .br and .gz files beside it (whole, with a length).
        if suffix in TEXT:
            for encoding in ("br", "gzip"):
                headers, packed = get(name, encoding)
                assert headers.get("Content-Encoding") == encoding, f"{shown}: not sent as {encoding}"
                assert int(headers.get("Content-Length", "0")) == len(packed) < len(body), \
                    f"{shown}: {encoding} not precompressed"
    # A hashed name the server does not hold (yet, in the middle of a deploy): no lifetime, so
    # that it is asked again once it is there.
    missing = {re.sub(r"\.[0-9a-f]{8,}\.", lambda m: "." + "0" * (len(m.group(0)) - 2) + ".",
                      name) for name in names}
    for name in sorted(missing - set(names)):
        status, headers = status_of(name)
        cache = headers.get("Cache-Control", "")
        assert status == 404 and "max-age" not in cache and "immutable" not in cache, \
            f"{name} (not on the server): {status}, Cache-Control {cache!r}"
    # The single file, where the server holds it beside the site: its own policy.
    status, headers = status_of("quillomet.html")
    single = status == 200
    if single:
        headers, body = get("quillomet.html")
        policy = headers.get("Content-Security-Policy", "")
        meta = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">',
                         body.decode()).group(1).replace("&#39;", "'")
        assert policy == f"{meta}; frame-ancestors 'none'", f"quillomet.html: policy {policy!r}"
        document_headers("quillomet.html", headers)
    print(f"{origin} serves {len(names) + 2} files with their types, the page and worker with"
          " their policies and no-cache, the rest named by their hash and immutable, the text"
          " precompressed as br and gzip; a hashed name it does not hold with no lifetime"
          + ("; the single file with its own policy" if single else ""))


def workers_of(master):
    """The user ids (real, effective, saved, file system) of each child of the master."""
    workers = {}
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/status") as status:
                fields = dict(line.split(":", 1) for line in status if ":" in line)
        except (OSError, ValueError):
            continue
        if entry.isdigit() and int(fields.get("PPid", "0")) == master:
            workers[int(entry)] = [int(uid) for uid in fields["Uid"].split()]
    return workers


def check_workers_not_root(master):
    """Started by root, nginx must hand its workers, which read the requests, to another user."""
    deadline = time.monotonic() + 10
    while not (workers := workers_of(master)):
        assert time.monotonic() < deadline, "nginx started no worker within 10 s"
        time.sleep(0.05)
    for pid, uids in workers.items():
        assert 0 not in uids, f"nginx's worker {pid} runs as root (user ids {uids})"


def check_serves_unreadable(serve, web, port):
    """Started by root, the server serves a site that its workers could not read (one in a folder
    they may not enter, or with a file they may not read) from a copy they may read, with workers
    that are not root, and removes the copy when it ends."""
    for folder_mode, file_mode in ((0o700, 0o644), (0o755, 0o600)):
        with tempfile.TemporaryDirectory(prefix="quillomet-private-") as state:
            site = os.path.join(state, "site")
            os.mkdir(site)
            with open(os.path.join(site, "index.html"), "w") as page:
                page.write("<!doctype html><title>private</title>")
            os.chmod(os.path.join(site, "index.html"), file_mode)
            os.chmod(site, folder_mode)
            os.chmod(state, 0o755)
            server = subprocess.Popen(["sh", serve, "--listen", f"127.0.0.1:{port}", "--state",
                                       state, "--root", site, web], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, text=True)
            shown = f"root's server on a site of modes {folder_mode:o} and {file_mode:o}"
            try:
                deadline = time.monotonic() + 10
                while True:
                    assert server.poll() is None, f"{shown} ended: {server.stderr.read()!r}"
                    try:
                        with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=5) as r:
                            body = r.read().decode()
                        break
                    except OSError:
                        assert time.monotonic() < deadline, f"{shown} served nothing in 10 s"
                        time.sleep(0.05)
                assert "private" in body, f"{shown} served {body!r}"
                master = int(open(os.path.join(state, "nginx.pid")).read())
                check_workers_not_root(master)
            finally:
                server.terminate()
                _, errors = server.communicate(timeout=10)
            copy = re.search(r"serving a copy of it from (\S+)", errors)
            assert copy, f"{shown} did not say it serves a copy: {errors!r}"
            assert not os.path.exists(copy.group(1)), f"{shown} left its copy {copy.group(1)}"


def serve_and_check(web):
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    web_sources = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    serve = os.path.join(web_sources, "server", "serve.sh")
    if os.geteuid() == 0:
        check_serves_unreadable(serve, web, port)
    with tempfile.TemporaryDirectory(prefix="quillomet-nginx-") as state:
        # Where root's server, whose workers are nobody's, reads the site itself.
        os.chmod(state, 0o755)
        # The site's files and the single file beside them, copied where the workers can read
        # them wherever the build lies.
        root = os.path.join(state, "root")
        shutil.copytree(os.path.join(os.path.abspath(web), "site"), root)
        shutil.copy(os.path.join(os.path.abspath(web), "quillomet.html"), root)
        os.chmod(root, 0o755)
        nginx = subprocess.Popen(["sh", serve, "--listen", f"127.0.0.1:{port}", "--state", state,
                                  "--root", root, web], stdout=subprocess.DEVNULL)
        try:
            # nginx writes its pid once it holds its port, and ends if it cannot.
            deadline = time.monotonic() + 10
            pid_file = os.path.join(state, "nginx.pid")
            while not (os.path.exists(pid_file) and open(pid_file).read().strip() == str(nginx.pid)):
                if nginx.poll() is not None:
                    sys.exit(f"nginx ended with {nginx.returncode}")
                if time.monotonic() > deadline:
                    sys.exit("nginx did not start within 10 s")
                time.sleep(0.05)
            if os.geteuid() == 0:
                check_workers_not_root(nginx.pid)
            check(f"http://127.0.0.1:{port}")
        finally:
            nginx.terminate()
            nginx.wait()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--origin")
    where.add_argument("--serve", metavar="WEB_BUILD")
    arguments = parser.parse_args()
    try:
        if arguments.origin:
            check(arguments.origin.rstrip("/"))
        else:
            serve_and_check(arguments.serve)
    except AssertionError as fault:
        sys.exit(f"check_served.py: {fault}")
