// The text of a plan's networks and addresses, as the plan file and the exports write them
// and the plan file reads them: canonical CIDR, IPv4 dotted, IPv6 by RFC 5952.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "AddressBits.h"
#include "PlanTree.h"

/// The longest network text: an IPv6 address of 39 characters, "/" and 3 digits.
inline constexpr std::size_t PlanNetworkTextCapacity = Ip6TextCapacity + 4;

/// The address of family as text: dotted IPv4 or RFC 5952 IPv6.
TShortText<Ip6TextCapacity> PlanAddressText(TFamily family, const TIp6Address& address) noexcept;

/// "10.0.0.0/16", "2001:db8::/32".
TShortText<PlanNetworkTextCapacity> PlanNetworkText(const TPlanNetwork& network) noexcept;

/// A network's text ADDRESS/LENGTH: IPv4 as four decimal octets without leading zeros, IPv6
/// in any form of RFC 4291 without a zone, LENGTH in decimal 0..32 or 0..128. The address as
/// written: its host bits may be set (IsAlignedPlanNetwork tells). nullopt for anything else.
std::optional<TPlanNetwork> ReadPlanNetwork(std::string_view text) noexcept;

/// The network with its host bits cleared.
constexpr TPlanNetwork AlignedPlanNetwork(TPlanNetwork network) noexcept {
    if (network.Family == TFamily::Ip4) {
        const std::uint64_t mask =
            network.Length == 0 ? 0 : (0xFFFFFFFFull << (32 - network.Length)) & 0xFFFFFFFFull;
        network.Address = {0, network.Address.Low & mask};
    } else {
        network.Address = network.Address & Ip6MaskOfLength(network.Length);
    }
    return network;
}

/// The network's host bits are all zero.
constexpr bool IsAlignedPlanNetwork(const TPlanNetwork& network) noexcept {
    return AlignedPlanNetwork(network).Address == network.Address;
}

/// The address after address in family (address not the family's last).
constexpr TIp6Address NextPlanAddress(TFamily family, TIp6Address address) noexcept {
    if (family == TFamily::Ip4)
        return {0, address.Low + 1};
    return {address.High + (address.Low == ~std::uint64_t{0}), address.Low + 1};
}

/// The address before address in family (address not 0).
constexpr TIp6Address PreviousPlanAddress(TFamily family, TIp6Address address) noexcept {
    if (family == TFamily::Ip4)
        return {0, address.Low - 1};
    return {address.High - (address.Low == 0), address.Low - 1};
}
