#!/usr/bin/env python3
"""The exit status of every operation of sitomer-cli for each outcome it can have: an answer,
no result, a refused input, a usage error, a file that cannot be read, and output that cannot
be written (/dev/full); each alone, and with --check, which answers by the status alone and
prints no refusal. Operations that answer by their output give 0, 1 refused or trouble, 2
usage error; --grep, --diff and --overlaps answer by 0 and 1, and their trouble is 2. Each
report of trouble is written once, on standard error, and nothing else is.
Usage: tests/cli/exit-status.py PATH/TO/sitomer-cli"""
import os
import subprocess
import sys
import tempfile

import boundedrun

CLI = sys.argv[1]
WORK = tempfile.mkdtemp()
failures = []


def write(name, text):
    path = os.path.join(WORK, name)
    with open(path, "w") as out:
        out.write(text)
    return path


LIST = write("list", "10.0.0.0/8 # office\n2001:db8::/32\n")
OTHER = write("other", "192.168.0.0/16\n")
BAD = write("bad", "10.0.0.0/8\nfoo\n")
LOG = write("log", "from 10.1.2.3 port 22\nnothing here\n")
QUIET_LOG = write("quiet-log", "nothing here\n")
PLAN = write("plan", "50\n20\n")
MISSING = os.path.join(WORK, "missing")
FULL = "/dev/full"
DIRECTORY = "/"  # standard input that cannot be read

# (operation, outcome, arguments, standard input, standard output, status, reports): reports
# is the number of lines on standard error, each a report; usage errors are one line.
CASES = [
    ("compute", "ok", ["10.0.0.0/24"], b"", None, 0, 0),
    ("compute", "refused", ["10.0.0.0/33"], b"", None, 1, 1),
    ("compute", "usage", ["10.0.0.0/24", "--no-such"], b"", None, 2, 1),
    ("compute", "unwritten", ["10.0.0.0/24"], b"", FULL, 1, 1),
    ("range", "ok", ["10.0.0.1-10.0.0.9"], b"", None, 0, 0),
    ("range", "refused", ["10.0.0.9-10.0.0.1"], b"", None, 1, 1),
    ("range", "unwritten", ["10.0.0.1-10.0.0.9"], b"", FULL, 1, 1),
    ("split", "ok", ["--split", "26", "10.0.0.0/24"], b"", None, 0, 0),
    ("split", "refused", ["--split", "23", "10.0.0.0/24"], b"", None, 1, 1),
    ("split", "usage", ["--split"], b"", None, 2, 1),
    ("split", "unwritten", ["--split", "30", "10.0.0.0/8"], b"", FULL, 1, 1),
    ("plan", "ok", ["--plan", "50,20", "10.0.0.0/24"], b"", None, 0, 0),
    ("plan", "refused", ["--plan", "200,100", "10.0.0.0/24"], b"", None, 1, 1),
    ("plan", "usage", ["--plan", "50", "20", "10.0.0.0/24"], b"", None, 2, 1),
    ("plan", "unreadable", ["--plan", "50", "10.0.0.0/24", "--exclude", MISSING], b"", None,
     1, 1),
    ("plan", "unwritten", ["--plan", "50,20", "10.0.0.0/24"], b"", FULL, 1, 1),
    ("plan-file", "ok", ["--plan-file", PLAN, "10.0.0.0/24"], b"", None, 0, 0),
    ("plan-file", "unreadable", ["--plan-file", MISSING, "10.0.0.0/24"], b"", None, 1, 1),
    ("stream", "ok", ["-"], b"10.0.0.0/8\n", None, 0, 0),
    ("stream", "no result", ["-"], b"", None, 0, 0),
    ("stream", "refused", ["-"], b"10.0.0.0/8\nfoo\n", None, 1, 0),  # in its row
    ("stream", "usage", ["-", "--split", "26"], b"", None, 2, 1),
    ("stream", "unreadable", ["-"], DIRECTORY, None, 1, 1),
    ("stream", "unwritten", ["-"], b"10.0.0.0/8\nfoo\n", FULL, 1, 1),
    ("merge", "ok", ["--merge", LIST], b"", None, 0, 0),
    ("merge", "no result", ["--merge", LIST, "--exclude", LIST], b"", None, 0, 0),
    ("merge", "refused", ["--merge", BAD], b"", None, 1, 1),
    ("merge", "usage", ["--merge", LIST, "--ranges", "--json"], b"", None, 2, 1),
    ("merge", "unreadable", ["--merge", LIST, MISSING], b"", None, 1, 1),
    ("merge", "unwritten", ["--merge", LIST], b"", FULL, 1, 1),
    ("grep", "ok", ["--grep", LIST, LOG], b"", None, 0, 0),
    ("grep", "no result", ["--grep", LIST, QUIET_LOG], b"", None, 1, 0),
    ("grep", "refused", ["--grep", BAD, LOG], b"", None, 2, 1),
    ("grep", "usage", ["--grep", LIST, "--label", "--count", LOG], b"", None, 2, 1),
    ("grep", "unreadable", ["--grep", LIST, LOG, MISSING], b"", None, 2, 1),
    ("grep", "unreadable files", ["--grep", LIST, MISSING, DIRECTORY, LOG], b"", None, 2, 2),
    ("grep", "unwritten", ["--grep", LIST, LOG], b"", FULL, 2, 1),
    ("grep", "no result unwritten", ["--grep", LIST, QUIET_LOG], b"", FULL, 1, 0),
    ("diff", "same", ["--diff", LIST, LIST], b"", None, 0, 0),
    ("diff", "different", ["--diff", LIST, OTHER], b"", None, 1, 0),
    ("diff", "refused", ["--diff", LIST, BAD], b"", None, 2, 1),
    ("diff", "usage", ["--diff", LIST], b"", None, 2, 1),
    ("diff", "unreadable", ["--diff", MISSING, LIST], b"", None, 2, 1),
    ("diff", "unwritten", ["--diff", LIST, OTHER], b"", FULL, 2, 1),
    ("overlaps", "none", ["--overlaps", OTHER], b"", None, 0, 0),
    ("overlaps", "some", ["--overlaps", LIST, LIST], b"", None, 1, 0),
    ("overlaps", "refused", ["--overlaps", BAD], b"", None, 2, 1),
    ("overlaps", "usage", ["--overlaps", LIST, "--fields", "a"], b"", None, 2, 1),
    ("overlaps", "unreadable", ["--overlaps", LIST, MISSING], b"", None, 2, 1),
    ("overlaps", "unwritten", ["--overlaps", LIST, LIST], b"", FULL, 2, 1),
    ("lookup", "ok", ["--lookup", LIST], b"10.1.2.3\n", None, 0, 0),
    ("lookup", "not covered", ["--lookup", LIST], b"192.0.2.1\n", None, 0, 0),
    ("lookup", "refused", ["--lookup", LIST], b"10.0.0.0/24\n", None, 1, 0),  # in its row
    ("lookup", "refused list", ["--lookup", BAD], b"10.1.2.3\n", None, 1, 1),
    ("lookup", "usage", ["--lookup", LIST, "--count"], b"", None, 2, 1),
    ("lookup", "unreadable", ["--lookup", LIST, MISSING, DIRECTORY, LOG], b"", None, 1, 2),
    ("lookup", "unwritten", ["--lookup", LIST], b"10.1.2.3\n", FULL, 1, 1),
    ("ptr", "ok", ["--ptr", "h-{ip}", "10.0.0.0/30"], b"", None, 0, 0),
    ("ptr", "refused", ["--ptr", "h{5}", "10.0.0.0/30"], b"", None, 1, 1),
    ("ptr", "usage", ["--ptr", "h-{x}", "10.0.0.0/30"], b"", None, 2, 1),
    ("ptr", "unwritten", ["--ptr", "h-{ip}", "10.0.0.0/30"], b"", FULL, 1, 1),
    ("nat64", "ok", ["--nat64", "192.0.2.1"], b"", None, 0, 0),
    ("nat64", "refused", ["--nat64", "2001:db8::1"], b"", None, 1, 1),
    ("nat64", "usage", ["--nat64-prefix", "64:ff9b::/96", "10.0.0.0/8"], b"", None, 2, 1),
    ("nat64", "unwritten", ["--nat64", "192.0.2.1"], b"", FULL, 1, 1),
    ("help", "ok", ["--help"], b"", None, 0, 0),
    ("help", "unwritten", ["--help"], b"", FULL, 1, 1),
]

# With --check: nothing written and no refusal printed, but a usage error (a fault of the
# script) is; the status is the same, but where it came of writing (unwritten) or of trouble
# after a line --grep selected, which --check answers 0.
CHECKED = {
    ("compute", "unwritten"): 0,
    ("range", "unwritten"): 0,
    ("split", "unwritten"): 0,
    ("plan", "unwritten"): 0,
    ("stream", "unwritten"): 1,  # its refused line
    ("merge", "unwritten"): 0,
    ("grep", "unreadable"): 0,
    ("grep", "unreadable files"): 0,
    ("grep", "unwritten"): 0,
    ("diff", "unwritten"): 1,  # they differ
    ("overlaps", "unwritten"): 1,  # they overlap
    ("lookup", "unwritten"): 0,
    ("ptr", "unwritten"): 0,
    ("nat64", "unwritten"): 0,
}


def run(args, stdin, stdout):
    """args run as the tests run them: stdout to a file named, or kept; stdin bytes, or the
    path of what to open as standard input."""
    if stdout is None and isinstance(stdin, bytes):
        return boundedrun.run([CLI] + args, stdin)
    source = subprocess.DEVNULL if stdin == b"" else None
    if isinstance(stdin, str):
        source = os.open(stdin, os.O_RDONLY)
    try:
        with open(stdout or os.devnull, "wb") as out:
            done = subprocess.run([CLI] + args, input=stdin if source is None else None,
                                  stdin=source, stdout=out, stderr=subprocess.PIPE,
                                  preexec_fn=boundedrun.limit, timeout=boundedrun.MOST_SECONDS)
    finally:
        if isinstance(stdin, str):
            os.close(source)
    return subprocess.CompletedProcess(args, done.returncode, b"", done.stderr)


def check(what, args, stdin, stdout, status, reports, quiet_output=False):
    done = run(args, stdin, stdout)
    lines = done.stderr.decode().splitlines()
    if done.returncode != status or len(lines) != reports:
        failures.append(what)
        print(f"FAIL {what}: status {done.returncode} (want {status}), {len(lines)} reports "
              f"(want {reports}): {done.stderr[:300]!r}", file=sys.stderr)
    if quiet_output and done.stdout:
        failures.append(what)
        print(f"FAIL {what}: --check wrote {done.stdout[:100]!r}", file=sys.stderr)


for operation, outcome, args, stdin, stdout, status, reports in CASES:
    check(f"{operation} {outcome}", args, stdin, stdout, status, reports)
    if operation == "help":
        continue
    checked = CHECKED.get((operation, outcome), status)
    check(f"{operation} {outcome} --check", ["--check"] + args, stdin, stdout, checked,
          reports if outcome == "usage" else 0, quiet_output=True)

for name in os.listdir(WORK):
    os.remove(os.path.join(WORK, name))
os.rmdir(WORK)
if failures:
    print(f"{len(failures)} failures", file=sys.stderr)
    sys.exit(1)
print(f"{2 * len(CASES)} exit statuses, each as its operation's kind gives it")
