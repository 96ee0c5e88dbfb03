#!/usr/bin/env python3
"""A plan file of N networks (default 1,000,000) as the planner writes it: IPv4 and IPv6
roots divided level by level into four (a site's /16 into /18s, those into /20s, ...), a
note on every tenth network, a colour on some, used leaves. Deterministic.
Usage: bench/generate-plan.py [N] > plan.sitomer-plan"""
import ipaddress
import json
import sys

total = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000


def build(count):
    """Roots and their trees, breadth first, until count networks."""
    roots = [{"network": ipaddress.ip_network(f"10.{i}.0.0/16")} for i in range(0, 256, 2)]
    roots += [{"network": ipaddress.ip_network(f"2001:db8:{i:x}::/48")} for i in range(128)]
    made, level, number = len(roots), roots, 0
    while made < count:
        below = []
        for node in level:
            network = node["network"]
            if made + 4 > count or network.prefixlen + 2 > network.max_prefixlen:
                continue
            node["children"] = [{"network": child} for child in network.subnets(2)]
            below.extend(node["children"])
            made += 4
        if not below:
            break
        level = below
    return roots, made


def write(nodes, depth, out):
    global number
    for i, node in enumerate(nodes):
        number += 1
        members = [f'"network": "{node["network"]}"']
        if number % 10 == 0:
            members.append('"note": ' + json.dumps(f"VLAN {number % 4000} – kancelář {number}",
                                                   ensure_ascii=False))
        if number % 7 == 0:
            members.append(f'"colour": "#{number * 2654435761 % 0xFFFFFF:06x}"')
        if "children" not in node and number % 3 == 0:
            members.append('"used": true')
        out.write("  " * depth + "{" + ", ".join(members))
        if "children" in node:
            out.write(', "children": [\n')
            write(node["children"], depth + 1, out)
            out.write("  " * depth + "]}")
        else:
            out.write("}")
        out.write(",\n" if i + 1 < len(nodes) else "\n")


number = 0
roots, made = build(total)
out = sys.stdout
out.write('{\n  "format": "sitomer-plan",\n  "version": 1,\n  "reserve": "standard",\n'
          '  "roots": [\n')
write(roots, 2, out)
out.write("  ]\n}\n")
print(f"{made} networks", file=sys.stderr)
