#!/usr/bin/env python3
"""The per-line work of `sitomer-cli --json -` in Python with the standard ipaddress module,
for the stream benchmark: read ADDRESS/MASK or ADDRESS MASK a line, compute the network,
broadcast, first and last host and host count, and write the same JSON line sitomer-cli
writes (binary forms, kind, class, hexadecimal form and reverse-DNS name included), so the
two outputs can be compared byte for byte. Valid lines only: it has no refusal messages."""
import ipaddress
import json
import sys

# IANA IPv4 Special-Purpose Address Registry and the multicast block, kinds as sitomer-cli
# names them; the longest block holding an address decides.
REGISTRY = [(ipaddress.IPv4Network(block), kind) for block, kind in [
    ("0.0.0.0/8", "this-network"), ("10.0.0.0/8", "private-use"),
    ("100.64.0.0/10", "shared-address-space"), ("127.0.0.0/8", "loopback"),
    ("169.254.0.0/16", "link-local"), ("172.16.0.0/12", "private-use"),
    ("192.0.0.0/24", "ietf-protocol-assignments"), ("192.0.2.0/24", "documentation"),
    ("192.31.196.0/24", "as112"), ("192.52.193.0/24", "amt"),
    ("192.88.99.0/24", "deprecated-6to4-relay"), ("192.168.0.0/16", "private-use"),
    ("192.175.48.0/24", "as112"), ("198.18.0.0/15", "benchmarking"),
    ("198.51.100.0/24", "documentation"), ("203.0.113.0/24", "documentation"),
    ("224.0.0.0/4", "multicast"), ("240.0.0.0/4", "reserved"),
    ("255.255.255.255/32", "limited-broadcast")]]


def kind(address):
    found, longest = "public", -1
    for network, name in REGISTRY:
        if address in network and network.prefixlen > longest:
            found, longest = name, network.prefixlen
    return found


def pair(key, address):
    return f'"{key}":"{address}","{key}_binary":"{int(address):032b}"'


out = sys.stdout
for raw in sys.stdin:
    line = raw[:-1] if raw.endswith("\n") else raw
    if line.endswith("\r"):
        line = line[:-1]
    text = line.strip(" \t")
    if not text or text.startswith("#"):
        continue
    fields = text.split()
    operand = fields[0] if len(fields) == 1 else fields[0] + "/" + fields[1].lstrip("/")
    interface = ipaddress.IPv4Interface(operand)
    network = interface.network
    address = interface.ip
    value = int(address)
    hosts = network.num_addresses - 2 if network.prefixlen < 31 else 0
    cls = "ABCDE"[min(4, (f"{value:032b}" + "0").index("0"))]
    out.write("{" + f'"input":{json.dumps(line)},' + pair("address", address) + ","
              + pair("mask", network.netmask) + f',"prefix":{network.prefixlen},'
              + pair("network", network.network_address) + ","
              + pair("broadcast", network.broadcast_address) + ","
              + pair("first", network.network_address + 1) + ","
              + pair("last", network.broadcast_address - 1) + f',"hosts":{hosts}'
              + f',"kind":"{kind(address)}","class":"{cls}","hex":"0x{value:08X}"'
              + f',"reverse_dns":"{address.reverse_pointer}"' + "}\n")
