#!/usr/bin/python3
"""A local HTTPS stand-in for the usage-report endpoint.

Answers /appchk.php with the content of --permission-file (read at every
request, so a test can change it) and /dot.php with "OK", or closes the
connection without an answer when --drop-reports is given, or keeps it open
without an answer when --stall-reports is given. Requests are served each on
its own thread, so a stalled one holds up no other. Every request is
appended to --log as one JSON line {"path": ..., "user_agent": ...}. The port
it listens on (on 127.0.0.1) is written to --port-file once it accepts
connections.
"""
import argparse
import http.server
import json
import os
import ssl
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--permission-file", required=True)
    parser.add_argument("--drop-reports", action="store_true")
    parser.add_argument("--stall-reports", action="store_true")
    args = parser.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(args.log, "a", encoding="utf-8") as log:
                log.write(json.dumps({
                    "path": self.path,
                    "user_agent": self.headers.get("User-Agent"),
                }) + "\n")
            if self.path.startswith("/appchk.php"):
                with open(args.permission_file, "rb") as answer:
                    self.reply(answer.read())
            elif self.path.startswith("/dot.php") and args.drop_reports:
                self.close_connection = True
            elif self.path.startswith("/dot.php") and args.stall_reports:
                time.sleep(60)
            else:
                self.reply(b"OK")

        def reply(self, body):
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *unused):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    temporary = args.port_file + ".tmp"
    with open(temporary, "w", encoding="ascii") as port:
        port.write(str(server.server_address[1]))
    os.rename(temporary, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
