// One request of a plan as typed, read alike by the command line's --plan and the planner's
// place dialog: "/N", a prefix length of the network's family, or for IPv4 a count of hosts.
#pragma once

#include <string_view>

#include "SubnetOperations.h"

/// Reads item, one request for a network of IPv6 (ip6) or IPv4: "/N" (IPv4's N by the
/// window's integer rule up to 32, IPv6's in decimal digits up to 128) or, for IPv4 only, a
/// count of hosts from 1. A refused item raises Exception with its Czech message, quoting it.
TPlanRequest ReadPlanRequest(std::string_view item, bool ip6);
