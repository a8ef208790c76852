#!/usr/bin/env python3
"""Checks what a server of the site sends, file by file, against the shipped nginx rules:
types, the page's policy as a header, cache lifetimes, and text sent from its precompressed files.

    python3 web/server/check_served.py --origin http://127.0.0.1:8000
    python3 web/server/check_served.py --serve <build>/web

--serve starts web/server/serve.sh on a free port of 127.0.0.1, with its files in a temporary
folder, checks it and stops it. Exits non-zero, naming the file and header, at the first fault.
"""
import argparse
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

HASHED = re.compile(r"\.[0-9a-f]{8,}\.[a-z0-9]+$")
TYPES = {".wasm": "application/wasm", ".js": "javascript", ".css": "text/css",
         ".webmanifest": "application/manifest+json", ".webp": "image/webp",
         ".woff2": "font/woff2", ".png": "image/png", ".html": "text/html"}
TEXT = (".html", ".js", ".css", ".wasm", ".webmanifest")


def check(origin):
    def get(name, encoding=None):
        request = urllib.request.Request(f"{origin}/{name}")
        if encoding:
            request.add_header("Accept-Encoding", encoding)
        with urllib.request.urlopen(request, timeout=5) as response:
            return response.headers, response.read()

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
        if name in ("", "sw.js"):
            # The page and the worker: the policy as a header (the site's scripts, the page's
            # inline start by its hash, WebAssembly), and asked anew at every visit.
            policy = headers.get("Content-Security-Policy", "")
            assert re.search(r"script-src 'self' 'sha256-[A-Za-z0-9+/]+=*' 'wasm-unsafe-eval';",
                             policy) \
                and "frame-ancestors 'none'" in policy, f"{shown}: policy {policy!r}"
            assert cache == "no-cache", f"{shown}: Cache-Control {cache!r}"
        else:
            assert HASHED.search(name) and "immutable" in cache and "max-age=31536000" in cache, \
                f"{name}: not named by its hash, or Cache-Control {cache!r}"
        assert headers.get("X-Content-Type-Options") == "nosniff", f"{shown}: no nosniff"
        # Text goes compressed, from the .br and .gz files beside it (whole, with a length).
        if suffix in TEXT:
            for encoding in ("br", "gzip"):
                headers, packed = get(name, encoding)
                assert headers.get("Content-Encoding") == encoding, f"{shown}: not sent as {encoding}"
                assert int(headers.get("Content-Length", "0")) == len(packed) < len(body), \
                    f"{shown}: {encoding} not precompressed"
    print(f"{origin} serves {len(names) + 2} files with their types, the page and worker with the"
          " policy and no-cache, the rest named by their hash and immutable, the text"
          " precompressed as br and gzip")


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


def check_refuses_unreadable(serve, web, port):
    """Started by root, the server refuses, at once, a site that its workers could not read: one
    in a folder they may not enter, or with a file they may not read."""
    for folder_mode, file_mode in ((0o700, 0o644), (0o755, 0o600)):
        with tempfile.TemporaryDirectory(prefix="quillomet-private-") as state:
            site = os.path.join(state, "site")
            os.mkdir(site)
            with open(os.path.join(site, "index.html"), "w") as page:
                page.write("<!doctype html>")
            os.chmod(os.path.join(site, "index.html"), file_mode)
            os.chmod(site, folder_mode)
            os.chmod(state, 0o755)
            server = subprocess.Popen(["sh", serve, "--listen", f"127.0.0.1:{port}", "--state",
                                       state, "--root", site, web], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, text=True)
            try:
                _, errors = server.communicate(timeout=10)
            except subprocess.TimeoutExpired:
                server.terminate()
                server.wait()
                raise AssertionError(f"root's server served a site of modes {folder_mode:o} and"
                                     f" {file_mode:o}, which nobody cannot read")
            assert server.returncode == 2 and "cannot read" in errors, \
                f"root's server, on a site that nobody cannot read: {server.returncode} {errors!r}"


def serve_and_check(web):
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    serve = os.path.join(os.path.dirname(os.path.abspath(__file__)), "serve.sh")
    if os.geteuid() == 0:
        check_refuses_unreadable(serve, web, port)
    with tempfile.TemporaryDirectory(prefix="quillomet-nginx-") as state:
        nginx = subprocess.Popen(["sh", serve, "--listen", f"127.0.0.1:{port}", "--state", state,
                                  web], stdout=subprocess.DEVNULL)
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
