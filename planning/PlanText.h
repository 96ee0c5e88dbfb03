// The planner's texts of a network, for its window and its exports alike: the network as
// canonical CIDR text, its first and last address, and its size in readable Czech.
#pragma once

#include <cstdint>
#include <string>

#include "HostReservation.h"
#include "PlanTree.h"

/// "10.0.0.0/8", "2001:db8::/32" (RFC 5952).
std::string NetworkText(const TPlanNetwork& network);

/// One address of a network's family: dotted IPv4, or RFC 5952 IPv6.
std::string AddressText(TFamily family, const TIp6Address& address);

/// The network as the command line's computations take it (IPv4 networks only).
TIp4Network Ip4ValuesOf(const TPlanNetwork& network) noexcept;
/// The network as an IPv6 network value (IPv6 networks only).
TIp6Network Ip6NetworkOf(const TPlanNetwork& network) noexcept;

/// The first and the last address a row shows: IPv4 the first and last usable host under
/// the rule (HostsOf), none when the rule leaves none; IPv6 the network and its last address.
struct TNetworkBounds {
    bool Any = true; ///< false: the rule leaves no host (the texts are then empty)
    std::string First;
    std::string Last;
};
TNetworkBounds BoundsText(const TPlanNetwork& network, THostReservation reservation);

/// The size of a network in readable Czech, the digits grouped by spaces:
///   IPv4: the usable hosts under the rule, "254 hostitelů", "1 hostitel", "2 hostitelé";
///     a length the rule gives no subnet of adds why: "16 777 211 hostitelů (Amazon VPC
///     dává podsítě /16 až /28)";
///   IPv6: the exact number of addresses, written out up to 2^20 and as a power of two above,
///     then as /64 and /48 subnets where the network holds more than one: "2^80 adres =
///     65 536 sítí /64", "2^96 adres = 2^32 sítí /64 = 65 536 sítí /48", "256 adres".
std::string SizeText(const TPlanNetwork& network, THostReservation reservation);

/// n with its digits grouped by threes with spaces, as Czech writes numbers: "65 536".
std::string GroupedNumber(std::uint64_t n);
