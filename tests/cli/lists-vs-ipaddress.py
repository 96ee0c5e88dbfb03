#!/usr/bin/env python3
"""sitomer-cli's ranges and set operations against independent implementations: Python's
ipaddress module (summarize_address_range for ranges, collapse_addresses for the union, and
the difference and intersection worked out here on intervals of integers), and iprange on
the IPv4 part (missing, it fails the test). Random lists of both families hold networks written
in every form a list takes (host bits set, dotted masks, blanks), ranges, lone addresses,
overlaps, comments and blank lines; the networks written must be exactly those expected, in
order. A list with a refused line must name its file and line and print nothing.
Usage: tests/cli/lists-vs-ipaddress.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import random
import shutil
import sys

import boundedrun
from intervals import intersect, merged, subtract
from listcheck import fail, finish, run, write_list

rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 18)


# One family's addresses: its width and its text. Addresses cluster in a few small blocks so
# that entries overlap, touch and nest; some fall anywhere.
FAMILIES = {
    4: (32, ipaddress.IPv4Address, [0x0A000000, 0xC0A80000, 0xFFFFFF00, 0]),
    6: (128, ipaddress.IPv6Address, [0x20010DB8 << 96, 0xFFFF << 32, (1 << 128) - 256, 0]),
}


def random_address(family):
    width, _, bases = FAMILIES[family]
    if rng.random() < 0.15:
        return rng.getrandbits(width)
    span = rng.choice([8, 12, 16])
    return min(rng.choice(bases) + rng.getrandbits(span), (1 << width) - 1)


def spelled(family, value):
    """An address's text in one of the spellings the program reads."""
    width, make, _ = FAMILIES[family]
    address = make(value)
    if family == 4 or rng.random() < 0.5:
        return str(address)
    return rng.choice([address.exploded, address.exploded.upper(), address.compressed])


def random_entry(family):
    """(text of a list line, first, last)."""
    width, make, _ = FAMILIES[family]
    kind = rng.random()
    blank = lambda: rng.choice(["", " ", "\t", "  "])
    if kind < 0.5:  # a network, host bits set or not
        length = rng.randint(max(0, width - 20), width) if rng.random() < 0.9 else rng.randint(0, width)
        value = random_address(family)
        network = ipaddress.ip_network((make(value), length), strict=False)
        if rng.random() < 0.5:
            value = int(network.network_address)
        text = spelled(family, value)
        if family == 4 and rng.random() < 0.3:
            mask = str(network.netmask)
            text += rng.choice(["/" + mask, " " + mask, "\t" + mask])
        else:
            text += rng.choice(["/", " /", "  /"]) + str(length)
        return blank() + text + blank(), int(network.network_address), int(network.broadcast_address)
    if kind < 0.8:  # a range
        first = random_address(family)
        last = min(first + rng.getrandbits(rng.choice([0, 4, 10, 16])), (1 << width) - 1)
        text = spelled(family, first) + rng.choice(["-", " - ", "- "]) + spelled(family, last)
        return blank() + text + blank(), first, last
    value = random_address(family)
    return blank() + spelled(family, value) + blank(), value, value


def random_list(size, families=(4, 6)):
    """Lines of a list and the intervals (family, first, last) they hold."""
    lines, intervals = [], []
    for _ in range(size):
        roll = rng.random()
        if roll < 0.05:
            lines.append(rng.choice(["# blocked\n", "  # 10.0.0.0/8\n", "#\n"]))
            continue
        if roll < 0.08:
            lines.append(rng.choice(["\n", "  \n", "\r\n"]))
            continue
        family = rng.choice(families)
        text, first, last = random_entry(family)
        lines.append(text + rng.choice(["\n", "\n", "\r\n"]))
        intervals.append((family, first, last))
    if lines and rng.random() < 0.5:  # the last line without its line break
        lines[-1] = lines[-1].rstrip("\r\n")
    return lines, intervals


def networks_of(family, intervals):
    make = FAMILIES[family][1]
    networks = []
    for first, last in intervals:
        networks.extend(ipaddress.summarize_address_range(make(first), make(last)))
    return networks


def expected(lists, excluded=(), intersected=()):
    """The networks a set operation gives: IPv4, then IPv6, each in address order."""
    result = []
    for family in (4, 6):
        union = [(f, l) for one in lists for fam, f, l in one if fam == family]
        # The union by ipaddress's own collapse, checked against the intervals merged here.
        collapsed = list(ipaddress.collapse_addresses(networks_of(family, union)))
        value = merged(union)
        if collapsed != networks_of(family, value):
            fail("the model's union", f"collapse_addresses disagrees for IPv{family}")
        for one in intersected:
            value = merged(intersect(value, merged([(f, l) for fam, f, l in one if fam == family])))
        for one in excluded:
            value = subtract(value, merged([(f, l) for fam, f, l in one if fam == family]))
        result.extend(networks_of(family, value))
    return result


def compare(what, args, want, stdin=""):
    done = run(args, stdin)
    if done.returncode != 0 or done.stderr:
        fail(what, f"status {done.returncode}, {done.stderr[:200]!r}")
        return
    lines = done.stdout.decode().splitlines()
    got = [ipaddress.ip_network(line) for line in lines]
    if got != want:
        missing = [str(n) for n in want if n not in got][:5]
        extra = [str(n) for n in got if n not in want][:5]
        fail(what, f"{len(got)} networks, {len(want)} expected; missing {missing}, extra {extra}")
    # Each written as the program writes a network: its own text and its length.
    for line, network in zip(lines, got):
        if "/" not in line or ipaddress.ip_network(line).prefixlen != network.prefixlen:
            fail(what, f"line {line!r}")
            break


# Ranges as operands, against summarize_address_range.
for round in range(300):
    family = rng.choice((4, 6))
    first = random_address(family)
    width = FAMILIES[family][0]
    last = min(first + rng.getrandbits(rng.choice([0, 3, 12, 40, width])), (1 << width) - 1)
    first, last = min(first, last), max(first, last)
    text = f"{spelled(family, first)}-{spelled(family, last)}"
    compare(f"range {text}", [text], networks_of(family, [(first, last)]))

# Merge, exclude and intersect, as files and on standard input.
for round in range(40):
    size = rng.choice([5, 50, 400])
    a_lines, a = random_list(size)
    b_lines, b = random_list(size // 2 + 1)
    c_lines, c = random_list(size // 3 + 1)
    pa, pb, pc = (write_list(f"{name}{round}", lines)
                  for name, lines in (("a", a_lines), ("b", b_lines), ("c", c_lines)))
    compare(f"round {round}: --merge a b", ["--merge", pa, pb], expected([a, b]))
    compare(f"round {round}: --merge - b", ["--merge", "-", pb], expected([a, b]),
            "".join(a_lines))
    compare(f"round {round}: a --exclude b", ["--merge", pa, "--exclude", pb],
            expected([a], excluded=[b]))
    compare(f"round {round}: a --intersect b", ["--merge", pa, "--intersect", pb],
            expected([a], intersected=[b]))
    compare(f"round {round}: --exclude c --intersect b < a",
            ["--exclude", pc, "--intersect", pb], expected([a], [c], [b]), "".join(a_lines))

    # A refused line anywhere: its file and line named, nothing written.
    bad_lines = list(a_lines)
    if bad_lines and not bad_lines[-1].endswith("\n"):
        bad_lines[-1] += "\n"
    at = rng.randrange(len(bad_lines) + 1)
    bad_lines.insert(at, rng.choice(["10.0.0.0/33\n", "2001:db8::/129\n", "10.0.0.9-10.0.0.1\n",
                                      "10.0.0.1-::1\n", "1.2.3\n", "fe80::1%eth0\n",
                                      "10.0.0.0 255.0.255.0\n", "2001:db8:::1/64\n"]))
    # The line number of the first refused line: an earlier one may be the one inserted only.
    bad = write_list(f"bad{round}", bad_lines)
    done = run(["--merge", pa, bad])
    prefix = f"{bad}:{at + 1}: ".encode()
    if done.returncode != 1 or done.stdout or not done.stderr.startswith(prefix):
        fail(f"round {round}: refused line", f"{done.returncode} {done.stderr[:120]!r}")

# The hosts of every IPv4 result against ipaddress: a /31's two addresses and a /32's one are
# hosts (RFC 3021), as ipaddress's hosts() gives them; broadcast is the last address.
def check_hosts(what, args, stdin=""):
    done = run(["--json"] + args, stdin)
    if done.returncode != 0 or done.stderr:
        fail(what, f"status {done.returncode}, {done.stderr[:200]!r}")
        return 0
    checked = 0
    for line in done.stdout.decode().splitlines():
        got = json.loads(line)
        if got.get("version") != 4:
            continue
        network = ipaddress.IPv4Network((got["network"], got["prefix"]))
        if network.prefixlen >= 31:
            hosts = list(network.hosts())
            want = (hosts[0], hosts[-1], len(hosts))
        else:
            want = (next(network.hosts()), network.broadcast_address - 1,
                    network.num_addresses - 2)
        have = (ipaddress.IPv4Address(got["first"]), ipaddress.IPv4Address(got["last"]),
                got["hosts"])
        if have != want or ipaddress.IPv4Address(got["broadcast"]) != network.broadcast_address:
            fail(what, f"{network}: first, last, hosts {have}, broadcast {got['broadcast']}; "
                       f"ipaddress {want}, {network.broadcast_address}")
            break
        checked += network.prefixlen >= 31
    return checked


short = 0
for round in range(40):
    value = random_address(4)
    length = rng.choice([31, 32])
    network = ipaddress.IPv4Network((value, length), strict=False)
    text = spelled(4, value)
    short += check_hosts(f"/{length} operand", [rng.choice([f"{text}/{length}",
                                                             f"{text}/{network.netmask}"])])
    short += check_hosts(f"/{length} lone address", [str(ipaddress.IPv4Address(value))])
    short += check_hosts(f"/{length} stream line", ["-"], f"{text} {network.netmask}\r\n")
    first = random_address(4)
    last = min(first + rng.getrandbits(rng.choice([2, 5, 9])), 2**32 - 1)
    short += check_hosts("range", [f"{ipaddress.IPv4Address(first)}-{ipaddress.IPv4Address(last)}"])
    base = int(network.network_address) & ~0xF
    short += check_hosts("split", ["--split", str(length), f"{ipaddress.IPv4Address(base)}/28"])
    lines, _ = random_list(30, families=(4,))
    short += check_hosts("merge", ["--merge", write_list(f"short{round}", lines)])
    short += check_hosts("plan", ["--plan", f"/{length},/30,/32", f"{ipaddress.IPv4Address(base)}/28"])
if short < 300:
    fail("the /31 and /32 results", f"only {short} of them seen")


# iprange, on IPv4 lists written as it reads them (networks without host bits, ranges,
# lone addresses); it writes a lone address without "/32".
if shutil.which("iprange"):
    def iprange(args):
        done = boundedrun.run(["iprange"] + args)
        return [ipaddress.ip_network(line if "/" in line else line + "/32")
                for line in done.stdout.decode().split()]

    for round in range(20):
        files = []
        for name in ("a", "b"):
            lines, intervals = random_list(rng.choice([20, 300]), families=(4,))
            # iprange mishandles a range that ends at 255.255.255.255 (it reverses a range
            # joined after it), so its lists stop one address short of it.
            plain = [f"{ipaddress.IPv4Address(f)}-{ipaddress.IPv4Address(min(l, 2**32 - 2))}\n"
                     for _, f, l in intervals if f < 2**32 - 1]
            files.append(write_list(f"iprange-{name}{round}", plain))
        pa, pb = files
        for what, ours, theirs in (
                ("merge", ["--merge", pa, pb], [pa, pb]),
                ("exclude", ["--merge", pa, "--exclude", pb], [pa, "--except", pb]),
                ("intersect", ["--merge", pa, "--intersect", pb], ["--common", pa, pb])):
            compare(f"iprange round {round}: {what}", ours, iprange(theirs))
else:
    fail("iprange", "not installed (scripts/install-deps test installs it)")

finish("ranges, merge, exclude and intersect agree with ipaddress" +
       (" and iprange" if shutil.which("iprange") else ""))
