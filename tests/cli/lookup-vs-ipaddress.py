#!/usr/bin/env python3
"""sitomer-cli --lookup and --grep --label (text and JSON) against a longest-prefix match by brute force over
Python's ipaddress: random nested lists of both families (networks inside networks, ranges,
lone addresses, equal entries twice) with labels after '#' or ';', and addresses inside,
beside and outside their entries. Each answer is the entry with the fewest addresses that
covers the address (of equal ones, the first), with its file, line and label; an address no
entry covers is uncovered; a label's control characters reach the output escaped.
Usage: tests/cli/lookup-vs-ipaddress.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import random
import sys

from listcheck import fail, finish, run, write_list

rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 16)
WIDTH = {4: 32, 6: 128}
BASE = {4: 0x0A000000, 6: 0x20010DB8 << 96}
LABELS = ["Brno", "SBL256894", "Praha 4", "", "blok-7", "zákazník", "tab\there", "esc\x1b[2J"]


def escaped(text):
    """The terminal form sitomer-cli gives a label: C0 controls and DEL as \\xHH."""
    return "".join(f"\\x{ord(c):02x}" if ord(c) < 32 or ord(c) == 127 else c for c in text)


def random_list(family, size):
    """Entries (first, last, text, label), nested: each new network often inside an earlier."""
    width, entries = WIDTH[family], []
    for _ in range(size):
        bits = None
        if entries and rng.random() < 0.6:
            parent = rng.choice(entries)
            if rng.random() < 0.1:  # the same entry again, another label
                entries.append(parent[:3] + (rng.choice(LABELS),))
                continue
            span_bits = (parent[1] - parent[0] + 1).bit_length() - 1
            if span_bits > 0:
                bits = rng.randint(0, span_bits - 1)
                first = (parent[0] + rng.randint(0, parent[1] - parent[0])) >> bits << bits
                last = first + (1 << bits) - 1
                if first < parent[0] or last > parent[1]:
                    bits = None
        if bits is None:
            bits = rng.randint(0, 20)
            first = (BASE[family] + rng.getrandbits(22)) >> bits << bits
            last = first + (1 << bits) - 1
        make = ipaddress.ip_address
        if rng.random() < 0.15 and last > first:  # a range, not aligned
            first += rng.randint(0, (last - first) // 2)
            text = f"{make(first) if family == 4 else ipaddress.IPv6Address(first)}-" \
                   f"{make(last) if family == 4 else ipaddress.IPv6Address(last)}"
        else:
            net = ipaddress.ip_network(((ipaddress.IPv4Address if family == 4 else
                                         ipaddress.IPv6Address)(first), width - (last - first + 1).bit_length() + 1))
            text = str(net) if net.prefixlen != width or rng.random() < 0.5 else str(net.network_address)
        entries.append((first, last, text, rng.choice(LABELS)))
    return entries


def list_lines(entries):
    lines = []
    for first, last, text, label in entries:
        if rng.random() < 0.1:
            lines.append(rng.choice(["\n", "# comment\n"]))
        sep = rng.choice([" # ", " ; ", "#", "\t; "])
        lines.append(text + (sep + label if label else "") + rng.choice(["\n", "\r\n"]))
    return lines


def line_numbers(lines):
    """The line of each entry: the lines that are not blank or a comment."""
    return [i + 1 for i, line in enumerate(lines) if line.strip() and not line.startswith("#")]


def answer(address, family, entries, numbers, order):
    best = None
    for k, (first, last, text, label) in enumerate(entries):
        if first <= address <= last and (best is None or last - first < best[0]):
            best = (last - first, k)
    if best is None:
        return None
    k = best[1]
    return entries[k][2], numbers[order[family][k]], entries[k][3].strip()


cases = 0
for trial in range(12):
    lists = {f: random_list(f, rng.randint(1, 120)) for f in (4, 6)}
    # One list of both families, interleaved; each family's entries keep their order.
    tagged = [(4, e) for e in lists[4]] + [(6, e) for e in lists[6]]
    rng.shuffle(tagged)
    entries = {4: [e for f, e in tagged if f == 4], 6: [e for f, e in tagged if f == 6]}
    lines = list_lines([e for _, e in tagged])
    numbers = line_numbers(lines)
    order = {4: [], 6: []}
    for position, (family, _) in enumerate(tagged):
        order[family].append(position)
    path = write_list("list.txt", lines)
    addresses = []
    for _ in range(400):
        family = rng.choice((4, 6))
        first, last = rng.choice(entries[family])[:2]
        roll = rng.random()
        address = (rng.randint(first, last) if roll < 0.6 else
                   rng.choice([first, last, max(first - 1, 0), last + 1]) if roll < 0.9 else
                   rng.getrandbits(WIDTH[family]))
        addresses.append((family, min(address, (1 << WIDTH[family]) - 1)))
    texts = [str(ipaddress.IPv4Address(a) if f == 4 else ipaddress.IPv6Address(a))
             for f, a in addresses]
    wanted = [answer(a, f, entries[f], numbers, order) for f, a in addresses]
    input_path = write_list("addresses.txt", [t + "\n" for t in texts])

    done = run(["--lookup", path, input_path])
    got = done.stdout.decode("utf-8", "replace").splitlines()
    expected = [f"{t}\tnepokryta" if w is None else f"{t}\t{escaped(w[0])}\t{path}:{w[1]}\t{escaped(w[2])}"
                for t, w in zip(texts, wanted)]
    if done.returncode != 0 or got != expected:
        diffs = [(g, e) for g, e in zip(got, expected) if g != e][:3]
        fail(f"{trial} lookup", f"status {done.returncode} {done.stderr[:200]!r} {diffs}")
    if b"\x1b" in done.stdout:
        fail(f"{trial} lookup", "a label's ESC reached the output")

    done = run(["--json", "--lookup", path, input_path])
    got = [json.loads(line) for line in done.stdout.decode().splitlines()]
    expected = [{"address": t, "entry": None} if w is None else
                {"address": t, "entry": w[0], "file": path, "line": w[1],
                 "label": w[2] if w[2] else None} for t, w in zip(texts, wanted)]
    if done.returncode != 0 or got != expected:
        diffs = [(g, e) for g, e in zip(got, expected) if g != e][:3]
        fail(f"{trial} lookup json", f"status {done.returncode} {diffs}")

    # --grep --label: log lines of a few addresses each; a selected line is followed by each
    # distinct covered address's entry, in the order the line holds them.
    log, selected, objects = [], [], []
    for i in range(300):
        picks = rng.sample(range(len(texts)), rng.randint(0, 3))
        line = "client " + " and ".join(f"[{texts[k]}]:443" if rng.random() < 0.3 else texts[k]
                                         for k in picks) + " done"
        log.append(line + "\n")
        found = []
        for k in picks:
            if wanted[k] is not None and texts[k] not in [t for t, _ in found]:
                found.append((texts[k], wanted[k]))
        if found:
            selected.append(line + "".join(f"\t{t} {escaped(w[0])} {path}:{w[1]}" +
                                           (f" {escaped(w[2])}" if w[2] else "") for t, w in found))
            objects.append({"file": "log", "line": i + 1, "matched": [t for t, _ in found],
                            "entries": [{"entry": w[0], "file": path, "line": w[1],
                                         "label": w[2] or None} for _, w in found]})
    log_path = write_list("log", log)
    done = run(["--grep", path, "--label", log_path])
    got = done.stdout.decode("utf-8", "replace").splitlines()
    if done.returncode != (0 if selected else 1) or got != selected:
        diffs = [(g, e) for g, e in zip(got, selected) if g != e][:2]
        fail(f"{trial} grep --label", f"status {done.returncode} {len(got)}/{len(selected)} {diffs}")
    done = run(["--json", "--grep", path, "--label", log_path])
    got = [json.loads(line) for line in done.stdout.decode().splitlines()]
    for o in got:
        o["file"] = "log"
    if got != objects:
        diffs = [(g, e) for g, e in zip(got, objects) if g != e][:2]
        fail(f"{trial} grep --label json", f"{len(got)}/{len(objects)} {diffs}")
    cases += 4

# Nesting as the point of it: the /16 inside the /8 answers for its addresses.
path = write_list("nested.txt", ["10.0.0.0/8 # Praha\n", "10.20.0.0/16 # Brno\n",
                                 "1.10.16.0/20 ; SBL256894\n"])
done = run(["--lookup", path], "10.20.1.1\n10.21.0.1\n1.10.17.3\n192.0.2.1\n")
if done.stdout.decode().splitlines() != [f"10.20.1.1\t10.20.0.0/16\t{path}:2\tBrno",
                                         f"10.21.0.1\t10.0.0.0/8\t{path}:1\tPraha",
                                         f"1.10.17.3\t1.10.16.0/20\t{path}:3\tSBL256894",
                                         "192.0.2.1\tnepokryta"]:
    fail("nested", done.stdout[:400])
# A line that is no address is refused in its row; the rest are answered; status 1.
done = run(["--lookup", path], "10.0.0.0/24\nabc\n10.20.1.1\n")
rows = done.stdout.decode().splitlines()
if done.returncode != 1 or len(rows) != 3 or not rows[2].startswith("10.20.1.1\t10.20.0.0/16"):
    fail("refused lines", f"status {done.returncode} {rows}")
cases += 2

# --grep --label lists the entries of a line's first 4096 different addresses: a line with
# more is written with those and reported with its FILE:LINE as trouble (status 2); the
# next line is answered in full.
wide = write_list("wide.txt", ["10.0.0.0/8 # A\n"])
at_most = [f"10.0.{i // 256}.{i % 256}" for i in range(4096)]
log = " ".join(at_most + ["10.1.0.0"]) + "\n10.0.0.1 x\n"
done = run(["--grep", wide, "--label"], log)
rows = done.stdout.decode().split("\n")
first = rows[0].split("\t")
if done.returncode != 2 or first[0] != log.split("\n")[0] or len(first) != 4097 or \
        first[-1] != f"10.0.15.255 10.0.0.0/8 {wide}:1 A" or \
        rows[1] != f"10.0.0.1 x\t10.0.0.1 10.0.0.0/8 {wide}:1 A" or \
        done.stderr.decode() != "(standardní vstup):1: Vybraný řádek má víc než 4096 různých " \
        "adres ze seznamu: vypsány jsou záznamy jen prvních 4096.\n":
    fail("a labelled line with more addresses than its entries list",
         f"status {done.returncode}, {len(first)} fields, {rows[1][:80]!r}, {done.stderr[:200]!r}")
cases += 1

finish(f"{cases} lookups agree with a longest-prefix match by brute force")
