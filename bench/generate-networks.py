#!/usr/bin/env python3
"""Writes COUNT network lines for the stream benchmark, the same on every run.
ipv4 (the default): four in five ADDRESS/N, one in five ADDRESS MASK, prefix lengths 1 to 30.
ipv6: four in five ADDRESS/N, one in five ADDRESS /N, prefix lengths 0 to 128; half of the
addresses random in every bit, half with most groups zero, as networks are written.
Usage: bench/generate-networks.py [COUNT [ipv4|ipv6]]   (default 1000000 ipv4)"""
import ipaddress
import sys

count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
family = sys.argv[2] if len(sys.argv) > 2 else "ipv4"
state = 0x5117013E5EED


def random64():
    global state
    state = (state * 6364136223846793005 + 1442695040888963407) % 2**64
    return state


lines = []
if family == "ipv6":
    for i in range(count):
        value = random64() << 64 | random64()
        if i % 2:  # three groups in four zero
            mask = random64() & random64()
            value &= sum(0xFFFF << (16 * g) for g in range(8) if mask >> (8 * g) & 1)
        length = random64() % 129
        address = ipaddress.IPv6Address(value).compressed
        lines.append(f"{address} /{length}\n" if i % 5 == 4 else f"{address}/{length}\n")
else:
    for i in range(count):
        random64()
        value = state >> 32
        length = 1 + (state >> 16) % 30
        address = f"{value >> 24}.{value >> 16 & 255}.{value >> 8 & 255}.{value & 255}"
        if i % 5 == 4:
            mask = (2**32 - 1) ^ (2**(32 - length) - 1)
            lines.append(f"{address} {mask >> 24}.{mask >> 16 & 255}.{mask >> 8 & 255}.{mask & 255}\n")
        else:
            lines.append(f"{address}/{length}\n")
sys.stdout.write("".join(lines))
