"""Runs a program as the tests of sitomer-cli run it: its output to files limited in size and
its time limited, so a fault that writes or runs without end fails the test (the program is
ended by SIGXFSZ, SIGXCPU or the timeout) instead of filling a disk or hanging."""
import resource
import subprocess
import tempfile

MOST_OUTPUT = 64 << 20
MOST_SECONDS = 60


def limit():
    """In the child, before it runs: the bounds on what it writes and how long it runs."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (MOST_OUTPUT, MOST_OUTPUT))
    resource.setrlimit(resource.RLIMIT_CPU, (MOST_SECONDS, MOST_SECONDS))


def run(argv, stdin=b"", most_files=None):
    """argv run on stdin (bytes): a CompletedProcess with its stdout and stderr as bytes.
    most_files: the most descriptors it may hold open at once."""
    def child():
        limit()
        if most_files:
            resource.setrlimit(resource.RLIMIT_NOFILE, (most_files, most_files))

    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(argv, input=stdin, stdout=out, stderr=err, preexec_fn=child,
                              timeout=MOST_SECONDS)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(argv, done.returncode, out.read(), err.read())
