#include "HostReservation.h"

#include <array>

namespace {

// The providers' rules, as each documents the addresses its subnets keep and the subnet sizes
// it allows:
//   Amazon VPC User Guide, "Subnet CIDR blocks": the first four and the last address of every
//     subnet are kept; subnets /16 to /28.
//   Azure Virtual Network FAQ, "Are there any restrictions on using IP addresses within these
//     subnets?" and "How small and how large can VNets and subnets be?": x.x.x.0-x.x.x.3 and
//     the last address are kept; subnets /2 to /29.
//   Google Cloud VPC, "Subnets", "Reserved IP addresses in IPv4 subnet ranges": the network,
//     the default gateway (the second address), the second-to-last and the last address;
//     primary ranges /8 to /29.
//   Oracle Cloud Infrastructure, "Overview of VCNs and Subnets": the first two and the last
//     address of every subnet; VCNs and their subnets /16 to /30.
// The command line's own rule keeps the network and the broadcast (RFC 3021 aside) and its
// plans give subnets /1 to /30.
constexpr std::array<TReservationRule, 5> Rules{{
    {THostReservation::Standard, "standard", "standardní (RFC 3021)", 1, 1, 1, 30},
    {THostReservation::Aws, "aws", "Amazon VPC", 4, 1, 16, 28},
    {THostReservation::Azure, "azure", "Azure", 4, 1, 2, 29},
    {THostReservation::Gcp, "gcp", "Google Cloud", 2, 2, 8, 29},
    {THostReservation::Oci, "oci", "Oracle Cloud", 2, 1, 16, 30},
}};

static_assert([] {
    for (std::size_t i = 0; i < Rules.size(); ++i)
        if (static_cast<std::size_t>(Rules[i].Reservation) != i)
            return false;
    return true;
}());

// The names for messages, checked against the table as it is compiled.
constexpr std::string_view NamesText = "standard, aws, azure, gcp, oci";
static_assert([] {
    std::string_view rest = NamesText;
    for (std::size_t i = 0; i < Rules.size(); ++i) {
        if (!rest.starts_with(Rules[i].Name))
            return false;
        rest.remove_prefix(Rules[i].Name.size());
        if (i + 1 < Rules.size()) {
            if (!rest.starts_with(", "))
                return false;
            rest.remove_prefix(2);
        }
    }
    return rest.empty();
}());

// The addresses of a network of this prefix length (0..32).
constexpr std::uint64_t SizeOf(std::uint32_t length) noexcept {
    return std::uint64_t{1} << (32 - length);
}

} // namespace

std::span<const TReservationRule> ReservationRules() noexcept {
    return Rules;
}

const TReservationRule& RuleOf(THostReservation reservation) noexcept {
    return Rules[static_cast<std::size_t>(reservation)];
}

std::optional<THostReservation> ReservationOfName(std::string_view name) noexcept {
    for (const TReservationRule& rule : Rules)
        if (rule.Name == name)
            return rule.Reservation;
    return std::nullopt;
}

std::string_view ReservationNames() noexcept {
    return NamesText;
}

TNetworkHosts HostsOf(const TIp4Network& network) noexcept {
    if (network.Length < 31)
        return {network.First(), network.Last(), network.HostCount()};
    return {network.Network(), network.Broadcast(), network.Length == 31 ? 2u : 1u};
}

TNetworkHosts HostsOf(const TIp4Network& network, THostReservation reservation) noexcept {
    if (reservation == THostReservation::Standard)
        return HostsOf(network);
    const TReservationRule& rule = RuleOf(reservation);
    const std::uint64_t size = SizeOf(network.Length);
    const std::uint64_t kept = rule.KeptFirst + rule.KeptLast;
    if (size <= kept)
        return {network.Network(), network.Broadcast(), 0};
    return {network.Network() + rule.KeptFirst, network.Broadcast() - rule.KeptLast,
            static_cast<std::uint32_t>(size - kept)};
}

bool AllowsLength(THostReservation reservation, std::uint32_t length) noexcept {
    if (reservation == THostReservation::Standard)
        return length <= 32;
    const TReservationRule& rule = RuleOf(reservation);
    return length >= rule.Shortest && length <= rule.Longest;
}

int LengthForHosts(std::uint64_t hosts, THostReservation reservation) noexcept {
    const TReservationRule& rule = RuleOf(reservation);
    const std::uint64_t kept = rule.KeptFirst + rule.KeptLast;
    for (std::uint32_t length = rule.Longest; length >= rule.Shortest; --length)
        if (SizeOf(length) >= kept && SizeOf(length) - kept >= hosts)
            return static_cast<int>(length);
    return -1;
}

std::string AllowedLengthsText(THostReservation reservation) {
    const TReservationRule& rule = RuleOf(reservation);
    return std::string(rule.Caption) + " dává podsítě /" + std::to_string(rule.Shortest) + " až /" +
           std::to_string(rule.Longest);
}

std::string ReservationLengthMessage(THostReservation reservation, std::uint32_t length) {
    return AllowedLengthsText(reservation) + ", ne /" + std::to_string(length) + ".";
}
