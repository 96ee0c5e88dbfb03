#!/usr/bin/env python3
"""sitomer-cli's questions of address lists against a model over Python's ipaddress module:
--diff (its networks, ranges and exit status), --count of set results and of a diff (exact
up to 2^128), --overlaps (every pair of entries that share an address, with its relation,
by a loop over all pairs), --plan with --exclude (each request at the lowest free aligned
address, never on an excluded one) and --addresses. Random lists of both families hold
networks in several spellings, ranges, lone addresses, overlaps, the whole space and the
addresses at the edges of each family.
Usage: tests/cli/questions-vs-ipaddress.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import random
import sys

import boundedrun

from intervals import merged, subtract
from listcheck import fail, finish, run, write_list

rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 24)
WIDTH = {4: 32, 6: 128}
ADDRESS = {4: ipaddress.IPv4Address, 6: ipaddress.IPv6Address}


def random_address(family):
    """Clustered, so that entries nest, touch and overlap; some at the family's edges."""
    top = (1 << WIDTH[family]) - 1
    roll = rng.random()
    if roll < 0.1:
        return rng.choice([0, 1, top - 1, top])
    if roll < 0.2:
        return rng.getrandbits(WIDTH[family])
    base = rng.choice([0x0A000000, 0xC0A80000] if family == 4 else [0x20010DB8 << 96, 0xFE80 << 112])
    return base + rng.getrandbits(rng.choice([8, 12]))


def random_entry(family):
    """(text of a list line, first, last)."""
    width, make, top = WIDTH[family], ADDRESS[family], (1 << WIDTH[family]) - 1
    roll = rng.random()
    if roll < 0.03:  # the whole space
        return ("0.0.0.0/0" if family == 4 else "::/0"), 0, top
    if roll < 0.5:
        length = rng.randint(width - 14, width)
        network = ipaddress.ip_network((make(random_address(family)), length), strict=False)
        text = str(network.network_address if rng.random() < 0.7 else make(random_address(family)))
        if text != str(network.network_address):  # host bits set: the same network
            network = ipaddress.ip_network((make(text), length), strict=False)
        mask = str(network.netmask) if family == 4 and rng.random() < 0.3 else str(length)
        return (f"{text}{rng.choice(['/', ' /', ' '] if '.' in mask else ['/', ' /'])}{mask}",
                int(network.network_address), int(network.broadcast_address))
    first = random_address(family)
    if roll < 0.8:
        last = min(first + rng.getrandbits(rng.choice([0, 4, 10])), top)
        return f"{make(first)}{rng.choice(['-', ' - '])}{make(last)}", first, last
    return str(make(first)), first, first


def random_list(size):
    """Lines of a list and its entries (family, first, last, line number, text)."""
    lines, entries = [], []
    for _ in range(size):
        if rng.random() < 0.05:
            lines.append(rng.choice(["# comment\n", "\n"]))
            continue
        family = rng.choice((4, 6))
        text, first, last = random_entry(family)
        lines.append(rng.choice(["", "  "]) + text +
                     rng.choice(["\n", "\r\n", " \n", "  # office\n", " ; SBL1\r\n"]))
        entries.append((family, first, last, len(lines), text))
    return lines, entries


def set_of(entries, family):
    return merged([(f, l) for fam, f, l, *_ in entries if fam == family])


def networks_of(family, intervals):
    make = ADDRESS[family]
    return [n for f, l in intervals for n in ipaddress.summarize_address_range(make(f), make(l))]


def range_text(family, first, last):
    make = ADDRESS[family]
    return str(make(first)) if first == last else f"{make(first)}-{make(last)}"


def size_of(family, intervals):
    networks = networks_of(family, intervals)
    return len(networks), sum(n.num_addresses for n in networks)


def check_lines(what, args, want, status=0, stdin=""):
    done = run(args, stdin)
    got = done.stdout.decode().splitlines()
    if done.returncode != status or done.stderr:
        fail(what, f"status {done.returncode}, {done.stderr[:200]!r}")
    elif got != want:
        diff = [(g, w) for g, w in zip(got, want) if g != w][:3]
        fail(what, f"{len(got)} lines, {len(want)} expected; first differences {diff}")
    return got


def check_diff(round, pa, a, pb, b):
    want, ranges, counts = [], [], []
    for family in (4, 6):
        before, after = set_of(a, family), set_of(b, family)
        added, removed = subtract(after, before), subtract(before, after)
        # Added and removed are apart: together in address order.
        changes = sorted([(f, l, "+") for f, l in added] + [(f, l, "-") for f, l in removed])
        want += [sign + str(n) for f, l, sign in changes for n in networks_of(family, [(f, l)])]
        ranges += [sign + range_text(family, f, l) for f, l, sign in changes]
        for change, part in (("added", added), ("removed", removed)):
            networks, addresses = size_of(family, part)
            counts.append({"change": change, "version": family, "networks": networks,
                           "addresses": addresses})
    status = 1 if want else 0
    check_lines(f"round {round}: --diff", ["--diff", pa, pb], want, status)
    check_lines(f"round {round}: --diff --ranges", ["--diff", "--ranges", pa, pb], ranges, status)
    done = run(["--diff", "--count", "--json", pa, pb])
    got = [json.loads(line) for line in done.stdout.decode().splitlines()]
    if done.returncode != status or got != counts:
        fail(f"round {round}: --diff --count", f"{done.returncode} {got} != {counts}")


def check_counts(round, pa, a, pb, b):
    for what, args, sets in (
            ("--merge", ["--merge", pa, pb], lambda fam: merged(set_of(a, fam) + set_of(b, fam))),
            ("--exclude", ["--merge", pa, "--exclude", pb],
             lambda fam: subtract(set_of(a, fam), set_of(b, fam)))):
        want = []
        for family in (4, 6):
            networks, addresses = size_of(family, sets(family))
            want.append({"version": family, "networks": networks, "addresses": addresses})
        done = run(["--count", "--json"] + args)
        got = [json.loads(line) for line in done.stdout.decode().splitlines()]
        if done.returncode != 0 or got != want:
            fail(f"round {round}: --count {what}", f"{got} != {want}")


RELATIONS = {(True, True): "same", (True, False): "contains", (False, True): "inside",
             (False, False): "overlaps"}


def check_overlaps(round, files):
    """files: (path, entries); every pair by a loop over all pairs, in the order of a sweep
    by address (IPv4 first; each pair at its entry that starts later, equal starts the longer
    first, then the one first in the lists; each entry's partners in the lists' order)."""
    entries = [(path, e) for path, list_entries in files for e in list_entries]
    want = []
    for family in (4, 6):
        order = sorted((i for i, (_, e) in enumerate(entries) if e[0] == family),
                       key=lambda i: (entries[i][1][1], -entries[i][1][2], i))
        for k, i in enumerate(order):
            _, (_, fi, li, *_) = entries[i]
            for j in sorted(order[:k]):
                _, (_, fj, lj, *_) = entries[j]
                if fj > li or fi > lj:
                    continue
                (path_a, (_, fa, la, line_a, text_a)), (path_b, (_, fb, lb, line_b, text_b)) = \
                    entries[min(i, j)], entries[max(i, j)]
                relation = RELATIONS[(fa <= fb and lb <= la, fb <= fa and la <= lb)]
                want.append(((path_a, line_a, text_a), (path_b, line_b, text_b), relation))
    done = run(["--overlaps", "--json"] + [path for path, _ in files])
    pairs = [json.loads(line) for line in done.stdout.decode().splitlines()]
    got = [((p["a"]["file"], p["a"]["line"], p["a"]["entry"]),
            (p["b"]["file"], p["b"]["line"], p["b"]["entry"]), p["relation"]) for p in pairs]
    if done.returncode != (1 if want else 0) or got != want:
        first = next((k for k, (g, w) in enumerate(zip(got, want)) if g != w), None)
        fail(f"round {round}: --overlaps", f"status {done.returncode}, {len(got)} pairs, "
             f"{len(want)} expected; missing {[w for w in want if w not in got][:2]}, "
             f"extra {[g for g in got if g not in want][:2]}, first out of order at {first}")


def place(family, network, lengths, used):
    """The placing rule on intervals: largest first, equal ones in the order asked, each at
    the lowest free aligned address. The placed blocks by request, or None."""
    width = WIDTH[family]
    free = subtract([[int(network.network_address), int(network.broadcast_address)]], used)
    placed = {}
    for request in sorted(range(len(lengths)), key=lambda i: lengths[i]):
        size = 1 << (width - lengths[request])
        for k, (first, last) in enumerate(free):
            at = -(-first // size) * size
            if at + size - 1 <= last:
                placed[request] = (at, lengths[request])
                free[k:k + 1] = [piece for piece in ([first, at - 1], [at + size, last])
                                 if piece[0] <= piece[1]]
                break
        else:
            return None, None
    return placed, free


def check_plan(round):
    family = rng.choice((4, 6))
    width, make = WIDTH[family], ADDRESS[family]
    length = rng.randint(width - 12, width - 4)
    network = ipaddress.ip_network((make(random_address(family)), length), strict=False)
    used_lines, used = [], []
    base = int(network.network_address)
    for _ in range(rng.randint(0, 8)):
        first = max(base - 4 + rng.getrandbits(width - length), 0)
        last = min(first + rng.getrandbits(rng.randint(0, width - length - 2)), (1 << width) - 1)
        used_lines.append(f"{make(first)}-{make(last)}\n")
        used.append([first, last])
    if family == 6:
        used_lines.append("10.0.0.0/8\n")  # the other family's entries leave it be
    else:
        used_lines.append("2001:db8::/32\n")
    path = write_list(f"used{round}", used_lines)
    lengths = [rng.randint(length, min(width, length + 6)) for _ in range(rng.randint(1, 6))]
    placed, free = place(family, network, lengths, merged(used))
    done = run(["--json", "--plan", ",".join(f"/{n}" for n in lengths), str(network),
                "--exclude", path])
    if placed is None:
        if done.returncode != 1 or done.stdout:
            fail(f"round {round}: plan that does not fit", f"{done.returncode} {done.stdout[:100]!r}")
        return
    want = sorted([(at, n, request + 1) for request, (at, n) in placed.items()] +
                  [(int(n.network_address), n.prefixlen, None) for n in networks_of(family, free)])
    got = []
    for line in done.stdout.decode().splitlines():
        entry = json.loads(line)
        got.append((int(make(entry["network"])), entry["prefix"], entry.get("request")))
    if done.returncode != 0 or got != want:
        fail(f"round {round}: --plan --exclude {network} {lengths}", f"{got[:4]} != {want[:4]}")
    for at, n, request in got:
        if request and any(f <= at + (1 << (width - n)) - 1 and at <= l for f, l in used):
            fail(f"round {round}: plan", f"request {request} on an excluded address")


for round in range(60):
    size = rng.choice([5, 40, 150])
    a_lines, a = random_list(size)
    # NEW: OLD with some entries dropped and some added, or another list.
    if rng.random() < 0.7:
        kept = [line for line in a_lines if rng.random() < 0.8]
        more_lines, _ = random_list(size // 5 + 1)
        b_lines = kept + more_lines
    else:
        b_lines, _ = random_list(size)
    if rng.random() < 0.1:
        b_lines = list(a_lines)
    pa, pb = write_list(f"a{round}", a_lines), write_list(f"b{round}", b_lines)
    # Entries of NEW: parsed from its lines by ipaddress.
    b = []
    for number, line in enumerate(b_lines, 1):
        text = line.split("#")[0].split(";")[0].strip()
        if not text:
            continue
        if "-" in text:
            first, last = (ipaddress.ip_address(t.strip()) for t in text.split("-"))
        elif "/" in text or " " in text:
            address, mask = text.replace(" /", "/").replace(" ", "/").split("/")
            network = ipaddress.ip_network(f"{address}/{mask}", strict=False)
            first, last = network.network_address, network.broadcast_address
        else:
            first = last = ipaddress.ip_address(text)
        b.append((first.version, int(first), int(last), number, text))
    check_diff(round, pa, a, pb, b)
    check_counts(round, pa, a, pb, b)
    if size <= 40:
        check_overlaps(round, [(pa, a), (pb, b)])
    check_plan(round)

    # Every address of a small result, in order.
    small = [e for e in a if e[2] - e[1] < 64]
    want = [str(ADDRESS[family](x)) for family in (4, 6)
            for f, l in set_of(small, family) for x in range(f, l + 1)]
    ps = write_list(f"small{round}", [e[4] + "\n" for e in small])
    check_lines(f"round {round}: --addresses", ["--addresses", "--merge", ps], want)

# Each list is closed once read: more lists than the descriptors the program may hold.
many = [write_list(f"many{i}", [f"10.0.{i // 256}.{i % 256}\n"]) for i in range(1100)]
for args, status, want in ((["--count", "--json", "--merge"], 0,
                            b'{"version":4,"networks":4,"addresses":1100}\n'
                            b'{"version":6,"networks":0,"addresses":0}\n'),
                           (["--overlaps"], 0, b""), (["--check", "--overlaps"], 0, b"")):
    done = boundedrun.run([sys.argv[1]] + args + many, most_files=32)
    if (done.returncode, done.stdout, done.stderr) != (status, want, b""):
        fail(f"{args} of 1100 lists", f"status {done.returncode}, {done.stderr[:200]!r}")

finish("diff, count, overlaps, plans around used networks and addresses agree with ipaddress")
