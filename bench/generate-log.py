#!/usr/bin/env python3
"""Writes a generated server log and an address list for the --grep benchmark, the same on
every run. The log: LINES lines of the kinds servers write (a web server's access lines with
the client first, IPv4 and IPv6; a mail server's "connect from host[ADDRESS]" and
"client=host[ADDRESS]"; ssh's "from ADDRESS port N"; a proxy's "[ADDRESS]:PORT"; lines without
any address), about one in three with an address of the list. The list: ENTRIES networks and
lone addresses, IPv4 and IPv6 (one in four), as block lists publish them.
Usage: bench/generate-log.py LOG LIST [LINES [ENTRIES]]   (default 1000000 and 80000)"""
import random
import sys

log_path, list_path = sys.argv[1], sys.argv[2]
lines = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
entries = int(sys.argv[4]) if len(sys.argv) > 4 else 80_000
rng = random.Random(23)


def ip4(value):
    return f"{value >> 24}.{value >> 16 & 255}.{value >> 8 & 255}.{value & 255}"


def ip6(value):
    groups = [(value >> (112 - 16 * i)) & 0xFFFF for i in range(8)]
    # RFC 5952 style: the longest run of zero groups as "::"
    best, run, start = (0, 0), 0, 0
    for i, g in enumerate(groups + [1]):
        if g == 0:
            if run == 0:
                start = i
            run += 1
        else:
            if run > best[1] and run > 1:
                best = (start, run)
            run = 0
    text = [f"{g:x}" for g in groups]
    if best[1]:
        return ":".join(text[: best[0]]) + "::" + ":".join(text[best[0] + best[1]:])
    return ":".join(text)


networks4, networks6 = [], []
with open(list_path, "w") as out:
    for i in range(entries):
        if i % 4 == 3:
            length = rng.choice([32, 48, 56, 64, 64, 64, 128, 128])
            value = (0x2001 << 112 | rng.getrandbits(112)) if rng.random() < 0.7 else \
                (0x2A00 << 112 | rng.getrandbits(112))
            value &= ~((1 << (128 - length)) - 1)
            networks6.append((value, length))
            out.write(ip6(value) + ("" if length == 128 else f"/{length}") + "\n")
        else:
            length = rng.choice([16, 20, 22, 24, 24, 24, 28, 32, 32, 32])
            value = rng.getrandbits(32) & ~((1 << (32 - length)) - 1) & 0xFFFFFFFF
            networks4.append((value, length))
            out.write(ip4(value) + ("" if length == 32 else f"/{length}") + "\n")


def address4():
    if rng.random() < 0.3:
        value, length = rng.choice(networks4)
        return ip4(value | rng.getrandbits(32 - length) if length < 32 else value)
    return ip4(rng.getrandbits(32))


def address6():
    if rng.random() < 0.3:
        value, length = rng.choice(networks6)
        return ip6(value | (rng.getrandbits(128 - length) if length < 128 else 0))
    return ip6(0x2001 << 112 | rng.getrandbits(112))


months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
paths = ["/", "/index.html", "/api/v1/items?id=42", "/static/app.js", "/login", "/favicon.ico"]
agents = ["Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0",
          "curl/8.5.0", "Wget/1.21.4", "Go-http-client/2.0"]
chunk = []
with open(log_path, "w") as out:
    for n in range(lines):
        t = f"{rng.randint(1, 28):02d}/{months[n % 12]}/2026:{rng.randint(0, 23):02d}:" \
            f"{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d} +0000"
        stamp = f"{months[n % 12]} {rng.randint(1, 28):2d} {rng.randint(0, 23):02d}:" \
                f"{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d}"
        kind = rng.random()
        if kind < 0.35:
            client = address6() if rng.random() < 0.2 else address4()
            chunk.append(f'{client} - - [{t}] "GET {rng.choice(paths)} HTTP/1.1" '
                         f'{rng.choice([200, 200, 304, 404])} {rng.randint(0, 99999)} "-" '
                         f'"{rng.choice(agents)}"\n')
        elif kind < 0.5:
            chunk.append(f"{stamp} mx1 postfix/smtpd[{rng.randint(100, 99999)}]: connect from "
                         f"unknown[{address6() if rng.random() < 0.15 else address4()}]\n")
        elif kind < 0.6:
            chunk.append(f"{stamp} mx1 postfix/smtpd[{rng.randint(100, 99999)}]: "
                         f"{rng.getrandbits(40):010X}: client=mail.example.net"
                         f"[{address4()}]\n")
        elif kind < 0.72:
            chunk.append(f"{stamp} gw sshd[{rng.randint(100, 99999)}]: Failed password for "
                         f"invalid user admin from "
                         f"{address6() if rng.random() < 0.25 else address4()} port "
                         f"{rng.randint(1024, 65535)} ssh2\n")
        elif kind < 0.8:
            chunk.append(f"{stamp} lb haproxy[{rng.randint(100, 9999)}]: "
                         f"[{address6()}]:{rng.randint(1024, 65535)} [{t}] "
                         f"web~ app/srv{rng.randint(1, 9)} 0/0/1/2/3 200 {rng.randint(0, 9999)}\n")
        else:
            chunk.append(f"{stamp} host systemd[1]: Started Session {rng.randint(1, 9999)} of "
                         f"user 1000; version 5.15.0-91, took {rng.randint(1, 999)}.{rng.randint(0, 9)} ms.\n")
        if len(chunk) >= 10000:
            out.write("".join(chunk))
            chunk = []
    out.write("".join(chunk))
