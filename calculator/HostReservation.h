// The rules by which a network's addresses are usable by hosts: the command line's own
// (RFC 3021 for /31 and /32) and those of the big cloud providers' virtual networks, which
// keep more addresses of every subnet for themselves. One place for the command line and
// the planner alike.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "SubnetComputation.h"

enum class THostReservation : std::uint8_t { Standard, Aws, Azure, Gcp, Oci };

/// One rule: its name (the plan file's and the command line's word), the addresses it keeps
/// at the start and at the end of every subnet, and the prefix lengths of the subnets it
/// gives (a plan places only these; Standard's are the plan's 1..30).
struct TReservationRule {
    THostReservation Reservation;
    std::string_view Name;    ///< "standard", "aws", "azure", "gcp", "oci"
    std::string_view Caption; ///< the provider's name as users know it
    std::uint32_t KeptFirst;  ///< addresses kept from the network's own on (network included)
    std::uint32_t KeptLast;   ///< addresses kept up to the last one (broadcast included)
    std::uint32_t Shortest;   ///< the largest subnet allowed: its prefix length
    std::uint32_t Longest;    ///< the smallest subnet allowed: its prefix length
};

/// Every rule, in the order of THostReservation.
std::span<const TReservationRule> ReservationRules() noexcept;
const TReservationRule& RuleOf(THostReservation reservation) noexcept;
/// The rule of a name, exactly as written ("azure"); nullopt for any other text.
std::optional<THostReservation> ReservationOfName(std::string_view name) noexcept;
/// "standard, aws, azure, gcp, oci": the names for a message or a help text.
std::string_view ReservationNames() noexcept;
/// The rule's name: RuleOf(rule).Name.
inline std::string_view HostReservationName(THostReservation rule) noexcept {
    return RuleOf(rule).Name;
}
/// ReservationOfName.
inline std::optional<THostReservation> HostReservationOfName(std::string_view name) noexcept {
    return ReservationOfName(name);
}

/// The hosts of a network: the first and last usable address and their count.
struct TNetworkHosts {
    std::uint32_t First = 0;
    std::uint32_t Last = 0;
    std::uint32_t Count = 0;

    bool operator==(const TNetworkHosts&) const = default;
};

/// The hosts of a network as RFC 3021 counts them, for every prefix length 0..32: below 31
/// the window's (network + 1 to broadcast - 1); a /31's two addresses are both hosts, a /32's
/// one address is its only host.
TNetworkHosts HostsOf(const TIp4Network& network) noexcept;

/// The hosts of a network under a rule: Standard is HostsOf above; a provider's rule keeps
/// KeptFirst and KeptLast addresses; where those leave none (an Azure /30), Count is 0 and
/// First and Last are the network's bounds. The counts hold whether or not the rule allows a subnet
/// of that length (AllowsLength).
TNetworkHosts HostsOf(const TIp4Network& network, THostReservation reservation) noexcept;

/// The rule gives subnets of this prefix length: Shortest <= length <= Longest (Standard:
/// any 0..32, as the command line computes every network).
bool AllowsLength(THostReservation reservation, std::uint32_t length) noexcept;

/// The prefix length of the smallest subnet whose usable count under the rule is at least
/// hosts (at least 1), among the lengths a plan gives (Shortest..Longest); -1 when even the
/// largest holds too few.
int LengthForHosts(std::uint64_t hosts, THostReservation reservation) noexcept;

/// The subnets a rule gives: "Azure dává podsítě /2 až /29".
std::string AllowedLengthsText(THostReservation reservation);
/// Why a rule gives no subnet of this length: "Azure dává podsítě /2 až /29, ne /30."
std::string ReservationLengthMessage(THostReservation reservation, std::uint32_t length);
