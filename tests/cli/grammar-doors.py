#!/usr/bin/env python3
"""One text, one meaning, through every door of sitomer-cli: generated IPv4 texts of the
window's grammar (leading zeros, '+', "-0" octets, "$", "0x" and "x" hexadecimal parts and
prefix lengths, spaces that begin an octet, dotted masks so spelled, blanks around '/') are
given as two operands, as one operand, as stream lines ending in LF and in CRLF, and as list
lines with a comment after the entry. What each text means is decided by a model of the
window's rules written here (its integer rule and its dotted reading), then Python's ipaddress
makes the network: every door must give that network, or, where the model refuses (an octet
above 255, a tab that begins an octet, a mask with a hole, a length above 32), refuse the text
with one message everywhere.
Usage: tests/cli/grammar-doors.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import os
import random
import re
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


# The window's integer rule: leading spaces (the space character only), a sign, then decimal
# digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing after them.
# Decimal must fit 32 signed bits, hexadecimal 32 bits (taken as the bit pattern).
INTEGER = re.compile(r" *([+-]?)(?:(\$|0[xX]|[xX])([0-9a-fA-F]+)|([0-9]+))")


def window_integer(text):
    """text as the window's integer rule reads it, or None."""
    match = INTEGER.fullmatch(text)
    if not match:
        return None
    sign, prefix, hex_digits, decimal = match.groups()
    if prefix:
        value = int(hex_digits, 16)
        if value > 0xFFFFFFFF:
            return None
        value = value - (1 << 32) if value >= 1 << 31 else value
        return -value if sign == "-" else value
    value = int(decimal) * (-1 if sign == "-" else 1)
    return value if -(1 << 31) <= value < 1 << 31 else None


def window_dotted(text):
    """text as the window's dotted reading takes it (three parts up to their '.', the fourth
    the rest; all converted, then each 0..255 as an unsigned 32-bit number), or None."""
    parts = text.split(".", 3)
    parts += [""] * (4 - len(parts))
    numbers = [window_integer(part) for part in parts]
    if None in numbers or any((n & 0xFFFFFFFF) > 255 for n in numbers):
        return None
    return numbers[0] << 24 | numbers[1] << 16 | numbers[2] << 8 | numbers[3]


def window_network(address_text, mask_text, is_dotted):
    """The network the window computes of the two texts (the command line takes lengths
    0..32), or None where it refuses them."""
    address = window_dotted(address_text)
    if is_dotted:
        mask = window_dotted(mask_text)
        if mask is None:
            return None
        length = bin(mask).count("1")
        if mask != (0xFFFFFFFF << (32 - length)) & 0xFFFFFFFF:
            return None
    else:
        length = window_integer(mask_text)
        if length is None or not 0 <= length <= 32:
            return None
    if address is None:
        return None
    return address, ipaddress.IPv4Network((address, length), strict=False)


def integer(value, blanks=True):
    """value as the window's integer rule reads it, in one of its spellings; where blanks
    are allowed, sometimes after spaces."""
    spellings = [str(value), f"{value:03d}", f"+{value}", f"${value:x}", f"0x{value:X}",
                 f"x{value:x}", f"$0{value:X}"]
    if value == 0:
        spellings += ["-0", "-000", "-$0"]
    spelled = rng.choice(spellings)
    if blanks and rng.random() < 0.25:
        spelled = " " * rng.randint(1, 3) + spelled
    return spelled


def dotted(value):
    # The first octet's spaces would be blanks before the whole text or between its parts.
    return ".".join(integer(value >> shift & 255, shift != 24) for shift in (24, 16, 8, 0))


def case():
    """(address text, mask text, dotted, the expected network or None for a refusal)."""
    address = rng.getrandbits(32)
    length = rng.randint(0, 32)
    mask = (0xFFFFFFFF << (32 - length)) & 0xFFFFFFFF
    address_text = dotted(address)
    is_dotted = rng.random() < 0.4
    mask_text = dotted(mask) if is_dotted else integer(length, False)
    fault = rng.random()
    if fault < 0.08:
        parts = address_text.split(".")
        parts[rng.randrange(4)] = str(rng.randint(256, 999))
        address_text = ".".join(parts)
    elif fault < 0.12:
        mask_text, is_dotted = f"{rng.randint(33, 99)}", False
    elif fault < 0.16 and length >= 2:  # the first bit cleared: a zero before ones
        mask_text, is_dotted = dotted(mask & 0x7FFFFFFF), True
    elif fault < 0.19:  # a tab that begins an octet: the window skips spaces alone
        parts = address_text.split(".")
        at = rng.randrange(1, 4)
        parts[at] = "\t" + parts[at]
        address_text = ".".join(parts)
    modelled = window_network(address_text, mask_text, is_dotted)
    want = None
    if modelled is not None:
        want = modelled[1]
        if modelled[0] != address:
            fail(f"the model {address_text!r}", f"{modelled[0]} for {address}")
    return address, address_text, mask_text, is_dotted, want


def outcome(done):
    """What a run of --fields network,prefix,address gave: its values, or its refusal."""
    if done.returncode == 0:
        return tuple(done.stdout.decode().rstrip("\n").split("\t"))
    return ("refused", done.stderr.decode().rstrip("\n"))


def fixed(address_text, mask_text, is_dotted):
    """A case written out: texts that first showed blanks inside octets, and their neighbours."""
    modelled = window_network(address_text, mask_text, is_dotted)
    address = modelled[0] if modelled else 0
    return address, address_text, mask_text, is_dotted, modelled and modelled[1]


FIXED = [fixed("10. 0.0.1", "24", False), fixed("59.209.8. 242", "255.255.128.0", True),
         fixed(" +0x0A. 0.0.1", "255. 255.255.0", True), fixed("10.  0.  0.  1", "+24", False),
         fixed("39.242.87.191", "-216.255.255.254", True), fixed("10.\t0.0.1", "24", False)]


def terminal(message):
    """A message as the terminal shows it: a tab escaped, as in the refusals of operands."""
    return message.replace("\t", "\\x09")


stream_lf, stream_crlf, cases = [], [], []
for number in range(300 + len(FIXED)):
    address, address_text, mask_text, is_dotted, want = (
        FIXED[number] if number < len(FIXED) else case())
    slash = rng.choice(["/", " / ", "/ ", " /"])
    one = f"{address_text}{slash}{mask_text}"
    spaced = f"{address_text} {mask_text}"
    two = [address_text, mask_text if is_dotted else rng.choice(["/", ""]) + mask_text]
    expected = None if want is None else (str(want.network_address), str(want.prefixlen),
                                          str(ipaddress.IPv4Address(address)))
    fields = ["--fields", "network,prefix,address"]
    first = outcome(boundedrun.run([CLI] + fields + ["--", one]))
    # A refused text has one message wherever it comes; two operands are named as the same
    # address and mask. The text with a blank for its '/' is another text: it may be read
    # as a range where it is no network ("A -0" with a bad A), so only its refusal is asked.
    results = {"one operand": (first, first),
               "two operands": (outcome(boundedrun.run([CLI] + fields + ["--"] + two)), first)}
    spaced_got = outcome(boundedrun.run([CLI] + fields + ["--", spaced]))
    # "A -M" that is no network is a range FIRST-LAST: only a network's text is asked of it.
    maybe_range = want is None and mask_text.lstrip().startswith("-")
    if maybe_range:
        spaced, spaced_got = one, first
    else:
        results["ADDRESS MASK operand"] = (spaced_got, spaced_got)
    for door, (got, same) in results.items():
        if expected is not None and got != expected:
            fail(f"{door} {one!r}", f"{got}, the window's {expected}")
        elif expected is None and (got[0] != "refused" or got != same):
            fail(f"{door} {one!r}", f"{got}, one operand {same}")
    # A list line, a comment after its entry.
    path = os.path.join(WORK, f"list{number}")
    with open(path, "w", newline="") as out:
        out.write(f"{one}\t{rng.choice(['#', ';'])} entry {number}\r\n")
    merged = boundedrun.run([CLI, "--merge", path])
    if expected is not None and merged.stdout.decode() != f"{want}\n":
        fail(f"list line {one!r}", f"{merged.stdout!r} {merged.stderr!r}, the window's {want}")
    if expected is None and merged.stderr.decode() != f"{path}:1: {first[1]}\n":
        fail(f"list line {one!r}", f"{merged.stderr!r}, operand {first[1]!r}")
    stream_lf.append(f"{one}\n")
    stream_crlf.append(f"{spaced}\r\n")
    cases.append((one, expected, first, spaced_got))

for name, lines, column in (("LF", stream_lf, 2), ("CRLF", stream_crlf, 3)):
    done = boundedrun.run([CLI, "--json", "-"], "".join(lines).encode())
    records = [json.loads(line) for line in done.stdout.decode().splitlines()]
    if len(records) != len(cases):
        fail(f"stream ({name})", f"{len(records)} records for {len(cases)} lines")
        continue
    for record, known in zip(records, cases):
        one, expected, refusal = known[0], known[1], known[column]
        got = ((record["network"], str(record["prefix"]), record["address"])
               if "error" not in record else ("refused", terminal(record["error"])))
        if (expected is not None and got != expected) or (expected is None and got != refusal):
            fail(f"stream line ({name}) {one!r}", f"{got}, expected {expected or refusal}")

refused = sum(1 for case in cases if case[1] is None)
if refused < 20 or refused > len(cases) - 200:
    fail("the cases", f"{refused} of {len(cases)} refused")
if failures:
    print(f"{len(failures)} failures; lists kept in {WORK}", file=sys.stderr)
    sys.exit(1)
for name in os.listdir(WORK):
    os.remove(os.path.join(WORK, name))
os.rmdir(WORK)
print(f"{len(cases)} texts of the window's grammar mean one thing through every door")
