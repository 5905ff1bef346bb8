#!/usr/bin/env python3
"""Loopback HTTP server for the update-service and device web page tests.

Binds 127.0.0.1 only. Start with --port 0 and read the chosen port from the
first line of stdout. Every request other than the control paths (/__...) is
recorded byte for byte; GET /__requests returns them as JSON (base64).

Served paths (each answer closes the connection):
  /app.php?ping                      "pong" (see the "ping" key)
  /app.php?listFirmwares=...         the "list" key
  /app.php?updatesHistory...         the "history" key
  /app.php?pdmUpdatesHistory...      the "pdmHistory" key
  /downloads/getUpdate.php?win       the "clientVersion" key
  /getData.htm                       a small device page
  /timeout.htm                       never answers
  /flood.htm                         a status line and a header line that never ends
  any other path                     a file put with /__file, else 404

A value of "ping", "list", "history", "pdmHistory" or "clientVersion", or a file
body, that is exactly one of these words is no content but a hostile answer, kept
up until the client leaves (at most 60 s):
  @endless        a 200 answer without a length, then zeros without end
  @endless10      the same as HTTP/1.0
  @endlesschunked a chunked 200 answer whose chunks never end
  @hugechunk      a chunked 200 answer whose chunk size is 2^63-1, then zeros
  @biglength      a 200 answer announcing 600 MB, then zeros without end
  @trickle        a 200 answer announcing 4 KB, then one byte every 100 ms
Malformed answers (kept up the same way where they have no end):
  @chunk2p63      a chunk size of 2^63, past any length, then zeros
  @negativelength "Content-Length: -5", a few bytes, the end
  @doublelength   two Content-Length lines of different values, a few bytes, the end
  @gzipbomb       gzip coding of zeros without end
  @zstdbomb       zstd coding of zeros without end (blocks that repeat one byte)
  @endlessheaders header lines without end

Control (tests):
  POST /__set/<key>                  body becomes the value of key
                                     ping: "pong" (default), "hang", "error" or any text
                                     page: the device's page (getData.htm) instead of its
                                     form (empty: the form again)
                                     framing: how the lists and the device's page end:
                                     "length" (default, Content-Length), "chunked"
                                     (chunked transfer coding) or "close" (no length,
                                     the body ends with the connection)
  POST /__file/<path>[?mode=M]       body served at /<path>; M is
                                     "normal", "nolength" (no Content-Length,
                                     body ends with the close), "chunked"
                                     (chunked transfer coding) or "stall"
                                     (announces the length, sends half, hangs),
                                     "slow" or "slownolength" (the body in
                                     six pieces 300 ms apart)
  POST /__raw/<path>                 body sent verbatim as the whole answer to
                                     /<path>; the marker |PAUSE| splits it into
                                     packets sent 300 ms apart
  GET  /__requests                   recorded requests
  POST /__clear                      forget recorded requests
"""

import argparse
import base64
import json
import socket
import socketserver
import sys
import threading
import time
import zlib
from urllib.parse import unquote, urlsplit, parse_qs

STATE = {
    "ping": b"pong",
    "list": b"firmwareFileList",
    "history": b"<h3>\xd0\x98\xd1\x81\xd1\x82\xd0\xbe\xd1\x80\xd0\xb8\xd1\x8f \xd0\xb8\xd0\xb7\xd0\xbc\xd0\xb5\xd0\xbd\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb9</h3>",
    "pdmHistory": b"<h3>\xd0\x98\xd1\x81\xd1\x82\xd0\xbe\xd1\x80\xd0\xb8\xd1\x8f \xd0\xb8\xd0\xb7\xd0\xbc\xd0\xb5\xd0\xbd\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb9</h3>",
    "clientVersion": b"0.00",
}
FILES = {}   # "/stable/name" -> (bytes, mode)
RAW = {}     # "/path" -> bytes
REQUESTS = []
LOCK = threading.Lock()
HANG_SECONDS = 60


def response(status, body, content_type=b"text/plain; charset=utf-8", length=True):
    reason = {200: b"OK", 404: b"Not Found", 500: b"Internal Server Error"}.get(status, b"X")
    head = b"HTTP/1.1 %d %s\r\nContent-Type: %s\r\nConnection: close\r\n" % (status, reason, content_type)
    if length:
        head += b"Content-Length: %d\r\n" % len(body)
    return head + b"\r\n" + body


def chunked_response(status, body, content_type=b"text/plain; charset=utf-8"):
    reason = {200: b"OK", 404: b"Not Found", 500: b"Internal Server Error"}.get(status, b"X")
    head = (b"HTTP/1.1 %d %s\r\nContent-Type: %s\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n"
            % (status, reason, content_type))
    out = [head]
    step = 16 * 1024
    for i in range(0, len(body), step):
        piece = body[i:i + step]
        out.append(b"%x\r\n" % len(piece) + piece + b"\r\n")
    out.append(b"0\r\n\r\n")
    return b"".join(out)


def framed_response(status, body, content_type=b"text/plain; charset=utf-8"):
    """A whole answer in the framing chosen with /__set/framing."""
    framing = STATE.get("framing", b"length")
    if framing == b"chunked":
        return chunked_response(status, body, content_type)
    return response(status, body, content_type, length=(framing != b"close"))


HOSTILE = (b"@endless", b"@endless10", b"@endlesschunked", b"@hugechunk", b"@biglength", b"@trickle",
           b"@chunk2p63", b"@negativelength", b"@doublelength", b"@gzipbomb", b"@zstdbomb", b"@endlessheaders")
OCTETS = b"Content-Type: application/octet-stream\r\nConnection: close\r\n"


def zeros_forever(piece):
    while True:
        yield piece


def gzip_forever():
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    zeros = bytes(4 * 1024 * 1024)
    while True:
        yield packer.compress(zeros) + packer.flush(zlib.Z_SYNC_FLUSH)


def hostile_answer(kind):
    """The head and the pieces of body (an iterator, perhaps endless) of a HOSTILE answer."""
    block = bytes(64 * 1024)
    ok = b"HTTP/1.1 200 OK\r\n" + OCTETS
    if kind == b"@endless":
        return ok + b"\r\n", zeros_forever(block)
    if kind == b"@endless10":
        return b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n", zeros_forever(block)
    if kind == b"@endlesschunked":
        return ok + b"Transfer-Encoding: chunked\r\n\r\n", zeros_forever(b"10000\r\n" + block + b"\r\n")
    if kind in (b"@hugechunk", b"@chunk2p63"):
        size = b"7fffffffffffffff" if kind == b"@hugechunk" else b"8000000000000000"
        return ok + b"Transfer-Encoding: chunked\r\n\r\n" + size + b"\r\n", zeros_forever(block)
    if kind == b"@biglength":
        return ok + b"Content-Length: %d\r\n\r\n" % (600 * 1024 * 1024), zeros_forever(block)
    if kind == b"@trickle":
        return ok + b"Content-Length: 4096\r\n\r\n", None
    if kind == b"@negativelength":
        return ok + b"Content-Length: -5\r\n\r\n", iter([b"x" * 150])
    if kind == b"@doublelength":
        return ok + b"Content-Length: 100\r\nContent-Length: 150\r\n\r\n", iter([b"x" * 150])
    if kind == b"@gzipbomb":
        return ok + b"Content-Encoding: gzip\r\n\r\n", gzip_forever()
    if kind == b"@zstdbomb":
        # frame header (no content size, a 128 KiB window), then RLE blocks of 128 KiB that never end
        rle = b"\x02\x00\x10\x00" * 1024
        return ok + b"Content-Encoding: zstd\r\n\r\n" + b"\x28\xb5\x2f\xfd\x00\x38", zeros_forever(rle)
    # @endlessheaders
    return b"HTTP/1.1 200 OK\r\n", zeros_forever(b"X-Filler: " + b"a" * 1000 + b"\r\n")


class Handler(socketserver.BaseRequestHandler):
    def hostile(self, kind):
        """Answers with one of the HOSTILE answers until it ends or the client leaves."""
        sock = self.request
        head, pieces = hostile_answer(kind)
        end = time.time() + HANG_SECONDS
        try:
            sock.sendall(head)
            if pieces is None:  # @trickle
                while time.time() < end:
                    sock.sendall(b"x")
                    time.sleep(0.1)
                return
            for piece in pieces:
                if time.time() >= end:
                    return
                sock.sendall(piece)
        except OSError:
            return

    def answer(self, body, content_type=b"text/plain; charset=utf-8"):
        if body in HOSTILE:
            self.hostile(body)
        else:
            self.send(framed_response(200, body, content_type))

    def read_request(self):
        sock = self.request
        sock.settimeout(10)
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = sock.recv(65536)
            if not chunk:
                return data
            data += chunk
        head, _, rest = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip() or b"0")
        while len(rest) < length:
            chunk = sock.recv(65536)
            if not chunk:
                break
            rest += chunk
        return head + b"\r\n\r\n" + rest

    def hang(self):
        # Keep the connection open without answering until the client leaves.
        sock = self.request
        sock.settimeout(0.2)
        end = time.time() + HANG_SECONDS
        while time.time() < end:
            try:
                if not sock.recv(1):
                    return
            except socket.timeout:
                continue
            except OSError:
                return

    def handle(self):
        try:
            raw = self.read_request()
        except (OSError, ValueError):
            return
        if not raw:
            return
        line = raw.split(b"\r\n", 1)[0].decode("latin-1")
        parts = line.split(" ")
        if len(parts) < 2:
            return
        method, target = parts[0], parts[1]
        body = raw.partition(b"\r\n\r\n")[2]
        split = urlsplit(target)
        path = unquote(split.path)
        query = split.query

        if path.startswith("/__"):
            self.control(method, path, query, body)
            return
        with LOCK:
            REQUESTS.append(raw)
        self.serve(method, path, query)

    def send(self, data):
        try:
            self.request.sendall(data)
        except OSError:
            pass

    def control(self, method, path, query, body):
        if path.startswith("/__set/"):
            STATE[path[len("/__set/"):]] = body
            self.send(response(200, b"ok"))
        elif path.startswith("/__file/"):
            mode = parse_qs(query).get("mode", ["normal"])[0]
            FILES["/" + path[len("/__file/"):]] = (body, mode)
            self.send(response(200, b"ok"))
        elif path.startswith("/__raw/"):
            RAW["/" + path[len("/__raw/"):]] = body
            self.send(response(200, b"ok"))
        elif path == "/__requests":
            with LOCK:
                listed = [base64.b64encode(r).decode("ascii") for r in REQUESTS]
            self.send(response(200, json.dumps(listed).encode("ascii"), b"application/json"))
        elif path == "/__clear":
            with LOCK:
                REQUESTS.clear()
            self.send(response(200, b"ok"))
        else:
            self.send(response(404, b"unknown control"))

    def serve(self, method, path, query):
        if path in RAW:
            for i, piece in enumerate(RAW[path].split(b"|PAUSE|")):
                if i:
                    time.sleep(0.3)
                self.send(piece)
            return
        if path == "/app.php":
            if query == "ping":
                mode = STATE["ping"]
                if mode in HOSTILE:
                    self.hostile(mode)
                elif mode == b"hang":
                    self.hang()
                elif mode == b"error":
                    self.send(response(500, b"error"))
                else:
                    self.send(response(200, mode))
            elif query.startswith("listFirmwares=ALL&serial="):
                self.answer(STATE["list"])
            elif query.startswith("updatesHistory&serial="):
                self.answer(STATE["history"], b"text/html; charset=utf-8")
            elif query.startswith("pdmUpdatesHistory&serial="):
                self.answer(STATE["pdmHistory"], b"text/html; charset=utf-8")
            else:
                self.send(response(404, b"unknown query"))
            return
        if path == "/downloads/getUpdate.php" and query == "win":
            self.answer(STATE["clientVersion"])
            return
        if path == "/getData.htm":
            page = STATE.get("page") or (b"<html><body><form method=post action=/getData.htm>"
                                         b"<input name=ssid><input name=pass></form></body></html>")
            self.send(framed_response(200, page, b"text/html"))
            return
        if path == "/timeout.htm":
            self.hang()
            return
        if path == "/flood.htm":
            try:
                self.request.sendall(b"HTTP/1.0 200 OK\r\nX-Filler: ")
                end = time.time() + HANG_SECONDS
                while time.time() < end:
                    self.request.sendall(b"a" * 65536)
            except OSError:
                pass
            return
        if path in FILES:
            data, mode = FILES[path]
            if data in HOSTILE:
                self.hostile(data)
            elif mode == "stall":
                head = response(200, data, b"application/octet-stream")
                self.send(head[:len(head) - len(data) + len(data) // 2])
                self.hang()
            elif mode in ("slow", "slownolength"):
                whole = response(200, data, b"application/octet-stream", length=(mode == "slow"))
                head_len = len(whole) - len(data)
                self.send(whole[:head_len])
                step = max(1, (len(data) + 5) // 6)
                for i in range(0, len(data), step):
                    time.sleep(0.3)
                    self.send(data[i:i + step])
            elif mode == "chunked":
                self.send(chunked_response(200, data, b"application/octet-stream"))
            elif mode == "nolength":
                self.send(response(200, data, b"application/octet-stream", length=False))
            else:
                self.send(response(200, data, b"application/octet-stream"))
            return
        self.send(response(404, b"not found"))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()
    server = Server(("127.0.0.1", args.port), Handler)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
