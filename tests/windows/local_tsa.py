#!/usr/bin/env python3
"""A throwaway RFC 3161 timestamp authority on 127.0.0.1, for the test of signing.

    python3 tests/windows/local_tsa.py FOLDER

Makes a self-signed timestamping certificate in FOLDER (tsa.pem, the one to verify against),
answers each POST of a timestamp query with `openssl ts -reply`, and writes the port it listens on
to FOLDER/port once it does. Runs until it is ended.
"""
import http.server
import subprocess
import sys
import tempfile
from pathlib import Path

CONFIG = """\
[ tsa ]
default_tsa = quillomet_test
[ quillomet_test ]
serial = {folder}/serial
crypto_device = builtin
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = no
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    folder = Path(sys.argv[1]).resolve()
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "serial").write_text("01\n")
    (folder / "tsa.cnf").write_text(CONFIG.format(folder=folder))
    # A timestamping certificate must say so, and nothing else, in a critical extension.
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=Quillomet test timestamp authority",
                    "-addext", "extendedKeyUsage=critical,timeStamping",
                    "-keyout", str(folder / "tsa-key.pem"), "-out", str(folder / "tsa.pem")],
                   check=True, capture_output=True)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            with tempfile.TemporaryDirectory(dir=folder) as work:
                (Path(work) / "query.tsq").write_bytes(query)
                result = subprocess.run(
                    ["openssl", "ts", "-reply", "-config", str(folder / "tsa.cnf"),
                     "-queryfile", str(Path(work) / "query.tsq"),
                     "-signer", str(folder / "tsa.pem"), "-inkey", str(folder / "tsa-key.pem"),
                     "-out", str(Path(work) / "reply.tsr")], capture_output=True)
                reply = (Path(work) / "reply.tsr").read_bytes() if result.returncode == 0 else b""
            if not reply:
                self.send_error(500, result.stderr.decode(errors="replace")[-200:])
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *arguments):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    (folder / "port.new").write_text(str(server.server_address[1]))
    (folder / "port.new").rename(folder / "port")
    server.serve_forever()


main()
