#!/usr/bin/env python3
"""sitomer-cli's IPv6 networks against independent implementations: Python's ipaddress module
for the values, the C library's inet_pton (through the socket module) for which texts are
addresses. Random networks in random valid spellings (compressed, full, upper case, leading
zeros, "::" anywhere it may stand, dotted IPv4 tails) are computed in one mixed stream with
IPv4 lines and compared field by field; mutated texts must be refused exactly when inet_pton
refuses them; split and plan are compared with ipaddress's subnets and a plan made here.
Usage: tests/cli/ipv6-vs-ipaddress.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import random
import socket
import subprocess
import sys

import boundedrun

CLI = sys.argv[1]
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 17)
failures = []

KEYS = ["version", "address", "address_full", "prefix", "network", "last_address", "addresses",
        "kind", "reverse_dns", "ipv4", "embedding", "teredo_server", "teredo_port", "mac",
        "subnets_64", "subnets_48"]
KINDS = {"unspecified", "loopback", "ipv4-mapped", "ipv4-ipv6-translation", "discard-only",
         "dummy-prefix", "ietf-protocol-assignments", "teredo", "benchmarking", "amt", "as112",
         "orchid-v2", "documentation", "6to4", "segment-routing", "unique-local", "link-local",
         "multicast", "public", "reserved"}


def fail(what, detail):
    failures.append(f"{what}: {detail}")
    if len(failures) <= 400:
        print(f"FAIL {what}: {detail}", file=sys.stderr)


def run(args, stdin=""):
    return boundedrun.run([CLI] + args, stdin.encode())


def groups_of(value):
    return [(value >> (112 - 16 * i)) & 0xFFFF for i in range(8)]


def text_of(address):
    """RFC 5952 text. Python 3.11 writes an IPv4-mapped address in hex, 3.13 with its dotted
    tail as RFC 5952 asks: the dotted form either way."""
    if address.ipv4_mapped is not None:
        return f"::ffff:{address.ipv4_mapped}"
    return address.compressed


def full_of(address):
    return ":".join(f"{g:04x}" for g in groups_of(int(address)))


def reverse_of(address):
    # reverse_pointer reads the exploded text, which Python 3.13 writes dotted for IPv4-mapped.
    if address.ipv4_mapped is not None:
        return ".".join(reversed(f"{int(address):032x}")) + ".ip6.arpa"
    return address.reverse_pointer


TRANSLATION = ipaddress.IPv6Network("64:ff9b::/96")


def ipv4_of(address):
    if address.ipv4_mapped is not None:
        return str(address.ipv4_mapped)
    if address in TRANSLATION:  # not known to ipaddress: by hand
        return str(ipaddress.IPv4Address(int(address) & 0xFFFFFFFF))
    if address.sixtofour is not None:
        return str(address.sixtofour)
    if address.teredo is not None:
        return str(address.teredo[1])
    return None


DOCUMENTATION = [ipaddress.IPv6Network("2001:db8::/32"), ipaddress.IPv6Network("3fff::/20")]


def kind_of(address):
    """The kind where ipaddress's own properties decide it alone (no registry block lies
    inside these blocks); None where this test does not know it."""
    if address.is_unspecified:
        return "unspecified"
    if address.is_loopback:
        return "loopback"
    if address.ipv4_mapped is not None:
        return "ipv4-mapped"
    if address.teredo is not None:
        return "teredo"
    if address.sixtofour is not None:
        return "6to4"
    if address.is_multicast:
        return "multicast"
    if address.is_link_local:
        return "link-local"
    if address in ipaddress.IPv6Network("fc00::/7"):
        return "unique-local"
    if address in TRANSLATION:
        return "ipv4-ipv6-translation"
    if any(address in block for block in DOCUMENTATION):
        return "documentation"
    return None


def expected_object(address, length):
    network = ipaddress.IPv6Network((int(address), length), strict=False)
    return {"version": 6, "address": text_of(address), "address_full": full_of(address),
            "prefix": length, "network": text_of(network.network_address),
            "last_address": text_of(network.broadcast_address),
            "addresses": network.num_addresses, "reverse_dns": reverse_of(address),
            "ipv4": ipv4_of(address),
            "subnets_64": 2 ** (64 - length) if length <= 64 else None,
            "subnets_48": 2 ** (48 - length) if length <= 48 else None}


def compare(what, got, address, length):
    if list(got)[-len(KEYS):] != KEYS:
        fail(what, f"keys {list(got)}")
        return
    for key, value in expected_object(address, length).items():
        if got[key] != value:
            fail(what, f"{key}: {got[key]!r} != {value!r}")
    kind = kind_of(address)
    if got["kind"] not in KINDS or (kind is not None and got["kind"] != kind):
        fail(what, f"kind {got['kind']!r}, expected {kind!r}")


# Addresses: random bits, sparse groups (long zero runs to compress), and the blocks that
# carry an IPv4 address or have a kind of their own.
BLOCKS = [("::ffff:0:0", 96), ("64:ff9b::", 96), ("2002::", 16), ("2001::", 32), ("fe80::", 10),
          ("ff00::", 8), ("fc00::", 7), ("2001:db8::", 32), ("::", 127), ("3fff::", 20)]


def random_address():
    pick = rng.random()
    if pick < 0.35:
        return rng.getrandbits(128)
    if pick < 0.65:
        return sum((rng.getrandbits(16) if rng.random() < 0.4 else 0) << (112 - 16 * i)
                   for i in range(8))
    base, length = rng.choice(BLOCKS)
    host = rng.getrandbits(128 - length)
    if rng.random() < 0.5:  # zero groups inside the block too
        host &= rng.getrandbits(128 - length) & rng.getrandbits(128 - length)
    return int(ipaddress.IPv6Address(base)) | host


def spell(value):
    """One valid spelling of value, chosen at random."""
    groups = groups_of(value)
    form = rng.random()
    if form < 0.15:
        return ipaddress.IPv6Address(value).compressed
    if form < 0.25:
        return ipaddress.IPv6Address(value).exploded.upper()
    tail = rng.random() < 0.25
    count = 6 if tail else 8
    words = []
    for g in groups[:count]:
        digits = f"{g:x}"
        digits = "0" * rng.randint(0, 4 - len(digits)) + digits
        words.append("".join(c.upper() if rng.random() < 0.3 else c for c in digits))
    # "::" over a random run of zero groups, when there is one.
    runs = [(i, j) for i in range(count) for j in range(i + 1, count + 1)
            if all(g == 0 for g in groups[i:j])]
    if runs and rng.random() < 0.8:
        i, j = rng.choice(runs)
        text = ":".join(words[:i]) + "::" + ":".join(words[j:])
    else:
        text = ":".join(words)
    if tail:
        dotted = str(ipaddress.IPv4Address(value & 0xFFFFFFFF))
        text += dotted if text.endswith("::") else ":" + dotted
    return text


def accepted(text):
    try:
        socket.inet_pton(socket.AF_INET6, text)
        return True
    except OSError:
        return False


# 1. A mixed stream: IPv6 lines in one or two operands, IPv4 lines between them.
lines, expected = [], []
for _ in range(6000):
    if rng.random() < 0.15:
        value, length = rng.getrandbits(32), rng.randint(1, 30)
        address = ipaddress.IPv4Address(value)
        lines.append(f"{address}/{length}")
        expected.append(("v4", address, length))
        continue
    value, length = random_address(), rng.randint(0, 128)
    text = spell(value)
    if not accepted(text):
        fail("spelling", f"{text!r} is no address for inet_pton")
        continue
    lines.append(f"{text}/{length}" if rng.random() < 0.7 else f"{text} /{length}")
    expected.append(("v6", ipaddress.IPv6Address(value), length))

result = run(["--json", "-"], "\n".join(lines) + "\n")
objects = [json.loads(line) for line in result.stdout.decode().splitlines()]
if result.returncode != 0 or len(objects) != len(lines):
    fail("stream", f"exit {result.returncode}, {len(objects)} objects for {len(lines)} lines")
for line, got, (family, address, length) in zip(lines, objects, expected):
    if got.get("input") != line:
        fail("stream input", f"{got.get('input')!r} != {line!r}")
    if family == "v6":
        compare(line, {k: v for k, v in got.items() if k != "input"}, address, length)
    else:
        network = ipaddress.IPv4Network((int(address), length), strict=False)
        if (got.get("version"), got.get("address"), got.get("network"), got.get("broadcast")) != (
                4, str(address), str(network.network_address), str(network.broadcast_address)):
            fail(line, f"IPv4 object {got}")

# The single computation writes what the stream writes.
for line, got in list(zip(lines, objects))[:40]:
    single = run(["--json"] + line.split(" "))
    got = dict(got)
    got.pop("input")
    if single.returncode != 0 or json.loads(single.stdout) != got:
        fail("single computation", line)

# 2. Mutated texts: refused exactly when inet_pton refuses, with the message naming them.
CHARS = ":.0123456789abcdefABCDEFgx%"
mutants = []
while len(mutants) < 3000:
    text = list(spell(random_address()))
    for _ in range(rng.randint(1, 3)):
        at = rng.randrange(len(text) + 1)
        change = rng.random()
        if change < 0.5:
            text.insert(at, rng.choice(CHARS))
        elif at < len(text) and change < 0.8:
            del text[at]
        elif text:
            text[at:at] = text[rng.randrange(len(text)):][:rng.randint(1, 5)]
    text = "".join(text)
    if ":" in text:
        mutants.append(text)
result = run(["--json", "-"], "".join(f"{t}/64\n" for t in mutants))
objects = [json.loads(line) for line in result.stdout.decode().splitlines()]
if len(objects) != len(mutants):
    fail("mutants", f"{len(objects)} objects for {len(mutants)} lines")
refusals = []
for text, got in zip(mutants, objects):
    zone = text.find("%")
    if accepted(text):
        if "error" in got or got["address"] != text_of(ipaddress.IPv6Address(text)):
            fail("mutant accepted by inet_pton", f"{text!r}: {got}")
        continue
    if zone >= 0 and zone + 1 < len(text) and accepted(text[:zone]):
        message = (f"Adresa IPv6 nesmí mít zónu: „{text}“. Síť se počítá bez zóny, ta určuje "
                   "jen rozhraní jednoho počítače.")
    else:
        message = f"Neplatná adresa IPv6: „{text}“."
    if got.get("error") != message:
        fail("mutant refused by inet_pton", f"{text!r}: {got}")
    refusals.append((text, message))
# Alone on the command line: exit 1, the message on standard error, nothing on standard output.
for text, message in rng.sample(refusals, min(25, len(refusals))):
    single = run([f"{text}/64"])
    if (single.returncode, single.stdout, single.stderr.decode()) != (1, b"", message + "\n"):
        fail("refused operand", f"{text!r}: {single}")

# 3. Split: every subnet, as ipaddress lists them.
for _ in range(40):
    length = rng.randint(0, 126)
    network = ipaddress.IPv6Network((random_address(), length), strict=False)
    new = rng.randint(length, min(128, length + 6))
    inside = int(network.network_address) | rng.getrandbits(128 - length)
    result = run(["--json", "--split", str(new), f"{spell(inside)}/{length}"])
    got = [json.loads(line) for line in result.stdout.decode().splitlines()]
    want = list(network.subnets(new_prefix=new))
    if result.returncode != 0 or len(got) != len(want):
        fail("split", f"{network} /{new}: exit {result.returncode}, {len(got)} lines")
        continue
    for g, w in zip(got, want):
        compare(f"split {network} /{new}", g, w.network_address, new)
# 2^128 subnets: the first lines, then the reader goes away.
process = subprocess.Popen([CLI, "--json", "--split", "128", "::/0"], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, preexec_fn=boundedrun.limit)
first = [json.loads(process.stdout.readline(4096)) for _ in range(1000)]
process.stdout.close()
status, errors = process.wait(timeout=60), process.stderr.read()
if status != 0 or errors:
    fail("endless split", f"exit {status}, {errors!r}")
for g, w in zip(first, ipaddress.IPv6Network("::/0").subnets(new_prefix=128)):
    compare("split ::/0 /128", g, w.network_address, 128)


# 4. Plan: largest first, equal lengths in the order asked, each at the lowest free aligned
# address; then the free rest as the fewest aligned networks. Placed largest first, every
# block lands right after the ones before it.
def plan(network, lengths):
    order = sorted(range(len(lengths)), key=lambda i: lengths[i])
    start, end = int(network.network_address), int(network.broadcast_address) + 1
    entries, next_free = [], start
    for i in order:
        size = 1 << (128 - lengths[i])
        if lengths[i] < network.prefixlen or next_free + size > end:
            return i + 1, None
        entries.append((i + 1, ipaddress.IPv6Network((next_free, lengths[i]))))
        next_free += size
    if next_free < end:
        for free in ipaddress.summarize_address_range(ipaddress.IPv6Address(next_free),
                                                      network.broadcast_address):
            entries.append((0, free))
    return None, entries


for _ in range(60):
    length = rng.randint(0, 124)
    network = ipaddress.IPv6Network((random_address(), length), strict=False)
    lengths = [rng.randint(max(0, length - 1), min(128, length + 4))
               for _ in range(rng.randint(1, 6))]
    args = ["--json", "--plan", ",".join(f"/{n}" for n in lengths), str(network)]
    result = run(args)
    unplaced, entries = plan(network, lengths)
    if unplaced is not None:
        message = (f"Požadavek č. {unplaced} (síť /{lengths[unplaced - 1]}) se do sítě "
                   f"{text_of(network.network_address)}/{length} nevejde.\n")
        if (result.returncode, result.stdout, result.stderr.decode()) != (1, b"", message):
            fail("plan refused", f"{args}: {result}")
        continue
    got = [json.loads(line) for line in result.stdout.decode().splitlines()]
    if result.returncode != 0 or len(got) != len(entries):
        fail("plan", f"{args}: exit {result.returncode}, {len(got)} entries for {len(entries)}")
        continue
    for g, (request, subnet) in zip(got, entries):
        head = {"free": True} if request == 0 else {
            "request": request, "requested_prefix": subnet.prefixlen}
        if {k: g.pop(k) for k in list(head)} != head:
            fail("plan entry", f"{args}: {head}")
        compare(f"plan {args}", g, subnet.network_address, subnet.prefixlen)

print(f"{len(failures)} failures" if failures else "sitomer-cli agrees with ipaddress and inet_pton")
sys.exit(1 if failures else 0)
