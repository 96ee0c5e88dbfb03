"""What the tests of sitomer-cli's lists share: running the program with bounded output and
time, lists written to a scratch folder, and failures gathered and reported at the end."""
import os
import shutil
import sys
import tempfile

import boundedrun

CLI = sys.argv[1]
WORK = tempfile.mkdtemp()
failures = []


def fail(what, detail):
    failures.append(what)
    if len(failures) <= 50:
        print(f"FAIL {what}: {detail}", file=sys.stderr)


def run(args, stdin=""):
    return boundedrun.run([CLI] + args, stdin.encode())


def write_list(name, lines):
    path = os.path.join(WORK, name)
    with open(path, "w", newline="") as out:
        out.write("".join(lines))
    return path


def finish(agreed):
    """Exits 1 with the failures counted and the lists kept, or prints agreed."""
    if failures:
        print(f"lists kept in {WORK}", file=sys.stderr)
        print(f"{len(failures)} failures", file=sys.stderr)
        sys.exit(1)
    shutil.rmtree(WORK)
    print(agreed)
