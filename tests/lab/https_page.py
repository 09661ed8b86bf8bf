"""A device's web page over https for the lab: a small TLS server on port
443 in the device's namespace, with a throw-away self-signed certificate
made for the device's name. The simulator serves plain http only; the
program's probe knocks on port 80, so the device keeps that page too.

    python3 https_page.py CERTIFICATE KEY NAME    serves until ended
"""

import http.server
import ssl
import subprocess
import sys
from pathlib import Path

from lab import stop_process, wait_listening

PORT = 443


class HttpsPage:
    """with HttpsPage(lab, device): https://device.address/ answers in the lab."""

    def __init__(self, lab, device):
        self.lab = lab
        self.device = device
        self.folder = lab.workdir / f"https-{device.name}"
        self.process = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.folder.mkdir(mode=0o700, parents=True, exist_ok=True)
        certificate, key = self.folder / "certificate.pem", self.folder / "key.pem"
        subprocess.run(
            [
                "openssl",
                "req",
                "-x509",
                "-newkey",
                "rsa:2048",
                "-nodes",
                "-days",
                "30",
                "-subj",
                f"/CN={self.device.name}",
                "-addext",
                f"subjectAltName=IP:{self.device.address}",
                "-keyout",
                str(key),
                "-out",
                str(certificate),
            ],
            check=True,
            capture_output=True,
            timeout=60,
        )
        with open(self.folder / "server.stderr", "w") as log:
            self.process = subprocess.Popen(
                [
                    "ip",
                    "netns",
                    "exec",
                    self.device.namespace,
                    sys.executable,
                    str(Path(__file__).resolve()),
                    str(certificate),
                    str(key),
                    self.device.name,
                ],
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=log,
            )
        listening = wait_listening(self.device.namespace, PORT, self.process, timeout=10)
        if listening is False:
            raise RuntimeError("the https page ended: " + (self.folder / "server.stderr").read_text())
        if listening is None:
            self.stop()
            raise RuntimeError("the https page did not start listening")
        return self

    def stop(self):
        if self.process is not None:
            stop_process(self.process)


def serve(certificate, key, name):
    body = (
        f"<!DOCTYPE html><html><head><title>{name}</title></head><body><h1>{name}</h1>"
        "<p>Simulated storage device, over https</p></body></html>\n"
    ).encode()

    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("0.0.0.0", PORT), Page)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    # The handshake waits for the handler's thread: a client that connects
    # and says nothing holds up no other.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    server.serve_forever()


if __name__ == "__main__":
    serve(*sys.argv[1:4])
