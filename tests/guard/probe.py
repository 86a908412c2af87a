#!/usr/bin/python3
"""Small network probes for the guard's namespace test (the standard library only).

probe.py dns <server> <port> <name> <udp|tcp>   prints the addresses; exit 0 found, 1 no such
                                                 name, 2 no answer
probe.py tcp <host> <port>                      exit 0 connected, 1 refused, 2 no answer
probe.py udp <host> <port>                      sends "ping", exit 0 when echoed, 2 no answer
probe.py serve-udp <host> <port>                echoes datagrams until killed
probe.py serve-tcp <host> <port>                accepts and closes connections until killed
probe.py serve-proxy <host> <port>              an HTTP proxy (plain GET) until killed
probe.py history <folder>                       prints "<domain> blocked|allowed <session> <child>"
                                                 for each visit line of the web-history objects below
"""
import gzip
import json
import os
import random
import socket
import struct
import sys

TIMEOUT = 1.0


def dns(server, port, name, transport):
    ident = random.randrange(65536)
    question = b"".join(bytes([len(p)]) + p.encode() for p in name.split(".")) + b"\0" + struct.pack(">HH", 1, 1)
    packet = struct.pack(">HHHHHH", ident, 0x0100, 1, 0, 0, 0) + question
    try:
        if transport == "udp":
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.settimeout(TIMEOUT)
            s.sendto(packet, (server, port))
            reply = s.recv(4096)
        else:
            s = socket.create_connection((server, port), timeout=TIMEOUT)
            s.sendall(struct.pack(">H", len(packet)) + packet)
            length = struct.unpack(">H", s.recv(2))[0]
            reply = b""
            while len(reply) < length:
                chunk = s.recv(length - len(reply))
                if not chunk:
                    break
                reply += chunk
    except OSError:
        return 2
    rcode = reply[3] & 0x0F
    answers = struct.unpack(">H", reply[6:8])[0]
    if rcode == 3:
        return 1
    if rcode != 0 or answers == 0:
        return 2
    # The answers follow the question; each starts with a compressed name (2 bytes).
    offset = 12 + len(question)
    found = []
    for _ in range(answers):
        kind, _, _, size = struct.unpack(">HHIH", reply[offset + 2:offset + 12])
        data = reply[offset + 12:offset + 12 + size]
        if kind == 1:
            found.append(socket.inet_ntoa(data))
        offset += 12 + size
    print(" ".join(found))
    return 0 if found else 2


def tcp(host, port):
    try:
        socket.create_connection((host, port), timeout=TIMEOUT).close()
        return 0
    except ConnectionRefusedError:
        return 1
    except OSError:
        return 2


def family(host):
    return socket.AF_INET6 if ":" in host else socket.AF_INET


def udp(host, port):
    s = socket.socket(family(host), socket.SOCK_DGRAM)
    s.settimeout(TIMEOUT)
    try:
        # Connected, so a refusal (ICMP) ends the wait at once.
        s.connect((host, port))
        s.send(b"ping")
        return 0 if s.recv(16) == b"ping" else 2
    except OSError:
        return 2


def serve_udp(host, port):
    s = socket.socket(family(host), socket.SOCK_DGRAM)
    s.bind((host, port))
    while True:
        data, peer = s.recvfrom(4096)
        s.sendto(data, peer)


def serve_tcp(host, port):
    s = socket.socket(family(host), socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((host, port))
    s.listen(16)
    while True:
        s.accept()[0].close()


def serve_proxy(host, port):
    import http.server
    import urllib.request

    class Forward(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            try:
                with urllib.request.urlopen(self.path, timeout=TIMEOUT) as answer:
                    status, body = answer.status, answer.read()
            except OSError:
                self.send_error(502)
                return
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *_):
            pass

    http.server.HTTPServer((host, port), Forward).serve_forever()


def history(folder):
    # A stored object: a line of metadata, then the gzip of the visit lines.
    found = 0
    for where, _, names in os.walk(folder):
        for name in names:
            if not name.endswith(".o"):
                continue
            with open(os.path.join(where, name), "rb") as stored:
                stored.readline()
                for line in gzip.decompress(stored.read()).decode().splitlines():
                    visit = json.loads(line)
                    print(visit["domain"], "blocked" if visit["blocked"] is True else "allowed",
                          visit.get("sessionId", "-"), visit.get("avatarId", "-"))
                    found += 1
    return 0 if found else 1


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "dns":
        sys.exit(dns(args[0], int(args[1]), args[2], args[3]))
    if command == "tcp":
        sys.exit(tcp(args[0], int(args[1])))
    if command == "udp":
        sys.exit(udp(args[0], int(args[1])))
    if command == "serve-udp":
        serve_udp(args[0], int(args[1]))
    if command == "serve-tcp":
        serve_tcp(args[0], int(args[1]))
    if command == "serve-proxy":
        serve_proxy(args[0], int(args[1]))
    if command == "history":
        sys.exit(history(args[0]))
    sys.exit(64)
