#!/usr/bin/env python3
"""One text, one meaning, through every door of sitomer-cli: generated IPv4 texts of the
window's grammar (leading zeros, '+', "-0" octets, "$", "0x" and "x" hexadecimal parts and
prefix lengths, dotted masks so spelled, blanks around '/') are given as two operands, as one
operand, as stream lines ending in LF and in CRLF, and as list lines with a comment after the
entry. Each must mean the network Python's ipaddress makes of the values, or, for a text with
a fault planted (an octet above 255, a mask with a hole, a length above 32), be refused with
one message everywhere.
Usage: tests/cli/grammar-doors.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import os
import random
import sys
import tempfile

import boundedrun

CLI = sys.argv[1]
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 22)
failures = []
WORK = tempfile.mkdtemp()


def fail(what, detail):
    failures.append(what)
    if len(failures) <= 40:
        print(f"FAIL {what}: {detail}", file=sys.stderr)


def integer(value):
    """value as the window's integer rule reads it, in one of its spellings."""
    spellings = [str(value), f"{value:03d}", f"+{value}", f"${value:x}", f"0x{value:X}",
                 f"x{value:x}", f"$0{value:X}"]
    if value == 0:
        spellings += ["-0", "-000", "-$0"]
    return rng.choice(spellings)


def dotted(value):
    return ".".join(integer(value >> shift & 255) for shift in (24, 16, 8, 0))


def case():
    """(address text, mask text, dotted, the expected network or None for a refusal)."""
    address = rng.getrandbits(32)
    length = rng.randint(0, 32)
    mask = (0xFFFFFFFF << (32 - length)) & 0xFFFFFFFF
    address_text = dotted(address)
    is_dotted = rng.random() < 0.4
    mask_text = dotted(mask) if is_dotted else integer(length)
    want = ipaddress.IPv4Network((address, length), strict=False)
    fault = rng.random()
    if fault < 0.08:
        parts = address_text.split(".")
        parts[rng.randrange(4)] = str(rng.randint(256, 999))
        address_text, want = ".".join(parts), None
    elif fault < 0.12:
        mask_text, is_dotted, want = f"{rng.randint(33, 99)}", False, None
    elif fault < 0.16 and length >= 2:  # the first bit cleared: a zero before ones
        mask_text, is_dotted, want = dotted(mask & 0x7FFFFFFF), True, None
    return address, address_text, mask_text, is_dotted, want


def outcome(done):
    """What a run of --fields network,prefix,address gave: its values, or its refusal."""
    if done.returncode == 0:
        return tuple(done.stdout.decode().rstrip("\n").split("\t"))
    return ("refused", done.stderr.decode().rstrip("\n"))


stream_lf, stream_crlf, cases = [], [], []
for number in range(300):
    address, address_text, mask_text, is_dotted, want = case()
    slash = rng.choice(["/", " / ", "/ ", " /"])
    one = f"{address_text}{slash}{mask_text}"
    two = [address_text, mask_text if is_dotted else "/" + mask_text]
    expected = None if want is None else (str(want.network_address), str(want.prefixlen),
                                          str(ipaddress.IPv4Address(address)))
    fields = ["--fields", "network,prefix,address"]
    results = {"one operand": outcome(boundedrun.run([CLI] + fields + ["--", one])),
               "two operands": outcome(boundedrun.run([CLI] + fields + ["--"] + two))}
    results["ADDRESS MASK operand"] = outcome(
        boundedrun.run([CLI] + fields + ["--", f"{address_text} {mask_text}"]))
    first = results["one operand"]
    for door, got in results.items():
        if expected is not None and got != expected:
            fail(f"{door} {one!r}", f"{got}, ipaddress {expected}")
        elif expected is None and (got[0] != "refused" or got != first):
            fail(f"{door} {one!r}", f"{got}, one operand {first}")
    # A list line, a comment after its entry.
    path = os.path.join(WORK, f"list{number}")
    with open(path, "w", newline="") as out:
        out.write(f"{one}\t{rng.choice(['#', ';'])} entry {number}\r\n")
    merged = boundedrun.run([CLI, "--merge", path])
    if expected is not None and merged.stdout.decode() != f"{want}\n":
        fail(f"list line {one!r}", f"{merged.stdout!r} {merged.stderr!r}, ipaddress {want}")
    if expected is None and merged.stderr.decode() != f"{path}:1: {first[1]}\n":
        fail(f"list line {one!r}", f"{merged.stderr!r}, operand {first[1]!r}")
    stream_lf.append(f"{one}\n")
    stream_crlf.append(f"{address_text} {mask_text}\r\n")
    cases.append((one, expected, first))

for name, lines in (("LF", stream_lf), ("CRLF", stream_crlf)):
    done = boundedrun.run([CLI, "--json", "-"], "".join(lines).encode())
    records = [json.loads(line) for line in done.stdout.decode().splitlines()]
    if len(records) != len(cases):
        fail(f"stream ({name})", f"{len(records)} records for {len(cases)} lines")
        continue
    for record, (one, expected, first) in zip(records, cases):
        got = ((record["network"], str(record["prefix"]), record["address"])
               if "error" not in record else ("refused", record["error"]))
        if (expected is not None and got != expected) or (expected is None and got != first):
            fail(f"stream line ({name}) {one!r}", f"{got}, expected {expected or first}")

refused = sum(1 for _, expected, _ in cases if expected is None)
if refused < 20 or refused > len(cases) - 200:
    fail("the cases", f"{refused} of {len(cases)} refused")
if failures:
    print(f"{len(failures)} failures; lists kept in {WORK}", file=sys.stderr)
    sys.exit(1)
for name in os.listdir(WORK):
    os.remove(os.path.join(WORK, name))
os.rmdir(WORK)
print(f"{len(cases)} texts of the window's grammar mean one thing through every door")
