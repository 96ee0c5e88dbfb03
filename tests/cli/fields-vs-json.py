#!/usr/bin/env python3
"""--fields against --json: for every key of every kind of record (an IPv4 and an IPv6
computation, a split, a plan's requests, named and not, and free rest, a range, a stream's
computed and refused lines, a --diff and its --count, the lines of --grep and their count,
--overlaps' pairs, --lookup's answers, --reverse-zones' zones, the user's text holding quotes, backslashes and
controls), --fields KEY must give the value JSON gives: a string bare (the user's text
escaped for a terminal as its echo is), a number or true as written, null and a key the
record lacks as an empty field; a key of an object as OBJECT.KEY, an array of values
comma-joined. The keys are those `--fields help` lists, and each must be written somewhere.
Usage: tests/cli/fields-vs-json.py PATH/TO/sitomer-cli"""
import atexit
import json
import os
import shutil
import sys
import tempfile

import boundedrun

CLI = sys.argv[1]
failures = []

listed = boundedrun.run([CLI, "--fields", "help"], b"")
KEYS = listed.stdout.decode().split()
if listed.returncode != 0 or not KEYS:
    sys.exit(f"FAIL --fields help: exit {listed.returncode}, {len(KEYS)} keys")
# The user's texts, escaped for a terminal in a field; an object's keys by their last part.
USER_TEXTS = {"input", "error", "name", "file", "entry", "label"}

work = tempfile.mkdtemp()
atexit.register(shutil.rmtree, work)
# A name holding a quote and a backslash, which JSON escapes and a field does not.
OLD = os.path.join(work, 'old "list"\\.txt')
NEW = os.path.join(work, "new.txt")
LOG = os.path.join(work, "log")
with open(OLD, "w") as f:
    f.write("10.0.0.0/8 # core\n10.1.0.0/16\n2001:db8::/32\n2001:db8:1::/48 # lab\n")
with open(NEW, "w") as f:
    f.write("10.0.0.0/9\n192.168.0.0/24\n2001:db8::/33\n")
with open(LOG, "w") as f:
    f.write("from 10.1.2.3 to 10.200.0.1\nnone here\n2001:db8:1::5 and 10.9.9.9\n")

STREAM = ('10.1.2.3/8\n"quoted" \\\\ back\x1b[2J\n2001:db8::1/64\n10.0.0.5-10.0.0.9\n'
          '::ffff:192.0.2.1/120 ; comment\n10.0.0.0/33\n')
COMMANDS = [
    (["192.168.1.5/24"], ""),
    (["10.0.0.1"], ""),
    (["2002:c000:204::1/48"], ""),
    (["--split", "31", "10.0.0.0/29"], ""),
    (["--plan", "100,/30", "10.0.0.0/24"], ""),
    (["--plan", "kancelář:100,lab:/30", "10.0.0.0/24"], ""),
    (["--plan", "/64", "2001:db8::/62"], ""),
    (["10.0.0.5-10.0.0.9"], ""),
    (["-"], STREAM),
    (["2001:0:4136:e378:8000:63bf:3fff:fdd2"], ""),
    (["fe80::211:22ff:fe33:4455"], ""),
    (["--nat64", "192.0.2.33"], ""),
    (["--teredo", "2001:0:4136:e378:8000:63bf:3fff:fdd2"], ""),
    (["--eui64", "00:11:22:33:44:55"], ""),
    (["--ula", "--ula-time", "1700000000", "--ula-id", "00:11:22:33:44:55"], ""),
    (["--diff", OLD, NEW], ""),
    (["--diff", "--count", OLD, NEW], ""),
    (["--count", "10.0.0.0/8"], ""),
    (["--grep", OLD, LOG], ""),
    (["--grep", OLD, "--label", LOG], ""),
    (["--grep", OLD, "--invert", LOG], ""),
    (["--grep", OLD, "--count", LOG, LOG], ""),
    (["--overlaps", OLD, NEW], ""),
    (["--lookup", OLD], "10.1.2.3\n192.0.2.1\n2001:db8:1::1\n10.0.0.0/8\n"),
    (["--reverse-zones", "10.0.0.0/23"], ""),
    (["--reverse-zones", "10.0.0.0/30"], ""),
    (["--reverse-zones", "--merge", NEW], ""),
]


def terminal(text):
    """A user's text as the program escapes it for a terminal (the cases here need no more)."""
    return "".join(f"\\x{ord(c):02x}" if ord(c) < 0x20 or ord(c) == 0x7F else c for c in text)


def field(value, key):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, list):
        return ",".join(field(item, key) for item in value)
    if isinstance(value, str):
        return terminal(value) if key.split(".")[-1] in USER_TEXTS else value
    return str(value)


def flat(record):
    """The record's fields: an object's keys dotted, arrays of objects (no field) left out."""
    fields = {}
    for key, value in record.items():
        if isinstance(value, dict):
            fields.update((f"{key}.{k}", v) for k, v in value.items())
        elif not (isinstance(value, list) and value and isinstance(value[0], dict)):
            fields[key] = value
    return fields


seen = set()
for args, stdin in COMMANDS:
    done = boundedrun.run([CLI, "--json"] + args, stdin.encode())
    records = [flat(json.loads(line)) for line in done.stdout.decode().splitlines()]
    if not records:
        failures.append(f"{args}: no records")
        continue
    for record in records:
        seen.update(record)
    fields = boundedrun.run([CLI, "--fields", ",".join(KEYS)] + args, stdin.encode())
    if fields.returncode != done.returncode:
        failures.append(f"{args}: exit {fields.returncode}, JSON's {done.returncode}")
    lines = fields.stdout.decode().split("\n")[:-1]
    if len(lines) != len(records):
        failures.append(f"{args}: {len(lines)} lines of fields, {len(records)} records")
        continue
    for line, record in zip(lines, records):
        want = [field(record.get(key), key) for key in KEYS]
        got = line.split("\t")
        if got != want:
            bad = [(k, g, w) for k, g, w in zip(KEYS, got, want) if g != w]
            failures.append(f"{args}: {bad[:3]}")
if seen != set(KEYS):
    failures.append(f"keys written but not in the table, or in it but never written: "
                    f"{sorted(seen ^ set(KEYS))}")

for failure in failures[:20]:
    print("FAIL", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"--fields gives what --json gives for all {len(KEYS)} keys")
