// The rules by which a network's addresses are usable by hosts: the command line's own
// (RFC 3021 for /31 and /32) and those of the big cloud providers' virtual networks, which
// keep more addresses of every subnet for themselves. One place for the command line and
// the planner alike.
#pragma once

#include <cstdint>

enum class THostReservation : std::uint8_t { Standard, Aws, Azure, Gcp, Oci };
