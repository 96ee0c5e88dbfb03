#!/usr/bin/env python3
"""sitomer-cli --format against a model over Python's ipaddress: for random lists of both
families (with hostile comments), every format's text of --merge/--exclude, a range, --split
and --plan, and of --diff, equals the text the model writes from ipaddress's networks; IOS
sequence numbers count by 5 in each family. The nftables output is checked by nft itself and,
where the kernel lets the test have a network namespace of its own, loaded there: the old
list, then the --diff, after which the kernel's sets hold the new list's networks exactly.
Names a device would refuse or misread are refused and nothing is written.
Usage: tests/cli/device-formats.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import os
import random
import shutil
import subprocess
import sys

import boundedrun
from intervals import merged, subtract
from listcheck import WORK, fail, finish, run, write_list

rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 32)
WIDTH = {4: 32, 6: 128}
ADDRESS = {4: ipaddress.IPv4Address, 6: ipaddress.IPv6Address}
FORMATS = ["nft", "ipset", "ios", "ios-acl", "junos", "routeros"]
# Comments that would break out of a device's syntax if they were copied into it.
HOSTILE = ['"; flush ruleset; "', "} } table inet x {", "$(reboot)", "\x1b[2J",
           "]; /system reset-configuration", "\\", "'"]


def random_entry(family):
    top = (1 << WIDTH[family]) - 1
    base = rng.choice([0x0A000000, 0xC0A80000] if family == 4 else
                      [0x20010DB8 << 96, 0xFE80 << 112])
    first = base + rng.getrandbits(12) if rng.random() < 0.9 else rng.choice([0, top])
    make = ADDRESS[family]
    if rng.random() < 0.02:
        return ("0.0.0.0/0" if family == 4 else "::/0"), 0, top
    if rng.random() < 0.5:
        length = rng.randint(WIDTH[family] - 10, WIDTH[family])
        net = ipaddress.ip_network((make(first), length), strict=False)
        return str(net), int(net.network_address), int(net.broadcast_address)
    last = min(first + rng.getrandbits(rng.choice([0, 5, 9])), top)
    return f"{make(first)}-{make(last)}", first, last


def random_list(size):
    lines, spans = [], {4: [], 6: []}
    for _ in range(size):
        family = rng.choice((4, 6, 4))
        text, first, last = random_entry(family)
        lines.append(text + rng.choice(["\n", " # " + rng.choice(HOSTILE) + "\n",
                                        " ; " + rng.choice(HOSTILE) + "\n"]))
        spans[family].append((first, last))
    return lines, {f: merged(s) for f, s in spans.items()}


def networks_of(family, intervals):
    make = ADDRESS[family]
    return [n for f, l in intervals for n in ipaddress.summarize_address_range(make(f), make(l))]


# The model: each device's text of networks, written from ipaddress's values.
def element(net, bare):
    return str(net.network_address) if bare and net.prefixlen == net.max_prefixlen else str(net)


def acl_address(net):
    if net.prefixlen == 0:
        return "any"
    if net.prefixlen == net.max_prefixlen:
        return f"host {net.network_address}"
    return f"{net.network_address} {net.hostmask}" if net.version == 4 else str(net)


def acl_entry(net, opts):
    action = "deny" if "--deny" in opts else "permit"
    proto = "ip" if net.version == 4 else "ipv6"
    side = acl_address(net)
    return (f"{action} {proto} any {side}" if "--destination" in opts
            else f"{action} {proto} {side} any")


def ipset_nets(net):
    return list(net.subnets(1)) if net.prefixlen == 0 else [net]


def section(fmt, family, name):
    if fmt == "ios-acl":
        return [f"ip access-list extended {name}" if family == 4 else f"ipv6 access-list {name}"]
    if fmt == "routeros":
        return ["/ip firewall address-list" if family == 4 else "/ipv6 firewall address-list"]
    return []


def entry_line(fmt, net, name, opts, removed=False):
    """The line that adds (or removes) net, as a full output's line where they agree."""
    fam = net.version
    suffix = f"_v{fam}"
    if fmt == "ipset":
        return [f"{'del' if removed else 'add'} {name}{suffix} {n}" for n in ipset_nets(net)]
    if fmt == "ios":
        action = "deny" if "--deny" in opts else "permit"
        keyword = "ip" if fam == 4 else "ipv6"
        return [f"{'no ' if removed else ''}{keyword} prefix-list {name} {action} {net}"]
    if fmt == "ios-acl":
        return [f" {'no ' if removed else ''}{acl_entry(net, opts)}"]
    if fmt == "junos":
        return [f"{'delete' if removed else 'set'} policy-options prefix-list {name} {net}"]
    if fmt == "routeros":
        address = element(net, fam == 4)
        return [f"remove [find list={name} address={address}]" if removed
                else f"add list={name} address={address}"]
    verb = "delete" if removed else "add"
    return [f"{verb} element inet {opts['--table']} {name}{suffix} {{ {element(net, True)} }}"]


def full_text(fmt, nets, name, opts):
    lines = []
    if fmt == "nft":
        lines.append(f"table inet {opts['--table']} {{")
    for fam in (4, 6):
        suffix = f"_v{fam}"
        if fmt == "nft":
            lines += [f"\tset {name}{suffix} {{", f"\t\ttype ipv{fam}_addr", "\t\tflags interval"]
            if nets[fam]:
                lines.append("\t\telements = {")
                lines.append(",\n".join("\t\t\t" + element(n, True) for n in nets[fam]))
                lines.append("\t\t}")
            lines.append("\t}")
            continue
        if fmt == "ipset":
            lines += [f"create {name}{suffix} hash:net family {'inet' if fam == 4 else 'inet6'} "
                      "maxelem 16777216 -exist", f"flush {name}{suffix}"]
        elif nets[fam]:
            lines += section(fmt, fam, name)
        for i, n in enumerate(nets[fam]):
            if fmt == "ios":
                action = "deny" if "--deny" in opts else "permit"
                keyword = "ip" if fam == 4 else "ipv6"
                lines.append(f"{keyword} prefix-list {name} seq {5 * (i + 1)} {action} {n}")
            else:
                lines += entry_line(fmt, n, name, opts)
    if fmt == "nft":
        lines.append("}")
    return "".join(line + "\n" for line in lines)


def change_text(fmt, old, new, name, opts):
    lines = []
    for fam in (4, 6):
        before, after = set(old[fam]), set(new[fam])
        removed = [n for n in old[fam] if n not in after]
        added = [n for n in new[fam] if n not in before]
        if not removed and not added:
            continue
        lines += section(fmt, fam, name)
        for n in removed:
            lines += entry_line(fmt, n, name, opts, removed=True)
        for n in added:
            lines += entry_line(fmt, n, name, opts)
    return "".join(line + "\n" for line in lines)


def options_of(fmt):
    opts = {"--name": rng.choice(["block", "Blok_1", "a.b-c"])}
    if fmt == "nft":
        opts["--table"] = rng.choice(["filter", "fw", "T_1"])
    if fmt == "ios-acl" and rng.random() < 0.5:
        opts["--destination"] = None
    if fmt in ("ios", "ios-acl") and rng.random() < 0.3:
        opts["--deny"] = None
    return opts


def argv_of(fmt, opts):
    args = ["--format", fmt]
    for key, value in opts.items():
        args += [key] if value is None else [key, value]
    return args


def compare(what, done, expected):
    got = done.stdout.decode("utf-8", "replace")
    if done.returncode not in (0, 1) or got != expected:
        fail(what, f"status {done.returncode}, {done.stderr[:300]!r}\n"
                   f"got      {got[:600]!r}\nexpected {expected[:600]!r}")
        return False
    for text in HOSTILE:
        if text.strip() and text in got:
            fail(what, f"comment text {text!r} reached the output")
    return True


# nftables: its own check always; loading where a network namespace of our own is allowed.
NFT = shutil.which("nft") or next((p for p in ("/usr/sbin/nft", "/sbin/nft")
                                   if os.path.exists(p)), None)
NAMESPACE = NFT is not None and subprocess.run(
    ["unshare", "-rn", NFT, "list", "ruleset"], capture_output=True).returncode == 0
# Without a namespace nft reads the host's rule set to check a file, which takes root.
CHECKABLE = NAMESPACE or (NFT is not None and os.geteuid() == 0)


def nft_check(what, text):
    if NFT is None:
        fail(what, "nft is not installed (scripts/install-deps test)")
        return
    if not CHECKABLE:
        return
    path = write_list("check.nft", [text])
    argv = (["unshare", "-rn"] if NAMESPACE else []) + [NFT, "--check", "-f", path]
    done = boundedrun.run(argv)
    if done.returncode != 0:
        fail(what, f"nft --check: {done.stderr[:400]!r}")


def nft_sets_after(old_text, diff_text, table, name):
    """The kernel's elements of both sets after loading old_text and then diff_text."""
    old, diff = write_list("old.nft", [old_text]), write_list("diff.nft", [diff_text])
    script = (f'"$0" -f {old} && "$0" -f {diff} && "$0" -j list set inet {table} {name}_v4 '
              f'&& "$0" -j list set inet {table} {name}_v6')
    done = boundedrun.run(["unshare", "-rn", "sh", "-c", script, NFT])
    if done.returncode != 0:
        return None, done.stderr[:400]
    sets = {}
    for line in done.stdout.decode().splitlines():
        for item in json.loads(line)["nftables"]:
            if "set" in item:
                fam = 4 if item["set"]["type"] == "ipv4_addr" else 6
                nets = []
                for e in item["set"].get("elem", []):
                    if isinstance(e, str):
                        nets.append(ipaddress.ip_network(e))
                    elif "prefix" in e:
                        nets.append(ipaddress.ip_network(
                            f"{e['prefix']['addr']}/{e['prefix']['len']}"))
                    else:
                        first, last = (ipaddress.ip_address(a) for a in e["range"])
                        nets += ipaddress.summarize_address_range(first, last)
                sets[fam] = sorted(ipaddress.collapse_addresses(nets))
    return sets, ""


cases = 0
for trial in range(24):
    fmt = FORMATS[trial % len(FORMATS)]
    opts = options_of(fmt)
    name = opts["--name"]
    a_lines, a = random_list(rng.randint(0, 60))
    b_lines, b = random_list(rng.randint(0, 60))
    x_lines, x = random_list(rng.randint(0, 20))
    pa, pb, px = (write_list(n, l) for n, l in (("a.txt", a_lines), ("b.txt", b_lines),
                                                  ("x.txt", x_lines)))
    # --merge A B --exclude X
    result = {f: networks_of(f, subtract(merged(a[f] + b[f]), x[f])) for f in (4, 6)}
    full = full_text(fmt, result, name, opts)
    compare(f"{trial} {fmt} merge", run(["--merge", pa, pb, "--exclude", px] +
                                        argv_of(fmt, opts)), full)
    if fmt == "nft":
        nft_check(f"{trial} nft merge", full)
    # --diff A B: the change of the networks each list merges into
    old = {f: networks_of(f, a[f]) for f in (4, 6)}
    new = {f: networks_of(f, b[f]) for f in (4, 6)}
    diff = change_text(fmt, old, new, name, opts)
    done = run(["--diff", pa, pb] + argv_of(fmt, opts))
    if compare(f"{trial} {fmt} diff", done, diff):
        if done.returncode != (0 if old == new else 1):
            fail(f"{trial} {fmt} diff", f"status {done.returncode}")
    if fmt == "nft" and NAMESPACE and diff:
        sets, error = nft_sets_after(full_text(fmt, old, name, opts), diff, opts["--table"], name)
        if sets is None:
            fail(f"{trial} nft diff loaded", error)
        elif sets != {f: sorted(ipaddress.collapse_addresses(new[f])) for f in (4, 6)}:
            fail(f"{trial} nft diff loaded", f"kernel holds {sets}, new list {new}")
    cases += 3

# A range, a split and a plan's requested subnets (not its free rest).
for fmt in FORMATS:
    opts = options_of(fmt)
    name = opts["--name"]
    samples = [
        (["10.0.0.3-10.0.1.77"],
         {4: list(ipaddress.summarize_address_range(ipaddress.ip_address("10.0.0.3"),
                                                    ipaddress.ip_address("10.0.1.77"))), 6: []}),
        (["--split", "26", "192.168.4.0/24"],
         {4: list(ipaddress.ip_network("192.168.4.0/24").subnets(new_prefix=26)), 6: []}),
        (["--split", "66", "2001:db8::/64"],
         {4: [], 6: list(ipaddress.ip_network("2001:db8::/64").subnets(new_prefix=66))}),
        (["--plan", "100,20", "10.1.0.0/24"],
         {4: [ipaddress.ip_network("10.1.0.0/25"), ipaddress.ip_network("10.1.0.128/27")],
          6: []}),
        (["0.0.0.0/0"], {4: [ipaddress.ip_network("0.0.0.0/0")], 6: []}),
        (["::/0"], {4: [], 6: [ipaddress.ip_network("::/0")]}),
    ]
    for args, nets in samples:
        full = full_text(fmt, nets, name, opts)
        compare(f"{fmt} {' '.join(args)}", run(args + argv_of(fmt, opts)), full)
        if fmt == "nft":
            nft_check(f"nft {' '.join(args)}", full)
        cases += 1

# Names a device refuses or reads otherwise: a usage error (2), nothing written.
refused = [
    ("ipset", ["--name", "x" * 29]), ("ipset", ["--name", "-exist"]),
    ("nft", ["--name", "block", "--table", "set"]), ("nft", ["--name", "block"]),
    ("nft", ["--name", "a b", "--table", "t"]), ("nft", ["--name", "b", "--table", "t;flush"]),
    ("ios", ["--name", "10"]), ("ios-acl", ["--name", "101"]), ("ios", ["--name", "x\ny"]),
    ("junos", ["--name", 'a"b']), ("routeros", ["--name", "a]b"]),
    ("routeros", ["--name", "čeština"]), ("junos", []), ("routeros", ["--name", ""]),
    ("ios", ["--name", "x", "--table", "t"]), ("junos", ["--name", "x", "--deny"]),
    ("ios", ["--name", "x", "--destination"]), ("ios", ["--name", "x", "--json"]),
    ("ios", ["--name", "x", "--count"]), ("ios", ["--name", "x", "--ranges"]),
]
for fmt, args in refused:
    done = run(["--merge", write_list("one.txt", ["10.0.0.0/8\n"]), "--format", fmt] + args)
    if done.returncode != 2 or done.stdout:
        fail(f"refused {fmt} {args!r}", f"status {done.returncode}, stdout {done.stdout[:200]!r}")
    cases += 1
for args in (["--grep", "x.txt"], ["--overlaps"], ["-"], ["--name", "x", "10.0.0.0/8"]):
    done = run(args + (["--format", "junos", "--name", "x"] if args[0] != "--name" else []))
    if done.returncode != 2 or done.stdout:
        fail(f"refused {args!r}", f"status {done.returncode}, stdout {done.stdout[:200]!r}")

if NFT is not None and not NAMESPACE:
    print("nftables: the kernel gives this user no network namespace of its own: " +
          ("nft --check only, nothing loaded" if CHECKABLE else
           "nft cannot check without root, so the nftables text is compared with the model only"))
finish(f"{cases} cases of {len(FORMATS)} formats agree with the model" +
       (", nftables loaded in a namespace of its own" if NAMESPACE else ""))
