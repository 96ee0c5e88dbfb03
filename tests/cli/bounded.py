"""Runs a program as the tests may: for at most SECONDS, each of its outputs a file of at most
LIMIT bytes. A program that writes more is ended by the system (SIGXFSZ) and one that runs
longer by the caller (subprocess.TimeoutExpired), so a fault fails its test instead of filling
a disk or hanging."""
import resource
import subprocess
import tempfile

SECONDS = 60
LIMIT = 64 << 20


def limit_files():
    """For the child, before it starts: no file it writes grows past LIMIT."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))


def run(command, stdin=b""):
    """subprocess.run(command, input=stdin, capture_output=True), within the bounds."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(command, input=stdin, stdout=out, stderr=err, timeout=SECONDS,
                              preexec_fn=limit_files)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(command, done.returncode, out.read(), err.read())
