#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A local HTTPS server for the fairer floor of bench/desktop-measure.sh: answers every GET with a
# small JSON body over TLS with a test certificate. Binds 127.0.0.1 on a free port and writes the
# port to the file given.
#   bench/tls-server.py PORTFILE CERT KEY
import http.server, ssl, sys

class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b'{"ok": true}'
        self.send_response(200); self.send_header('Content-Type', 'application/json'); self.send_header('Content-Length', str(len(body))); self.end_headers(); self.wfile.write(body)
    def log_message(self, *a): pass
s = http.server.HTTPServer(('127.0.0.1', 0), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); ctx.load_cert_chain(sys.argv[2], sys.argv[3])
with open(sys.argv[1], 'w') as f:
    f.write(str(s.server_address[1]))
s.socket = ctx.wrap_socket(s.socket, server_side=True)
s.serve_forever()
