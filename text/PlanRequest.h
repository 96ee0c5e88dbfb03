// One request of a plan as typed, read alike by the command line's --plan and the planner's
// place dialog: "/N", a prefix length of the network's family, or for IPv4 a count of hosts.
#pragma once

#include <cstdint>
#include <string_view>

#include "SubnetOperations.h"

/// Reads "/N" as a plan takes it for a network of IPv6 (ip6) or IPv4: IPv4's N by the
/// window's integer rule up to 32, IPv6's in decimal digits up to 128. A refused text raises
/// Exception with PrefixLengthMessage's message of refused (PlanLengthRefused,
/// SplitLengthRefused), quoting the text.
std::uint32_t ReadTypedPrefixLength(std::string_view text, bool ip6, std::string_view refused);

/// Reads item, one request for a network of IPv6 (ip6) or IPv4: "/N" (ReadTypedPrefixLength)
/// or, for IPv4 only, a count of hosts from 1. A refused item raises Exception with its Czech
/// message, quoting it.
TPlanRequest ReadPlanRequest(std::string_view item, bool ip6);
