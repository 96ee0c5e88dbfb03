#!/usr/bin/env python3
"""sitomer-cli --grep against independent implementations: Python's ipaddress module over the
same field rule (a run of letters, digits, dots and colons is an IPv6 address when it is one
whole; otherwise each part between its colons is an IPv4 address when it is one), and Debian's
grepcidr on logs where the two rules agree. Random logs and lists of both families; what
every combination of --invert, --count, --json, --check, --label, the file names and the
inputs (one file, several, standard input alone or among them) writes must be exactly what is
expected, byte for byte: the lines, the counts, each line's JSON with every address covered
once (up to 4096: a line with more is refused), and with --label each address's most specific
entry (the one of fewest addresses; of equal ones the first) with its line and label.
Hostile lines (invalid UTF-8, NUL, CR, lines longer than the read buffer, a digit run cut by
a read, addresses run together with letters) pass through unchanged or are left out by the
rule. Exit statuses: 0 a line selected, 1 none, 2 a refused list line (nothing written) or
a file that cannot be read. A thousand files are read with few descriptors.
Usage: tests/cli/grep-vs-ipaddress.py PATH/TO/sitomer-cli [SEED]"""
import boundedrun
import ipaddress
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 23)
failures = []
WORK = tempfile.mkdtemp()
RUN = re.compile(rb"[A-Za-z0-9.:]+")
DOTTED = re.compile(rb"[0-9]{1,3}(\.[0-9]{1,3}){3}")


def fail(what, detail):
    failures.append(what)
    if len(failures) <= 30:
        print(f"FAIL {what}: {detail}", file=sys.stderr)


def run(args, stdin=b""):
    return boundedrun.run([CLI] + args, stdin)


def write(name, data):
    path = os.path.join(WORK, name)
    with open(path, "wb") as out:
        out.write(data)
    return path


def fields(line):
    """The addresses of a line by the field rule, in order."""
    found = []
    for match in RUN.finditer(line):
        text = match.group().decode()
        if ":" in text:
            try:
                found.append(ipaddress.IPv6Address(text))
                continue
            except ValueError:
                pass
        for part in text.split(":"):
            if DOTTED.fullmatch(part.encode()):
                try:
                    found.append(ipaddress.IPv4Address(part))
                except ValueError:
                    pass
    return found


def covered(networks, address):
    return any(address.version == n.version and address in n for n in networks)


def lines_of(data):
    """The lines of data, each with its line break (the last one may have none)."""
    parts = data.split(b"\n")
    return [part + b"\n" for part in parts[:-1]] + ([parts[-1]] if parts[-1] else [])


# Addresses cluster in a few blocks so that lists cover some of the log and miss the rest.
BASES = {4: [0x0A000000, 0xC0000200, 0xCB007100, 0xFFFFFF00, 0],
         6: [0x20010DB8 << 96, (0xFFFF << 32), (1 << 128) - 256, 0, 0xFE80 << 112]}


def random_address(family):
    width = 32 if family == 4 else 128
    value = rng.getrandbits(width) if rng.random() < 0.2 else \
        min(rng.choice(BASES[family]) + rng.getrandbits(rng.choice([4, 8, 12])), (1 << width) - 1)
    return ipaddress.IPv6Address(value) if family == 6 else ipaddress.IPv4Address(value)


LABELS = ["Brno", "zákazník 7", "SBL256894"]


def random_list(size, labelled=False):
    """Lines of a list (as --merge reads it; host bits cleared for grepcidr), its networks and
    its entries (network, text, line number, label or None); labelled: some with a label."""
    lines, networks, entries = ["# generated\n"], [], []
    for _ in range(size):
        family = rng.choice([4, 6])
        width = 32 if family == 4 else 128
        length = rng.randint(width - 12, width)
        network = ipaddress.ip_network((random_address(family), length), strict=False)
        networks.append(network)
        text = str(network.network_address) if length == width and rng.random() < 0.5 \
            else str(network)
        label = rng.choice(LABELS + [None]) if labelled else None
        entries.append((network, text, len(lines) + 1, label))
        lines.append(text + (rng.choice([" # ", " ; "]) + label if label else "") + "\n")
    return "".join(lines).encode(), networks, entries


def spelled(address):
    if address.version == 4 or rng.random() < 0.6:
        return str(address)
    return rng.choice([address.exploded, address.exploded.upper(), str(address).upper()])


# Lines of the kinds servers write: on these the field rule and grepcidr's agree.
def plain_line():
    a = spelled(random_address(rng.choice([4, 4, 6])))
    if a == "::":  # an address by RFC 4291, though not for grepcidr
        a = "::1"
    kind = rng.randrange(7)
    if kind == 0:
        return f'{a} - - [19/Dec/2026:18:01:30 +0000] "GET / HTTP/1.1" 200 512\n'
    if kind == 1:
        return f"Dec 19 18:01:30 mx postfix/smtpd[77]: connect from unknown[{a}]\n"
    if kind == 2:
        return f"Dec 19 18:01:30 mx postfix/smtpd[77]: 4F2A: client=mail.example.net[{a}]\n"
    if kind == 3:
        return f"sshd[9]: Failed password for root from {a} port 2222 ssh2\n"
    if kind == 4:
        b = spelled(random_address(rng.choice([4, 6])))
        return f"proxy {a} -> {b} bytes=77\n"
    if kind == 5:
        return f"[{a}]:443 took 7.5 ms\n" if ":" in a else f"{a}:443 took 7.5 ms\n"
    return "Dec 19 18:01:30 host systemd[1]: Started Session 42 of user 1000.\n"


# Lines the rule must judge byte by byte: run together, bounded by odd bytes, hostile.
def hostile_line():
    a = spelled(random_address(rng.choice([4, 6])))
    kind = rng.randrange(13)
    junk = bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 12)))
    if kind == 0:
        return b"host" + a.encode() + b" x\n"
    if kind == 1:
        return a.encode() + b"x " + a.encode() + b".\n"
    if kind == 2:
        return b"\xff\xfe" + a.encode() + b"\x00\xc3\xa9\n"
    if kind == 3:
        return junk + b" " + a.encode() + b" " + junk + b"\n"
    if kind == 4:
        return b"::ffff:" + str(random_address(4)).encode() + b" x\r\n"
    if kind == 5:
        return b"0" + a.encode() + b" 01.2.3.4 1.2.3.4.5\n"
    if kind == 6:
        return b"%s/64 %s%%eth0\n" % (a.encode(), a.encode())
    if kind == 7:
        return b"\x1b[31m" + a.encode() + b"\x1b[0m\n"
    if kind == 8:
        return b"_" + a.encode() + b"_,;=" + a.encode() + b"\n"
    if kind == 9:
        return b"x:" + a.encode() + b":y\n"
    if kind == 10:
        return b"a" * rng.randint(50, 200) + b":" + a.encode() + b"\n"
    if kind == 11:  # IPv4 addresses joined by colons, with a port: each is a field
        b, c = (str(random_address(4)).encode() for _ in range(2))
        return b"peers=%s:%s:80:%s:%s\n" % (b, c, b, str(random_address(4)).encode())
    return junk + b"\n"


def expected(data, networks, invert=False):
    out, count = [], 0
    for line in lines_of(data):
        if any(covered(networks, a) for a in fields(line)) != invert:
            out.append(line)
            count += 1
    return b"".join(out), count


def check(what, args, want_out, want_status, stdin=b""):
    done = run(args, stdin)
    if done.stdout != want_out or done.returncode != want_status:
        fail(what, f"status {done.returncode} (want {want_status}); "
                   f"{len(done.stdout)} bytes out (want {len(want_out)}); {done.stderr[:200]!r}")
    return done


STDIN_NAME = "(standardní vstup)".encode()


def shown(address):
    """An address as sitomer-cli writes it: RFC 5952, an IPv4-mapped one with its dotted tail."""
    if address.version == 6 and address.ipv4_mapped:
        return f"::ffff:{address.ipv4_mapped}"
    return str(address)


def entry_of(entries, address):
    """The most specific entry that covers address: of fewest addresses, of equal ones the
    first."""
    best = None
    for entry in entries:
        network = entry[0]
        if address.version == network.version and address in network and \
                (best is None or network.num_addresses < best[0].num_addresses):
            best = entry
    return best


def expected_run(inputs, list_path, entries, options):
    """What --grep writes and its exit status for inputs ((name, data), "-": standard input)
    with options: the lines (with --label each followed by its addresses' entries), counts,
    JSON objects or nothing, each file's in its turn."""
    invert = "--invert" in options
    names = "--with-filename" in options or ("--no-filename" not in options and len(inputs) > 1)
    networks = [entry[0] for entry in entries]
    out, any_selected = [], False
    for name, data in inputs:
        shown_name = STDIN_NAME if name == "-" else name.encode()
        selected = []
        for number, line in enumerate(lines_of(data), 1):
            found = []
            for a in fields(line):
                if covered(networks, a) and a not in found:
                    found.append(a)
            if bool(found) != invert:
                selected.append((number, line, found))
        any_selected = any_selected or bool(selected)
        if "--check" in options:
            if selected:
                break  # nothing more is read
            continue
        if "--count" in options:
            if "--json" in options:
                out.append(json.dumps({"file": name, "count": len(selected)},
                                      separators=(",", ":"), ensure_ascii=False).encode() + b"\n")
            else:
                out.append((shown_name + b":" if names else b"") + b"%d\n" % len(selected))
        elif "--json" in options:
            for n, _, found in selected:
                line = {"file": name, "line": n, "matched": [shown(a) for a in found]}
                if "--label" in options:
                    line["entries"] = [{"entry": e[1], "file": list_path, "line": e[2],
                                        "label": e[3]}
                                       for e in (entry_of(entries, a) for a in found)]
                out.append(json.dumps(line, separators=(",", ":"),
                                      ensure_ascii=False).encode() + b"\n")
        else:
            for _, line, found in selected:
                ended = line.endswith(b"\n")
                if "--label" in options:
                    labels = "".join(f"\t{shown(a)} {e[1]} {list_path}:{e[2]}" +
                                     (f" {e[3]}" if e[3] else "")
                                     for a, e in ((a, entry_of(entries, a)) for a in found))
                    line = line.removesuffix(b"\n") + labels.encode() + (b"\n" if ended else b"")
                if names:
                    line = shown_name + b":" + line + (b"" if ended else b"\n")
                out.append(line)
    return b"".join(out), 0 if any_selected else 1


def json_values(text):
    """JSON lines with their addresses compared as values: texts of the same one may differ."""
    objects = [json.loads(line) for line in text.splitlines()]
    for obj in objects:
        if "matched" in obj:
            obj["matched"] = [str(ipaddress.ip_address(a)) for a in obj["matched"]]
    return objects


# Every combination of what is written (lines, --count, --json, both, --check, --check with
# either; --label with those it goes with), --invert, the names before lines, and the inputs
# (a file, two, standard input alone or among files).
FORMS = [[], ["--count"], ["--json"], ["--count", "--json"], ["--check"],
         ["--check", "--count"], ["--check", "--json"]]
LABELLED = [["--label"], ["--label", "--json"], ["--label", "--check"],
            ["--label", "--check", "--json"]]  # --label goes with neither --invert nor --count
NAMES = [[], ["--with-filename"], ["--no-filename"]]


def check_combinations(round, list_path, entries, log_path, log, other_log):
    """A third of the combinations, another third each round."""
    input_sets = [[(log_path, log)], [(log_path, log), (log_path, log)], [("-", other_log)],
                  [(log_path, log), ("-", other_log)]]
    forms = [(form, invert) for form in FORMS for invert in ([], ["--invert"])] + \
        [(form, []) for form in LABELLED]
    combinations = [(form, invert, names, inputs) for form, invert in forms
                    for names in NAMES for inputs in input_sets]
    for form, invert, names, inputs in combinations[round % 3::3]:
        options = form + invert + names
        args = ["--grep", list_path] + options + \
            [name for name, _ in inputs if len(inputs) > 1 or name != "-"]
        stdin = next((data for name, data in inputs if name == "-"), b"")
        want, status = expected_run(inputs, list_path, entries, options)
        done = run(args, stdin)
        what = f"round {round} {' '.join(options)} on {[n for n, _ in inputs]}"
        same = done.stdout == want if "--json" not in options else \
            json_values(done.stdout) == json_values(want)
        if not same or done.returncode != status or done.stderr:
            fail(what, f"status {done.returncode} (want {status}); "
                       f"{done.stdout[:120]!r} (want {want[:120]!r}); "
                       f"{done.stderr[:200]!r}")


for round in range(12):
    list_text, networks, entries = random_list(rng.choice([1, 5, 40, 200]), labelled=True)
    list_path = write(f"list{round}", list_text)
    logs = []
    for _ in range(2):
        log = b"".join(plain_line().encode() if rng.random() < 0.6 else hostile_line()
                       for _ in range(rng.choice([1, 30, 400])))
        if rng.random() < 0.5:
            log = log.rstrip(b"\n")  # the last line without its line break
        logs.append(log)
    log_path = write(f"log{round}", logs[0])
    check_combinations(round, list_path, entries, log_path, logs[0], logs[1])

# A line whose address comes after a read's end, cut by it within a digit run longer than
# the scanner keeps: the run stays one part, and its tail after the cut is no address.
list_path = write("cut-list", b"192.0.2.0/24\n")
read_size = 1 << 20
head = b"x" * (read_size - 70) + b"1" * 70  # the run crosses the read's end
cut_log = head + b"192.0.2.1 x\nlast 192.0.2.9\n"
cut_path = write("cut-log", cut_log)
check("a digit run cut by a read", ["--grep", list_path, cut_path], b"last 192.0.2.9\n", 0)
check("a digit run cut by a read, counted", ["--grep", list_path, "--count", cut_path],
      b"1\n", 0)

# Lines longer than the read buffer: matched by an address at the start, the middle or the
# end, or not at all, through a file and through a pipe, whole and unchanged.
list_path = write("long-list", b"192.0.2.0/24\n2001:db8::/32\n")
filler = bytes(rng.choice(b"abc .:-\xff") for _ in range(3_000_000))
long_lines = [b"192.0.2.9 " + filler + b"\n",
              filler + b" 2001:db8::7\n",
              filler[:1_500_000] + b" 192.0.2.1 " + filler[1_500_000:] + b"\n",
              filler + b"\n",
              b"short 192.0.2.200\n",
              filler + b" 192.0.2.77"]
long_log = b"".join(long_lines)
long_path = write("long-log", long_log)
keep = [0, 1, 2, 4, 5]
for what, args, stdin in (("file", [long_path], b""), ("pipe", [], long_log)):
    check(f"long lines through a {what}", ["--grep", list_path] + args,
          b"".join(long_lines[i] for i in keep), 0, stdin)
    check(f"long lines through a {what}, inverted", ["--grep", list_path, "--invert"] + args,
          long_lines[3], 0, stdin)
    check(f"long lines through a {what}, counted", ["--grep", list_path, "--count"] + args,
          b"5\n", 0, stdin)

# The beginning of an undecided line is held in TMPDIR: where no file can be made there, the
# file is refused with the folder named.
os.environ["TMPDIR"] = os.path.join(WORK, "none")
done = check("TMPDIR that does not exist", ["--grep", list_path, long_path], long_lines[0], 2)
if not done.stderr.startswith(f"sitomer-cli: Dočasný soubor v {WORK}/none nelze".encode()):
    fail("the message of TMPDIR that does not exist", done.stderr[:200])
os.environ["TMPDIR"] = WORK
check("TMPDIR", ["--grep", list_path, long_path], b"".join(long_lines[i] for i in keep), 0)
del os.environ["TMPDIR"]

# grepcidr, on logs where its rule and the field rule agree.
for round in range(6):
    list_text, networks, _ = random_list(rng.choice([3, 50, 300]))
    list_path = write(f"grepcidr-list{round}", list_text)
    log_path = write(f"grepcidr-log{round}",
                     "".join(plain_line() for _ in range(rng.choice([20, 500]))).encode())
    theirs = subprocess.run(["grepcidr", "-f", list_path, log_path], capture_output=True)
    done = check(f"grepcidr round {round}", ["--grep", list_path, log_path], theirs.stdout,
          0 if theirs.stdout else 1)
    theirs = subprocess.run(["grepcidr", "-c", "-f", list_path, log_path], capture_output=True)
    check(f"grepcidr round {round} --count", ["--grep", list_path, "--count", log_path],
          theirs.stdout, 0 if theirs.stdout != b"0\n" else 1)

# Exit statuses and refusals: a refused list line refuses before any output.
log_path = write("status-log", b"192.0.2.1 a\n")
check("a refused list line", ["--grep", write("bad-list", b"192.0.2.0/24\nnonsense\n"),
                              log_path], b"", 2)
check("a list that cannot be read", ["--grep", os.path.join(WORK, "none"), log_path], b"", 2)
done = check("a file that cannot be read among others",
             ["--grep", write("ok-list", b"192.0.2.0/24\n"), os.path.join(WORK, "none"),
              log_path], log_path.encode() + b":192.0.2.1 a\n", 2)
if b"none: Soubor nelze otev" not in done.stderr:
    fail("the unreadable file's message", done.stderr)
check("--check: a line selected", ["--grep", os.path.join(WORK, "ok-list"), "--check",
                                   log_path], b"", 0)
check("--check: none selected", ["--grep", os.path.join(WORK, "ok-list"), "--check", "--invert",
                                 log_path], b"", 1)

# A line's JSON lists each address covered once, up to 4096 of them: a line with more is
# refused with its FILE:LINE, and the next lines are still read.
many_list = write("many-list", b"10.0.0.0/8\n")
at_most = [f"10.0.{i // 256}.{i % 256}" for i in range(4096)]
wide_log = write("wide-log", (" ".join(at_most + at_most[::-1]) + "\n" +
                              " ".join(at_most + ["10.1.0.0"]) + "\n10.0.0.1 x\n").encode())
done = run(["--grep", many_list, "--json", wide_log])
objects = [json.loads(line) for line in done.stdout.splitlines()]
if done.returncode != 2 or [(o["line"], o["matched"]) for o in objects] != \
        [(1, at_most), (3, ["10.0.0.1"])] or done.stderr.decode() != \
        f"{wide_log}:2: Vybraný řádek nelze vypsat: má víc než 4096 různých adres ze seznamu.\n":
    fail("a line with more addresses than its JSON lists",
         f"status {done.returncode}, {[o['line'] for o in objects]}, {done.stderr[:200]!r}")

# Each file is closed once read: more files than the descriptors the program may hold.
many = [write(f"many{i}", b"192.0.2.%d x\n" % (i % 256)) for i in range(1100)]
done = boundedrun.run([CLI, "--grep", os.path.join(WORK, "ok-list"), "--count"] + many,
                      most_files=32)
if done.returncode != 0 or done.stdout.count(b":1\n") != 1100 or done.stderr:
    fail("a thousand files", f"status {done.returncode}, {done.stderr[:200]!r}")

shutil.rmtree(WORK)
if failures:
    print(f"{len(failures)} failures", file=sys.stderr)
    sys.exit(1)
print("--grep, --invert, --count, --json and several files agree with ipaddress and grepcidr")
