#!/usr/bin/env python3
"""sitomer-cli --reverse-zones and --ptr against a model over Python's ipaddress: the zones
of random networks, ranges and list results of both families (octet boundaries, RFC 2317
child zones past /24 with their parent's CNAME records, nibble boundaries); the PTR records
of random IPv4 networks and IPv6 addresses, each owner the address's reverse name and each
name the template's. The zone files load in BIND's named-checkzone with host names checked
(-k fail): the PTR records inside a zone of SOA and NS, and the CNAME records of a classless
delegation in the parent zone beside the child's NS. Templates that could break out of a
name are refused.
Usage: tests/cli/reverse-dns.py PATH/TO/sitomer-cli [SEED]"""
import ipaddress
import json
import os
import random
import shutil
import sys

import boundedrun
from intervals import merged
from listcheck import fail, finish, run, write_list

rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 2317)
CHECKZONE = shutil.which("named-checkzone") or next(
    (p for p in ("/usr/sbin/named-checkzone", "/usr/bin/named-checkzone") if os.path.exists(p)),
    None)
if CHECKZONE is None:
    print("named-checkzone is not installed (scripts/install-deps test)", file=sys.stderr)
    sys.exit(1)


def zone_length(net):
    if net.version == 4:
        return net.prefixlen if net.prefixlen > 24 else -(-net.prefixlen // 8) * 8
    return -(-net.prefixlen // 4) * 4


def zone_name(zone):
    """The model's name of a zone network: from the address's digits, not the program's rule."""
    if zone.version == 6:
        nibbles = zone.network_address.exploded.replace(":", "")[:zone.prefixlen // 4]
        return ".".join(reversed(nibbles)) + (".ip6.arpa" if nibbles else "ip6.arpa")
    octets = str(zone.network_address).split(".")
    if zone.prefixlen > 24:
        return f"{octets[3]}-{zone.prefixlen}." + ".".join(reversed(octets[:3])) + ".in-addr.arpa"
    kept = octets[:zone.prefixlen // 8]
    return ".".join(reversed(kept)) + (".in-addr.arpa" if kept else "in-addr.arpa")


def zones_of(nets):
    zones = []
    for net in nets:
        length = zone_length(net)
        zones += [(net, z) for z in (net.subnets(new_prefix=length) if length != net.prefixlen
                                     else [net])]
    return zones


def expected_lines(nets, as_json):
    lines = []
    for net, zone in zones_of(nets):
        name = zone_name(zone)
        if not as_json:
            lines.append(name)
            continue
        obj = {"version": net.version, "network": str(net), "zone": name}
        if net.version == 4 and zone.prefixlen > 24:
            octets = str(zone.network_address).split(".")
            obj["parent"] = ".".join(reversed(octets[:3])) + ".in-addr.arpa"
            obj["records"] = [f"{str(a).split('.')[3]} CNAME {str(a).split('.')[3]}.{name}."
                              for a in zone]
        lines.append(obj)
    return lines


def random_network(family):
    width = 32 if family == 4 else 128
    length = rng.choice(range(0, width + 1)) if rng.random() < 0.2 else rng.randint(
        width - 12 if family == 4 else 40, width)
    address = rng.getrandbits(width)
    return ipaddress.ip_network((address, length), strict=False)


def check_zones(what, args, nets):
    for as_json in (False, True):
        done = run((["--json"] if as_json else []) + ["--reverse-zones"] + args)
        text = done.stdout.decode()
        got = [json.loads(l) for l in text.splitlines()] if as_json else text.splitlines()
        want = expected_lines(nets, as_json)
        if done.returncode != 0 or got != want:
            fail(f"{what}{' json' if as_json else ''}",
                 f"status {done.returncode} {done.stderr[:200]!r}\ngot  {got[:6]}\nwant {want[:6]}")


cases = 0
# Networks of both families, the edges included; then a range and a merged list.
for net in ["10.0.0.0/22", "10.0.0.0/16", "0.0.0.0/0", "192.0.2.64/26", "192.0.2.7/32",
            "2001:db8:4000::/50", "::/0", "2001:db8::1/128", "2001:db8::/3"]:
    check_zones(net, [net], [ipaddress.ip_network(net, strict=False)])
    cases += 1
for _ in range(150):
    net = random_network(rng.choice((4, 6)))
    check_zones(str(net), [str(net)], [net])
    cases += 1
check_zones("range", ["192.0.2.10-192.0.4.77"], list(ipaddress.summarize_address_range(
    ipaddress.ip_address("192.0.2.10"), ipaddress.ip_address("192.0.4.77"))))
entries = [random_network(rng.choice((4, 6))) for _ in range(40)]
path = write_list("zones.txt", [f"{n} # {rng.choice(['x', 'hostile $ORIGIN evil.'])}\n"
                                for n in entries])
result = []
for family in (4, 6):
    spans = merged([(int(n.network_address), int(n.broadcast_address))
                    for n in entries if n.version == family])
    make = ipaddress.IPv4Address if family == 4 else ipaddress.IPv6Address
    result += [n for f, l in spans for n in ipaddress.summarize_address_range(make(f), make(l))]
check_zones("merged list", ["--merge", path], result)
cases += 2


def render(template, address):
    """The model of a template: {ip} and {N} from ipaddress's texts."""
    if address.version == 4:
        parts = str(address).split(".")
        ip = "-".join(parts)
    else:
        parts = address.exploded.split(":")
        ip = "-".join(parts)
    name = template.replace("{ip}", ip)
    for i, part in enumerate(parts, 1):
        name = name.replace("{%d}" % i, part)
    return name if name.endswith(".") else name + "."


def checkzone(what, zone, body):
    path = write_list("zone.db", ["$TTL 3600\n",
                                  "@ SOA ns.example.cz. hostmaster.example.cz. 1 3600 600 86400 300\n",
                                  "@ NS ns.example.cz.\n"] + body)
    done = boundedrun.run([CHECKZONE, "-k", "fail", "-q", zone, path])
    if done.returncode != 0:
        done = boundedrun.run([CHECKZONE, "-k", "fail", zone, path])
        fail(what, f"named-checkzone {zone}: {done.stdout[:600]!r}")


def check_ptr(what, template, operands, expected, zone):
    """expected: (address, its zone's name) in order."""
    done = run(["--ptr", template] + operands)
    if done.returncode != 0:
        fail(what, f"status {done.returncode} {done.stderr[:300]!r}")
        return
    text = done.stdout.decode()
    records, origin = [], None
    for line in text.splitlines():
        if line.startswith("$ORIGIN "):
            origin = line.split()[1]
            continue
        owner, kind, name = line.split("\t")
        absolute = origin if owner == "@" else f"{owner}.{origin}"
        records.append((absolute, kind, name))
    want = []
    for address, zname in expected:
        if address.version == 4 and "-" in zname.split(".")[0]:  # a classless child zone
            owner = f"{str(address).split('.')[3]}.{zname}."
        else:
            owner = address.reverse_pointer + "."
        want.append((owner, "PTR", render(template, address)))
    if records != want:
        fail(what, f"got {records[:4]}\nwant {want[:4]}")
    checkzone(what, zone, [text])


# IPv4 networks: every host's record, in the zones --reverse-zones gives.
for length in [24, 22, 16, 26, 29, 30, 31, 32] + [rng.randint(20, 32) for _ in range(6)]:
    net = ipaddress.ip_network((rng.getrandbits(32) & 0xDFFFFFFF, length), strict=False)
    hosts = list(net.hosts()) if length < 31 else list(net)
    zlen = zone_length(net)
    expected = [(a, zone_name(ipaddress.ip_network((a, zlen), strict=False))) for a in hosts]
    # The file loads in the zone that holds all the $ORIGIN blocks: the network's own zone,
    # or for a network wider than its zones the zone one octet up.
    if zlen > 24:
        enclosing = net
    elif zlen != net.prefixlen:
        enclosing = ipaddress.ip_network((net.network_address, zlen - 8), strict=False)
    else:
        enclosing = ipaddress.ip_network((net.network_address, zlen), strict=False)
    template = rng.choice(["host-{ip}.example.cz", "h{4}.{3}.net.example.cz.", "{1}-{2}-{3}-{4}.x"])
    check_ptr(f"ptr {net}", template, [str(net)], expected, zone_name(enclosing))
    cases += 1

# IPv6 addresses in the zone of their /N (a lone address: its /64).
for _ in range(6):
    zlen = rng.choice([48, 52, 56, 64, None])
    base = ipaddress.ip_network((rng.getrandbits(128), zlen or 64), strict=False)
    addresses = sorted({base.network_address + rng.getrandbits(128 - (zlen or 64))
                        for _ in range(rng.randint(1, 8))})
    operands = [f"{a}/{zlen}" if zlen else str(a) for a in addresses]
    zone = ipaddress.ip_network((base.network_address, zlen or 64))
    expected = [(a, zone_name(zone)) for a in addresses]
    check_ptr(f"ptr6 {operands[0]}", "v6-{ip}.example.cz", operands, expected, zone_name(zone))
    cases += 1

# A classless delegation: the CNAME records of --json in the parent zone, beside the child
# zone's NS, load in the parent zone.
done = run(["--json", "--reverse-zones", "198.51.100.128/27"])
zone = json.loads(done.stdout.decode().splitlines()[0])
checkzone("classless parent", zone["parent"],
          [zone["zone"].split(".")[0] + " NS ns.child.example.cz.\n"] +
          [r + "\n" for r in zone["records"]])
cases += 1

# Templates that could reach past a name, or make no host name, are refused; nothing written.
for template, operand in [("x y.cz", "10.0.0.0/30"), ("a;b", "10.0.0.1"), ("a\nb", "10.0.0.1"),
                          ("$ORIGIN", "10.0.0.1"), ("a\\.b", "10.0.0.1"), ("{x}", "10.0.0.1"),
                          ("{1", "10.0.0.1"), ("", "10.0.0.1"), ("a..b", "10.0.0.1"),
                          ("-{1}.cz", "10.0.0.1"), ("{5}.cz", "10.0.0.1"), ("ä{1}", "10.0.0.1"),
                          ("{ip}{ip}.cz", "2001:db8::1"), ("x" * 250 + "{1}", "10.0.0.1"),
                          ("a(1)", "10.0.0.1"), ("a\"b", "10.0.0.1")]:
    done = run(["--ptr", template, operand])
    if done.returncode not in (1, 2) or done.stdout:
        fail(f"template {template!r}", f"status {done.returncode}, stdout {done.stdout[:100]!r}")
    cases += 1

finish(f"{cases} reverse-DNS cases agree with the model and load in named-checkzone")
