// The texts the planner's window shows of a network: its CIDR, its first and last address
// and its size, made from the plan's values each time they are shown.
#pragma once

#include <string>

#include "PlanTree.h"

/// "10.0.0.0/8", "2001:db8::/32" (IPv6 by RFC 5952).
std::string NetworkText(const TPlanNetwork& network);
/// An address of network's family: dotted IPv4 or RFC 5952 IPv6.
std::string AddressText(TFamily family, const TIp6Address& address);
/// IPv4: the usable hosts by rule ("254 hostů"); IPv6: the exact number of addresses, with
/// the number of /48 and /64 networks where the network holds them.
std::string SizeText(const TPlanNetwork& network, THostReservation rule);
