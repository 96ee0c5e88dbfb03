#!/usr/bin/env python3
"""The planner's exports against a model over Python's ipaddress and json. Random plans of
both families (many roots, deep trees, a network split down to its last prefix length, the
edges of each family, notes of any Unicode, unknown members) are written as a person or
another program might (members in any order, roots unsorted, any blanks, escapes or none);
--export json must give the plan back in the canonical layout and read again to the same
bytes, --export list and --export csv must hold exactly the networks ipaddress finds, with
their notes, and sitomer-cli --merge, --diff and --grep must read the list.
Usage: tests/planning/plans-vs-ipaddress.py PATH/TO/sitomer-planner-cli PATH/TO/sitomer-cli
       [SEED]"""
import csv
import io
import ipaddress
import json
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
import boundedrun  # noqa: E402

PLANNER, CLI = sys.argv[1], sys.argv[2]
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 30)
failures = []

WIDTH = {4: 32, 6: 128}
NETWORK = {4: ipaddress.IPv4Network, 6: ipaddress.IPv6Network}
# Characters a note may hold that a writer or a reader could get wrong.
NOTE_CHARACTERS = (
    [chr(c) for c in range(0x20)] + list(" azAZ09\"\\/#;,=+-@'<>&\x7f")
    + list("čřžýáíéúůĚŠ€\u00a0\u2028\u2029\ufeff\uffff") + ["\U0001f600", "\U0010ffff"]
)


def fail(what):
    failures.append(what)
    print("FAIL:", what[:2000], file=sys.stderr)


def random_note():
    if rng.random() < 0.4:
        return None
    note = "".join(rng.choice(NOTE_CHARACTERS) for _ in range(rng.randint(1, 12)))
    if rng.random() < 0.1:
        note = rng.choice("=+-@") + note
    if rng.random() < 0.02:
        note *= 200  # longer than a list line
    return note


def node_of(network, depth_left):
    """A random subtree: each network a dict as the file holds it."""
    node = {"network": network}
    note = random_note()
    if note is not None:
        node["note"] = note
    if rng.random() < 0.3:
        node["colour"] = "#%06x" % rng.getrandbits(24)
    if rng.random() < 0.2:
        node["used"] = True
    if rng.random() < 0.05:
        node["x-future"] = rng.choice([1, -2.5e10, "text", None, [True, {"a": []}]])
    room = network.max_prefixlen - network.prefixlen
    if depth_left > 0 and room > 0 and rng.random() < 0.6:
        step = rng.randint(1, min(room, 3))
        node["children"] = [node_of(child, depth_left - 1) for child in network.subnets(step)]
    return node


def deep_chain(network):
    """The network split into halves down to its last prefix length, along its upper halves."""
    node = {"network": network}
    if network.prefixlen < network.max_prefixlen:
        lower, upper = network.subnets(1)
        node["children"] = [{"network": lower, "note": "%d" % lower.prefixlen},
                            deep_chain(upper)]
    return node


def random_roots():
    """Disjoint networks of both families, and at times an edge of a family."""
    roots = []
    for family in (4, 6):
        for _ in range(rng.choice([0, 1, 2, 5, 20])):
            length = rng.randint(0 if rng.random() < 0.05 else 8, WIDTH[family])
            address = rng.getrandbits(WIDTH[family])
            if family == 6 and rng.random() < 0.2:
                address = (0xFFFF << 32) | rng.getrandbits(32)  # IPv4-mapped
                length = max(length, 96)
            network = NETWORK[family]((address, length), strict=False)
            if not any(network.overlaps(other) for other in roots if other.version == family):
                roots.append(network)
    edges = [ipaddress.ip_network(text) for text in
             ("0.0.0.0/32", "255.255.255.255/32", "::/128",
              "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128", "::ffff:0.0.0.0/96")]
    for edge in rng.sample(edges, rng.randint(0, 2)):
        if not any(edge.overlaps(other) for other in roots if other.version == edge.version):
            roots.append(edge)
    return roots


def random_plan():
    kind = rng.random()
    if kind < 0.05:
        roots = [node_of(ipaddress.ip_network("0.0.0.0/0"), 4),
                 node_of(ipaddress.ip_network("::/0"), 4)]
    elif kind < 0.1:
        roots = [deep_chain(ipaddress.ip_network(rng.choice(["0.0.0.0/0", "::/0"])))]
    else:
        roots = [node_of(network, rng.randint(0, 6)) for network in random_roots()]
    return {"reserve": rng.choice(["standard", "aws", "azure", "gcp", "oci"]), "roots": roots}


def network_text(network):
    """A network as a person might write it: IPv6 at times in full or in upper case."""
    if network.version == 6 and rng.random() < 0.3:
        return network.exploded.upper()
    return str(network)


def file_node(node):
    members = [(k, network_text(v) if k == "network" else
                [file_node(c) for c in v] if k == "children" else v) for k, v in node.items()]
    if "used" not in node and rng.random() < 0.05:
        members.append(("used", False))  # the default, never written back
    rng.shuffle(members)
    return dict(members)


def file_text(plan):
    roots = [file_node(root) for root in plan["roots"]]
    rng.shuffle(roots)
    members = [("format", "sitomer-plan"), ("version", 1), ("reserve", plan["reserve"]),
               ("roots", roots)]
    if rng.random() < 0.3:
        members.append(("x-top", {"list": [1, 2, "č"], "null": None}))
    rng.shuffle(members)
    indent = rng.choice([None, 0, 2, "\t"])
    return json.dumps(dict(members), ensure_ascii=rng.random() < 0.5, indent=indent)


def sort_key(network):
    return (network.version, int(network.network_address), network.prefixlen)


def walk(nodes, depth=0, parent=None):
    """Each node before its children, with its depth and its parent's network."""
    for node in nodes:
        yield node, depth, parent
        yield from walk(node.get("children", []), depth + 1, node["network"])


def expected_json(plan, unknown_top):
    """The plan as --export json must give it (a dict with its members in the written
    order), networks as ipaddress objects."""
    def canonical(node):
        out = {"network": node["network"]}
        for key in ("note", "colour", "used"):
            if key in node:
                out[key] = node[key]
        for key, value in node.items():
            if key.startswith("x-"):
                out[key] = value
        if "children" in node:
            out["children"] = [canonical(c) for c in node["children"]]
        return out
    top = {"format": "sitomer-plan", "version": 1, "reserve": plan["reserve"]}
    top.update(unknown_top)
    top["roots"] = [canonical(r) for r in sorted(plan["roots"],
                                                 key=lambda r: sort_key(r["network"]))]
    return top


def networks_as_objects(value):
    if isinstance(value, dict):
        return {k: (ipaddress.ip_network(v) if k == "network" else networks_as_objects(v))
                for k, v in value.items()}
    if isinstance(value, list):
        return [networks_as_objects(v) for v in value]
    return value


def first_difference(got, want, where="plan"):
    """Where two values first differ, for the failure's message."""
    if type(got) is not type(want):
        return f"{where}: {got!r} != {want!r}"
    if isinstance(want, dict):
        if list(got) != list(want):
            return f"{where}: members {list(got)} != {list(want)}"
        for key in want:
            found = first_difference(got[key], want[key], f"{where}.{key}")
            if found:
                return found
    elif isinstance(want, list):
        for i, (g, w) in enumerate(zip(got, want)):
            found = first_difference(g, w, f"{where}[{i}]")
            if found:
                return found
        if len(got) != len(want):
            return f"{where}: {len(got)} items != {len(want)}"
    elif got != want:
        return f"{where}: {got!r} != {want!r}"
    return None


def export(form, path):
    done = boundedrun.run([PLANNER, "--export", form, path])
    if done.returncode != 0:
        fail(f"--export {form} {path}: status {done.returncode}: {done.stderr.decode()}")
    return done.stdout


def list_lines(text):
    """(network, depth, note, entry) of each line of a list export, the note unescaped: a
    comment line "# NETWORK" or "# NETWORK: NOTE" (entry False), then an entry "NETWORK" or
    "NETWORK # NOTE"; a comment line just before an entry of the same network gives that
    entry's note."""
    lines = []
    for line in text.split("\n")[:-1]:
        stripped = line.lstrip(" ")
        depth = (len(line) - len(stripped)) // 2
        if stripped.startswith("# "):
            network, _, note = stripped[2:].partition(": ")
            lines.append([ipaddress.ip_network(network), depth, unescape(note) or None, False])
            continue
        entry, _, note = stripped.partition(" # ")
        network = ipaddress.ip_network(entry)
        if lines and not lines[-1][3] and lines[-1][0] == network and not note:
            lines[-1][3] = True  # the comment before it held its note
            continue
        lines.append([network, depth, unescape(note) if note else None, True])
    return [tuple(line) for line in lines]


def unescape(note):
    out, i = [], 0
    while i < len(note):
        if note[i] == "\\" and i + 1 < len(note):
            out.append({"n": "\n", "r": "\r", "\\": "\\"}[note[i + 1]])
            i += 2
        else:
            out.append(note[i])
            i += 1
    return "".join(out)


# The addresses of every subnet each cloud provider keeps (its network's documentation): Amazon
# VPC and Azure the first four and the last, Google Cloud the first two and the last two,
# Oracle Cloud the first two and the last.
KEPT = {"aws": 5, "azure": 5, "gcp": 4, "oci": 3}


def hosts(network, reserve):
    """IPv4's usable hosts under the plan's rule (RFC 3021 for /31 and /32 by the standard
    one); IPv6 has no such count."""
    if network.version == 6:
        return ""
    count = network.num_addresses
    if reserve == "standard":
        return str(count if count <= 2 else count - 2)
    return str(max(count - KEPT[reserve], 0))


def check_plan(index, plan, folder):
    text = file_text(plan)
    unknown_top = {k: v for k, v in json.loads(text).items() if k.startswith("x-")}
    path = os.path.join(folder, f"plan{index}.sitomer-plan")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    expected = expected_json(plan, unknown_top)
    order = list(walk(expected["roots"]))

    written = export("json", path)
    got = networks_as_objects(json.loads(written.decode("utf-8")))
    if got != expected or list(got) != list(expected):
        fail(f"plan {index}: --export json: {first_difference(got, expected)}")
    again = os.path.join(folder, f"plan{index}-again.sitomer-plan")
    with open(again, "wb") as f:
        f.write(written)
    if export("json", again) != written:
        fail(f"plan {index}: --export json of --export json differs")

    listed = export("list", path).decode("utf-8")
    want = [(node["network"], depth, node.get("note"), "children" not in node)
            for node, depth, _ in order]
    if list_lines(listed) != want:
        fail(f"plan {index}: --export list: {first_difference(list_lines(listed), want)}")

    table = export("csv", path)
    if not table.startswith(b"\xef\xbb\xbf") or b"\r\n" not in table and order:
        fail(f"plan {index}: --export csv lacks its BOM or CRLF")
    rows = list(csv.reader(io.StringIO(table.decode("utf-8-sig"), newline=""), delimiter=";"))
    want_rows = [["síť", "první adresa", "poslední adresa", "hostitelů", "adres", "poznámka",
                  "barva", "přidělená", "úroveň", "nadřazená síť"]]
    for node, depth, parent in order:
        network, note = node["network"], node.get("note", "")
        if note[:1] in ("=", "+", "-", "@", "\t", "\r"):
            note = "'" + note
        want_rows.append([str(network), str(network.network_address),
                          str(network.broadcast_address), hosts(network, plan["reserve"]),
                          str(network.num_addresses), note, node.get("colour", ""),
                          "ano" if node.get("used") else "", str(depth),
                          str(parent) if parent else ""])
    # The texts as ipaddress writes them (it writes an IPv4-mapped address in hexadecimal).
    normal = [[str(ipaddress.ip_network(r[0])), str(ipaddress.ip_address(r[1])),
               str(ipaddress.ip_address(r[2]))] + r[3:9]
              + [str(ipaddress.ip_network(r[9])) if r[9] else ""] if i else r
              for i, r in enumerate(rows)]
    if normal != want_rows:
        fail(f"plan {index}: --export csv: {first_difference(normal, want_rows)}")
    return listed, expected


def check_cli(index, listed, expected, folder):
    """sitomer-cli reads the list export as any list: --merge gives the roots (their union),
    --overlaps finds none, --diff against the list without one root names that root, --grep
    finds the lines whose address a root covers."""
    path = os.path.join(folder, f"list{index}.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(listed)
    roots = [root["network"] for root in expected["roots"]]
    merged = [n for v in (4, 6) for n in
              ipaddress.collapse_addresses([r for r in roots if r.version == v])]
    done = boundedrun.run([CLI, "--merge", path])
    got = [ipaddress.ip_network(line) for line in done.stdout.decode().split()]
    if done.returncode != 0 or got != merged:
        fail(f"list {index}: --merge gave {got[:10]}, expected {merged[:10]}: "
             f"{done.stderr.decode()}")
    done = boundedrun.run([CLI, "--overlaps", path])
    if done.returncode != 0 or done.stdout:
        fail(f"list {index}: --overlaps gave status {done.returncode}: {done.stdout[:300]}")
    if not roots:
        return
    dropped = rng.choice(roots)
    fewer = os.path.join(folder, f"fewer{index}.txt")
    with open(fewer, "w", encoding="utf-8") as f:
        f.write("".join(f"{r}\n" for r in roots if r != dropped))
    done = boundedrun.run([CLI, "--diff", path, fewer])
    got = done.stdout.decode().split()
    if done.returncode != 1 or [ipaddress.ip_network(g.lstrip("-")) for g in got] != [dropped] \
            or not all(g.startswith("-") for g in got):
        fail(f"list {index}: --diff gave {got} (status {done.returncode}), expected -{dropped}")
    lines, want = [], []
    for _ in range(20):
        family = rng.choice([4, 6])
        root = rng.choice(roots)
        address = ipaddress.ip_address(rng.getrandbits(WIDTH[family])) if rng.random() < 0.5 \
            else root[rng.randrange(root.num_addresses)]
        line = f"host {address} x"
        lines.append(line)
        if any(address in r for r in roots):
            want.append(line)
    done = boundedrun.run([CLI, "--grep", path], stdin="".join(l + "\n" for l in lines).encode())
    got = done.stdout.decode().split("\n")[:-1]
    if got != want:
        fail(f"list {index}: --grep gave {got}, expected {want}")


def main():
    with tempfile.TemporaryDirectory() as folder:
        for index in range(80):
            plan = random_plan()
            listed, expected = check_plan(index, plan, folder)
            check_cli(index, listed, expected, folder)
            if len(failures) > 5:
                break
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        sys.exit(1)
    print("80 random plans: exports equal ipaddress's networks")


main()
