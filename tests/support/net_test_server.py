#!/usr/bin/python3
"""Test servers for the HTTP client tests, on 127.0.0.1 only.

    net_test_server.py http                    plain HTTP
    net_test_server.py https CERT KEY          HTTPS with the given certificate
    net_test_server.py ftp DIR                 FTP (user "yox", password "yox") rooted at DIR

Prints "port N" on its first line once it listens, then serves until its standard input
closes (unless KEEP_STDIN=0) or LIFETIME seconds (default 120) have passed, whichever
comes first.
"""
import warnings
warnings.filterwarnings("ignore", category=DeprecationWarning)
import cgi  # noqa: E402
import http.server
import os
import ssl
import sys
import threading
import time

LIFETIME = float(os.environ.get("LIFETIME", "120"))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, content_type="text/plain", extra=()):
        if isinstance(body, str):
            body = body.encode()
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/hello":
            self.reply(200, "hello")
        elif self.path == "/redirect":
            self.reply(302, "", extra=[("Location", "/hello")])
        elif self.path == "/headers":
            self.reply(200, self.headers.get("X-Test", "none"))
        elif self.path == "/big":
            self.reply(200, bytes(range(256)) * 400)
        elif self.path == "/slow":
            time.sleep(0.4)
            self.reply(200, "slow")
        elif self.path == "/hang":
            time.sleep(30)
            self.reply(200, "late")
        else:
            self.reply(404, "nothing here")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        if self.path == "/echo":
            self.reply(200, self.rfile.read(length))
        elif self.path == "/form":
            form = cgi.FieldStorage(fp=self.rfile, headers=self.headers,
                                    environ={"REQUEST_METHOD": "POST",
                                             "CONTENT_TYPE": self.headers["Content-Type"],
                                             "CONTENT_LENGTH": str(length)})
            data = form["file"].file.read() if "file" in form else b"<no file>"
            name = form["file"].filename if "file" in form else ""
            submit = form.getvalue("submit", "")
            self.reply(200, b"%s|%s|%s" % (name.encode(), submit.encode(), data))
        else:
            self.rfile.read(length)
            self.reply(404, "no such form")


def serve_http(context=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def serve_ftp(root):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.disable(logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user("yox", "yox", root, perm="elradfmw")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = range(40000, 40100)
    handler.masquerade_address = "127.0.0.1"
    server = FTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2}, daemon=True).start()
    return server.socket.getsockname()[1]


def main():
    kind = sys.argv[1]
    if kind == "http":
        port = serve_http()
    elif kind == "https":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        port = serve_http(context)
    elif kind == "ftp":
        port = serve_ftp(sys.argv[2])
    else:
        sys.exit("unknown server kind " + kind)
    print("port", port, flush=True)
    done = threading.Event()
    if os.environ.get("KEEP_STDIN", "1") != "0":
        threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
    done.wait(LIFETIME)


if __name__ == "__main__":
    main()
