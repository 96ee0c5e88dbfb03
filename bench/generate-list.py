#!/usr/bin/env python3
"""Writes COUNT list entries for the merge benchmark, the same on every run: IPv4 networks
ADDRESS/N with prefix lengths 16 to 32 (one in four a lone /32), as block lists hold them;
with --mixed, every other entry an IPv6 network in 2001:db8::/32 with prefix lengths 40 to 128.
Usage: bench/generate-list.py [--mixed] [COUNT]   (default 1000000)"""
import sys

args = sys.argv[1:]
mixed = "--mixed" in args
args = [a for a in args if a != "--mixed"]
count = int(args[0]) if args else 1_000_000
state = 0x1157ED5EED
lines = []
for i in range(count):
    state = (state * 6364136223846793005 + 1442695040888963407) % 2**64
    value = state >> 32
    if mixed and i % 2 == 1:
        length = 40 + (state >> 8) % 89
        groups = [0x2001, 0xDB8] + [(state >> (4 * k)) & 0xFFFF for k in range(6)]
        lines.append(":".join(f"{g:x}" for g in groups) + f"/{length}\n")
        continue
    length = 32 if (state >> 12) % 4 == 0 else 16 + (state >> 16) % 17
    lines.append(f"{value >> 24}.{value >> 16 & 255}.{value >> 8 & 255}.{value & 255}/{length}\n")
sys.stdout.write("".join(lines))
