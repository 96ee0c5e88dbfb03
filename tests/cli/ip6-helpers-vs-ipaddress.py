#!/usr/bin/env python3
"""sitomer-cli's IPv6 helpers against independent implementations: Python's ipaddress for
IPv4-mapped, 6to4 and Teredo addresses (both ways), a reference written here from RFC 6052's
text for NAT64 under every prefix length it allows, from RFC 4291's appendix A for modified
EUI-64, hashlib's SHA-1 for unique local prefixes (RFC 4193 section 3.2.2); random results
checked to lie inside what was asked, to be distinct when asked, and to spread over the whole
range (a chi-square test whose false alarm has a probability below one in a million); bad input
refused with exit 1.
Usage: tests/cli/ip6-helpers-vs-ipaddress.py PATH/TO/sitomer-cli [SEED]"""
import hashlib
import ipaddress
import json
import math
import random
import sys

import boundedrun

CLI = sys.argv[1]
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 33)
failures = []


def fail(what, detail):
    failures.append(f"{what}: {detail}")
    if len(failures) <= 100:
        print(f"FAIL {what}: {detail}", file=sys.stderr)


def run_json(args):
    done = boundedrun.run([CLI, "--json"] + args)
    if done.returncode != 0:
        fail(" ".join(args), f"exit {done.returncode}: {done.stderr.decode()!r}")
        return []
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def random_ipv4():
    return ipaddress.IPv4Address(rng.getrandbits(32))


def nat64_reference(prefix, ipv4):
    """RFC 6052 section 2.2: the IPv4 octets fill the bytes after the prefix, skipping
    byte 8 (bits 64..71, "u"), which stays zero; the rest is the suffix, zero."""
    raw = bytearray(prefix.network_address.packed)
    at = prefix.prefixlen // 8
    for octet in ipv4.packed:
        if at == 8:
            at += 1
        raw[at] = octet
        at += 1
    return ipaddress.IPv6Address(bytes(raw))


# NAT64 under every allowed length, both ways.
for length in (32, 40, 48, 56, 64, 96):
    for _ in range(40):
        bits = rng.getrandbits(length) << (128 - length)
        if length > 64:
            bits &= ~(0xFF << 56)  # bits 64..71 of a /96 prefix are zero by RFC 6052
        prefix = ipaddress.IPv6Network((bits, length))
        ipv4 = random_ipv4()
        want = nat64_reference(prefix, ipv4)
        got = run_json(["--nat64", str(ipv4), "--nat64-prefix", str(prefix)])
        if got and got[0]["ipv6"] != str(want):
            fail(f"--nat64 {ipv4} under {prefix}", f"{got[0]['ipv6']} != {want}")
        back = run_json(["--nat64", str(want), "--nat64-prefix", str(prefix)])
        if back and back[0]["ipv4"] != str(ipv4):
            fail(f"--nat64 {want} under {prefix}", f"{back[0]['ipv4']} != {ipv4}")

# 6to4 and mapped: ipaddress's sixtofour and ipv4_mapped, both ways.
for _ in range(100):
    ipv4 = random_ipv4()
    [got] = run_json(["--6to4", str(ipv4)]) or [{}]
    network = ipaddress.IPv6Network(got.get("ipv6", "::/0"))
    inside = network.network_address + rng.getrandbits(80)
    if network.prefixlen != 48 or inside.sixtofour != ipv4:
        fail(f"--6to4 {ipv4}", got)
    [back] = run_json(["--6to4", str(inside)]) or [{}]
    if back.get("ipv4") != str(ipv4):
        fail(f"--6to4 {inside}", back)
    [mapped] = run_json(["--mapped", str(ipv4)]) or [{}]
    address = ipaddress.IPv6Address(mapped.get("ipv6", "::"))
    if address.ipv4_mapped != ipv4:
        fail(f"--mapped {ipv4}", mapped)
    [back] = run_json(["--mapped", str(address)]) or [{}]
    if back.get("ipv4") != str(ipv4):
        fail(f"--mapped {address}", back)

# Teredo: ipaddress's teredo gives (server, client); the port is inverted in bits 80..95.
for _ in range(100):
    server, client, port = random_ipv4(), random_ipv4(), rng.randrange(65536)
    [got] = run_json(["--teredo", str(server), str(client), str(port)]) or [{}]
    address = ipaddress.IPv6Address(got.get("ipv6", "::"))
    if address.teredo != (server, client) or (int(address) >> 32 & 0xFFFF) ^ 0xFFFF != port:
        fail(f"--teredo {server} {client} {port}", got)
    [back] = run_json(["--teredo", str(address)]) or [{}]
    if (back.get("teredo_server"), back.get("ipv4"), back.get("teredo_port")) != (
            str(server), str(client), port):
        fail(f"--teredo {address}", back)
    [facts] = run_json([str(address)]) or [{}]
    if (facts.get("embedding"), facts.get("ipv4"), facts.get("teredo_port")) != (
            "teredo", str(client), port):
        fail(f"facts of {address}", facts)

# Modified EUI-64: ff:fe in the middle, the universal/local bit inverted; and back.
for _ in range(100):
    mac = bytes(rng.getrandbits(8) for _ in range(6))
    prefix = ipaddress.IPv6Network((rng.getrandbits(64) << 64, 64))
    ident = bytes([mac[0] ^ 0x02]) + mac[1:3] + b"\xff\xfe" + mac[3:]
    want = ipaddress.IPv6Address(prefix.network_address.packed[:8] + ident)
    spelling = rng.choice([":".join(f"{b:02x}" for b in mac), "-".join(f"{b:02X}" for b in mac),
                           ".".join(mac[i:i + 2].hex() for i in (0, 2, 4))])
    [got] = run_json(["--eui64", spelling, str(prefix)]) or [{}]
    if got.get("ipv6") != str(want):
        fail(f"--eui64 {spelling} {prefix}", got)
    [back] = run_json(["--eui64", str(want)]) or [{}]
    if back.get("mac") != ":".join(f"{b:02x}" for b in mac):
        fail(f"--eui64 {want}", back)

# RFC 4193 3.2.2 with hashlib: SHA-1 of the NTP time and the EUI-64, low 40 bits.
for _ in range(50):
    seconds, nanos = rng.randrange(2**31), rng.randrange(10**9)
    eui64 = rng.getrandbits(64)
    text = f"{seconds}.{nanos:09d}"
    ntp = ((seconds + 2208988800) % 2**32) << 32 | (nanos << 32) // 10**9  # NTP eras wrap
    digest = hashlib.sha1(ntp.to_bytes(8, "big") + eui64.to_bytes(8, "big")).digest()
    global_id = int.from_bytes(digest[-5:], "big")
    want = ipaddress.IPv6Network(((0xFD << 120) | (global_id << 80), 48))
    [got] = run_json(["--ula", "--ula-time", text, "--ula-id", f"{eui64:016x}"]) or [{}]
    if got.get("network") != str(want) or got.get("global_id") != f"{global_id:010x}":
        fail(f"--ula --ula-time {text} --ula-id {eui64:016x}", f"{got} != {want}")
# Without them: in fd00::/8, the source said, different on each run.
seen = set()
for _ in range(5):
    [got] = run_json(["--ula"]) or [{}]
    network = ipaddress.IPv6Network(got.get("network", "::/0"))
    if network.prefixlen != 48 or not network.subnet_of(ipaddress.IPv6Network("fd00::/8")):
        fail("--ula", got)
    if not (got.get("identifier_source", "").startswith("interface:") or
            got.get("identifier_source") == "random"):
        fail("--ula identifier_source", got)
    seen.add(network)
if len(seen) != 5:
    fail("--ula", f"only {len(seen)} different prefixes in 5 runs")


def chi_square_bound(buckets):
    """The value a chi-square statistic of buckets - 1 degrees of freedom exceeds with a
    probability below 1e-7 (Wilson-Hilferty, z = 5.2)."""
    k = buckets - 1
    return k * (1 - 2 / (9 * k) + 5.2 * math.sqrt(2 / (9 * k))) ** 3


def spread(what, values, buckets, count):
    """values (ints in 0..buckets-1) spread evenly?"""
    counts = [0] * buckets
    for v in values:
        counts[v] += 1
    expected = count / buckets
    statistic = sum((c - expected) ** 2 / expected for c in counts)
    if statistic > chi_square_bound(buckets):
        fail(what, f"chi-square {statistic:.1f} over {chi_square_bound(buckets):.1f}")


# Random addresses and subnets: inside, distinct when asked, spread over the range.
COUNT = 20000
for network, length, key in [("10.0.0.0/8", 32, "address"), ("2001:db8::/32", 128, "address"),
                             ("2001:db8::/32", 48, "network"), ("172.16.0.0/12", 20, "network")]:
    net = ipaddress.ip_network(network)
    args = ["--random", str(COUNT), network, "--fields", key]
    if length != net.max_prefixlen:
        args += ["--length", str(length)]
    done = boundedrun.run([CLI] + args)
    values = [ipaddress.ip_address(v) for v in done.stdout.decode().split()]
    if done.returncode != 0 or len(values) != COUNT:
        fail(" ".join(args), f"exit {done.returncode}, {len(values)} results")
        continue
    step = 2 ** (net.max_prefixlen - length)
    offsets = [(int(v) - int(net.network_address)) for v in values]
    if any(o < 0 or o >= net.num_addresses or o % step for o in offsets):
        fail(" ".join(args), "a result outside the network or not aligned")
    # The top 8 bits of the index, and its lowest 8 bits, each spread over 256 buckets.
    bits = length - net.prefixlen
    spread(f"{args} high bits", [o // step >> (bits - 8) for o in offsets], 256, COUNT)
    spread(f"{args} low bits", [o // step & 255 for o in offsets], 256, COUNT)

# Distinct: every /28 of a /24 exactly once, and distinct ones of a large space.
done = boundedrun.run([CLI, "--random", "16", "--distinct", "--length", "28", "10.9.8.0/24"])
if done.stdout.decode().split() != [f"10.9.8.{16 * i}/28" for i in range(16)]:
    fail("--random 16 --distinct /28 of a /24", done.stdout.decode())
for network, length in [("10.0.0.0/16", 32), ("2001:db8::/32", 64)]:
    done = boundedrun.run([CLI, "--random", "3000", "--distinct", "--length", str(length),
                           network])
    lines = done.stdout.decode().split()
    if len(set(lines)) != 3000 or lines != sorted(lines, key=lambda t: ipaddress.ip_network(t, strict=False)):
        fail(f"--random 3000 --distinct {network}", f"{len(set(lines))} distinct")

# Private networks: each in one of the three blocks, the blocks in proportion to their size.
done = boundedrun.run([CLI, "--random", str(COUNT), "--private", "--length", "24"])
blocks = [ipaddress.ip_network(b) for b in ("10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16")]
hits = [0, 0, 0]
for text in done.stdout.decode().split():
    network = ipaddress.ip_network(text)
    inside = [network.subnet_of(b) for b in blocks]
    if network.prefixlen != 24 or not any(inside):
        fail("--random --private", text)
    else:
        hits[inside.index(True)] += 1
total = 2**16 + 2**12 + 2**8
expected = [COUNT * n / total for n in (2**16, 2**12, 2**8)]
statistic = sum((h - e) ** 2 / e for h, e in zip(hits, expected))
if statistic > 32.2:  # chi-square, 2 degrees of freedom, probability 1e-7
    fail("--random --private blocks", f"{hits} against {expected}")

# Bad input: refused with a message and exit 1.
BAD = [
    ["--eui64", "00:11:22:33:44"],
    ["--eui64", "00:11:22:33:44:55:66"],
    ["--eui64", "00:11:22:33:44:55", "2001:db8::/48"],
    ["--nat64", "192.0.2.1", "--nat64-prefix", "2001:db8::/33"],
    ["--nat64", "192.0.2.1", "--nat64-prefix", "2001:db8:0:0:ff00::/96"],
    ["--nat64", "2001:db8::1", "--nat64-prefix", "64:ff9b::/96"],
    ["--6to4", "2001:db8::1"],
    ["--mapped", "2001:db8::1"],
    ["--teredo", "2001:db8::1"],
    ["--teredo", "1.2.3.4", "5.6.7.8", "65536"],
    ["--random", "5", "--distinct", "--length", "31", "10.0.0.0/30"],
    ["--random", "0", "10.0.0.0/8"],
    ["--random", "3", "--length", "16", "10.0.0.0/24"],
    ["--random", "3", "--private", "--length", "7"],
    ["--ula", "--ula-id", "0011223344"],
    ["--ula", "--ula-time", "abc"],
]
for args in BAD:
    done = boundedrun.run([CLI] + args)
    if done.returncode != 1 or not done.stderr or done.stdout:
        fail(" ".join(args), f"exit {done.returncode}, stderr {done.stderr.decode()!r}")

print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
