#!/usr/bin/env python3
"""The per-line work of `sitomer-cli --json -` in Python with the standard ipaddress module,
for the stream benchmark: read ADDRESS/MASK or ADDRESS MASK a line, compute the network,
broadcast, first and last host and host count, and write the same JSON line sitomer-cli
writes (binary forms, kind, class, hexadecimal form and reverse-DNS name included), so the
two outputs can be compared byte for byte. An IPv6 line (ADDRESS/N or ADDRESS /N) gives the
full form, network, last address, exact count, kind, ip6.arpa name, the IPv4 address it
carries and how, a Teredo address's server and client port, the MAC address of a modified
EUI-64 interface identifier and the count of /64 and /48 subnets. Valid lines only: it has no
refusal messages."""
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


# IANA IPv6 Special-Purpose Address Registry, the multicast block and global unicast.
REGISTRY6 = [(ipaddress.IPv6Network(block), kind) for block, kind in [
    ("::1/128", "loopback"), ("::/128", "unspecified"), ("::ffff:0:0/96", "ipv4-mapped"),
    ("64:ff9b::/96", "ipv4-ipv6-translation"), ("64:ff9b:1::/48", "ipv4-ipv6-translation"),
    ("100::/64", "discard-only"), ("100:0:0:1::/64", "dummy-prefix"),
    ("2001::/23", "ietf-protocol-assignments"), ("2001::/32", "teredo"),
    ("2001:1::1/128", "ietf-protocol-assignments"), ("2001:1::2/128", "ietf-protocol-assignments"),
    ("2001:1::3/128", "ietf-protocol-assignments"), ("2001:2::/48", "benchmarking"),
    ("2001:3::/32", "amt"), ("2001:4:112::/48", "as112"),
    ("2001:10::/28", "ietf-protocol-assignments"), ("2001:20::/28", "orchid-v2"),
    ("2001:30::/28", "ietf-protocol-assignments"), ("2001:db8::/32", "documentation"),
    ("2002::/16", "6to4"), ("2620:4f:8000::/48", "as112"), ("3fff::/20", "documentation"),
    ("5f00::/16", "segment-routing"), ("fc00::/7", "unique-local"), ("fe80::/10", "link-local"),
    ("ff00::/8", "multicast"), ("2000::/3", "public")]]
TRANSLATION = ipaddress.IPv6Network("64:ff9b::/96")


def kind(address, registry=REGISTRY, default="public"):
    found, longest = default, -1
    for network, name in registry:
        if address in network and network.prefixlen > longest:
            found, longest = name, network.prefixlen
    return found


def text6(address):
    # RFC 5952 writes an IPv4-mapped address with its dotted tail (Python 3.11 does not).
    mapped = address.ipv4_mapped
    return f"::ffff:{mapped}" if mapped is not None else address.compressed


def embedded(address):
    """The IPv4 address an IPv6 address carries and the name of how, or (None, None)."""
    if address.ipv4_mapped is not None:
        return address.ipv4_mapped, "mapped"
    if address in TRANSLATION:
        return ipaddress.IPv4Address(int(address) & 0xFFFFFFFF), "nat64"
    if address.sixtofour is not None:
        return address.sixtofour, "6to4"
    if address.teredo is not None:
        return address.teredo[1], "teredo"
    return None, None


def string_or_null(value):
    return "null" if value is None else json.dumps(str(value))


def mac_of(address):
    # RFC 4291 appendix A: ff:fe in the middle of the interface identifier, the
    # universal/local bit of its first byte inverted.
    octets = (int(address) & (2**64 - 1)).to_bytes(8, "big")
    if octets[3:5] != b"\xff\xfe":
        return None
    return ":".join(f"{b:02x}" for b in (octets[0] ^ 2, *octets[1:3], *octets[5:]))


def teredo_of(address):
    # RFC 4380: the server's address, then the client's port stored inverted.
    if address.teredo is None:
        return "null", "null"
    port = (int(address) >> 32 & 0xFFFF) ^ 0xFFFF
    return json.dumps(str(address.teredo[0])), str(port)


def subnets(network, length):
    return "null" if network.prefixlen > length else str(2 ** (length - network.prefixlen))


def line6(line, operand):
    interface = ipaddress.IPv6Interface(operand)
    network = interface.network
    address = interface.ip
    digits = f"{int(address):032x}"
    carried, how = embedded(address)
    server, port = teredo_of(address)
    return ("{" + f'"input":{json.dumps(line)},"version":6,"address":"{text6(address)}"'
            + f',"address_full":"{":".join(digits[i:i + 4] for i in range(0, 32, 4))}"'
            + f',"prefix":{network.prefixlen},"network":"{text6(network.network_address)}"'
            + f',"last_address":"{text6(network.broadcast_address)}"'
            + f',"addresses":{network.num_addresses}'
            + f',"kind":"{kind(address, REGISTRY6, "reserved")}"'
            + f',"reverse_dns":"{".".join(reversed(digits))}.ip6.arpa"'
            + f',"ipv4":{string_or_null(carried)},"embedding":{string_or_null(how)}'
            + f',"teredo_server":{server},"teredo_port":{port}'
            + f',"mac":{string_or_null(mac_of(address))}'
            + f',"subnets_64":{subnets(network, 64)},"subnets_48":{subnets(network, 48)}' + "}\n")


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
    if ":" in fields[0].split("/")[0]:
        out.write(line6(line, operand))
        continue
    interface = ipaddress.IPv4Interface(operand)
    network = interface.network
    address = interface.ip
    value = int(address)
    # As RFC 3021 counts them: a /31's two addresses and a /32's one are its hosts.
    if network.prefixlen < 31:
        first, last = network.network_address + 1, network.broadcast_address - 1
        hosts = network.num_addresses - 2
    else:
        first, last, hosts = network.network_address, network.broadcast_address, network.num_addresses
    cls = "ABCDE"[min(4, (f"{value:032b}" + "0").index("0"))]
    out.write("{" + f'"input":{json.dumps(line)},"version":4,' + pair("address", address) + ","
              + pair("mask", network.netmask) + f',"wildcard":"{network.hostmask}"'
              + f',"prefix":{network.prefixlen},'
              + pair("network", network.network_address) + ","
              + pair("broadcast", network.broadcast_address) + ","
              + pair("first", first) + ","
              + pair("last", last) + f',"hosts":{hosts}'
              + f',"kind":"{kind(address)}","class":"{cls}","hex":"0x{value:08X}"'
              + f',"reverse_dns":"{address.reverse_pointer}"' + "}\n")
