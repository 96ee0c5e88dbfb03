#!/usr/bin/env python3
"""sitomer-cli --reserve against a model over Python's ipaddress: for each rule (the addresses
a provider's subnets keep at their start and end, and the subnet sizes it allows, as the
providers document them), random IPv4 networks of every prefix length computed alone (first,
last and hosts, or a refusal for a size the provider does not give) and random plans of host
counts and prefix lengths (largest first, each at the lowest aligned address, the smallest
subnet the rule gives with enough usable addresses).
Usage: tests/cli/reserve-vs-ipaddress.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import random
import sys

import boundedrun

CLI = sys.argv[1]
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 29)
failures = []

# name: (kept at the start, kept at the end, largest subnet, smallest subnet); None: any.
RULES = {
    "standard": None,
    "aws": (4, 1, 16, 28),
    "azure": (4, 1, 2, 29),
    "gcp": (2, 2, 8, 29),
    "oci": (2, 1, 16, 30),
}


def fail(what, detail):
    failures.append(what)
    if len(failures) <= 100:
        print(f"FAIL {what}: {detail}", file=sys.stderr)


def hosts_of(network, rule):
    """(first, last, count) of network under rule; the standard rule is RFC 3021's."""
    first, last, size = int(network.network_address), int(network.broadcast_address), network.num_addresses
    if RULES[rule] is None:
        if network.prefixlen >= 31:
            return first, last, size
        return first + 1, last - 1, size - 2
    start, end, _, _ = RULES[rule]
    return first + start, last - end, size - start - end


def plan_lengths(rule):
    return (1, 30) if RULES[rule] is None else (RULES[rule][2], RULES[rule][3])


def length_for(hosts, rule):
    shortest, longest = plan_lengths(rule)
    for length in range(longest, shortest - 1, -1):
        network = ipaddress.ip_network(f"0.0.0.0/{length}")
        if hosts_of(network, rule)[2] >= hosts:
            return length
    return None


def check_single(rule):
    for length in range(0, 33):
        address = ipaddress.ip_address(rng.getrandbits(32))
        network = ipaddress.ip_network(f"{address}/{length}", strict=False)
        what = f"--reserve {rule} {address}/{length}"
        run = boundedrun.run([CLI, "--reserve", rule, "--json", f"{address}/{length}"])
        allowed = RULES[rule] is None or RULES[rule][2] <= length <= RULES[rule][3]
        if not allowed:
            if run.returncode != 1 or run.stdout:
                fail(what, f"exit {run.returncode}, not refused")
            continue
        if run.returncode != 0:
            fail(what, run.stderr.decode(errors="replace"))
            continue
        got = json.loads(run.stdout)
        first, last, count = hosts_of(network, rule)
        want = {"first": str(ipaddress.ip_address(first)), "last": str(ipaddress.ip_address(last)),
                "hosts": count, "network": str(network.network_address)}
        for key, value in want.items():
            if got.get(key) != value:
                fail(what, f"{key} {got.get(key)!r}, expected {value!r}")


def check_plan(rule):
    shortest, longest = plan_lengths(rule)
    for _ in range(40):
        length = rng.randint(max(shortest - 4, 1), max(shortest, 24))
        network = ipaddress.ip_network(f"{ipaddress.ip_address(rng.getrandbits(32))}/{length}",
                                       strict=False)
        requests = []
        for _ in range(rng.randint(1, 6)):
            if rng.random() < 0.3:
                requests.append(("/", rng.randint(shortest, longest)))
            else:
                requests.append(("h", rng.choice([1, 2, 3, 5, 11, 12, 50, 250, 1000, 5000])))
        text = ",".join(f"/{v}" if k == "/" else str(v) for k, v in requests)
        what = f"--reserve {rule} --plan {text} {network}"
        lengths = [v if k == "/" else length_for(v, rule) for k, v in requests]
        # Largest first, equal ones in the order asked, one after another from the start.
        order = sorted(range(len(lengths)), key=lambda i: (lengths[i] if lengths[i] else -1))
        at, end = int(network.network_address), int(network.broadcast_address) + 1
        placed, fits = {}, True
        for i in order:
            if lengths[i] is None or lengths[i] < network.prefixlen:
                fits = False
                break
            size = 1 << (32 - lengths[i])
            if at + size > end:
                fits = False
                break
            placed[i + 1] = ipaddress.ip_network(f"{ipaddress.ip_address(at)}/{lengths[i]}")
            at += size
        run = boundedrun.run([CLI, "--reserve", rule, "--json", "--plan", text, str(network)])
        if not fits:
            if run.returncode != 1:
                fail(what, f"exit {run.returncode}, expected a refusal")
            continue
        if run.returncode != 0:
            fail(what, run.stderr.decode(errors="replace"))
            continue
        got = {}
        for line in run.stdout.decode().splitlines():
            record = json.loads(line)
            if "request" in record:
                got[record["request"]] = record
        for request, subnet in placed.items():
            record = got.get(request, {})
            first, last, count = hosts_of(subnet, rule)
            want = (f"{subnet.network_address}", subnet.prefixlen, count,
                    str(ipaddress.ip_address(first)), str(ipaddress.ip_address(last)))
            have = (record.get("network"), record.get("prefix"), record.get("hosts"),
                    record.get("first"), record.get("last"))
            if have != want:
                fail(what, f"request {request}: {have}, expected {want}")


for rule in RULES:
    check_single(rule)
    check_plan(rule)
# A rule the command line does not know is a usage error.
if boundedrun.run([CLI, "--reserve", "ibm", "10.0.0.0/24"]).returncode != 2:
    fail("--reserve ibm", "not a usage error")
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
