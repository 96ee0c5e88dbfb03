#!/usr/bin/env python3
"""Writes COUNT network lines for the stream benchmark, the same on every run: four in five
ADDRESS/N, one in five ADDRESS MASK, with prefix lengths 1 to 30.
Usage: bench/generate-networks.py [COUNT]   (default 1000000)"""
import sys

count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
state = 0x5117013E5EED
lines = []
for i in range(count):
    state = (state * 6364136223846793005 + 1442695040888963407) % 2**64
    value = state >> 32
    length = 1 + (state >> 16) % 30
    address = f"{value >> 24}.{value >> 16 & 255}.{value >> 8 & 255}.{value & 255}"
    if i % 5 == 4:
        mask = (2**32 - 1) ^ (2**(32 - length) - 1)
        lines.append(f"{address} {mask >> 24}.{mask >> 16 & 255}.{mask >> 8 & 255}.{mask & 255}\n")
    else:
        lines.append(f"{address}/{length}\n")
sys.stdout.write("".join(lines))
