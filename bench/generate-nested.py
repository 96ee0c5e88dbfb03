#!/usr/bin/env python3
"""Writes a nested list and addresses for the --lookup benchmark, the same on every run: ENTRIES
entries, IPv4 networks with labels as block and site lists hold them (a /12 to /16 with
networks inside it, down to /24 and lone addresses, each "# LABEL" or "; LABEL"), one in ten
an IPv6 network; and COUNT addresses, one a line, most inside an entry, some outside all.
Usage: bench/generate-nested.py LIST ADDRESSES [ENTRIES [COUNT]]   (default 1000000 each)"""
import random
import sys

list_path, addresses_path = sys.argv[1], sys.argv[2]
entries = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
count = int(sys.argv[4]) if len(sys.argv) > 4 else 1_000_000
rng = random.Random(32)


def ip4(value):
    return f"{value >> 24}.{value >> 16 & 255}.{value >> 8 & 255}.{value & 255}"


lines, spans = [], []
while len(lines) < entries:
    if len(lines) % 10 == 9:
        prefix = rng.randint(40, 64)
        groups = [0x2001, 0xDB8, rng.getrandbits(16), rng.getrandbits(16)]
        lines.append(":".join(f"{g:x}" for g in groups) + f"::/{prefix} # v6-{len(lines)}\n")
        continue
    # A parent network and a nest of networks inside it.
    length = rng.randint(12, 16)
    parent = rng.getrandbits(32) >> (32 - length) << (32 - length)
    lines.append(f"{ip4(parent)}/{length} # site-{len(lines)}\n")
    spans.append((parent, 32 - length))
    for _ in range(rng.randint(2, 30)):
        child = rng.randint(length + 1, 32)
        network = (parent + rng.getrandbits(32 - length)) >> (32 - child) << (32 - child)
        text = ip4(network) if child == 32 else f"{ip4(network)}/{child}"
        lines.append(f"{text} {rng.choice(['#', ';'])} SBL{rng.getrandbits(20)}\n")
        spans.append((network, 32 - child))
with open(list_path, "w") as out:
    out.write("".join(lines[:entries]))

addresses = []
for _ in range(count):
    if rng.random() < 0.9:
        network, bits = rng.choice(spans)
        addresses.append(ip4(network + rng.getrandbits(bits) if bits else network))
    else:
        addresses.append(ip4(rng.getrandbits(32)))
with open(addresses_path, "w") as out:
    out.write("\n".join(addresses) + "\n")
