// Facts about one IPv6 address: its kind from the special-purpose registries (each entry with
// IANA's name and reference as data), and the IPv4 address it carries where its kind says so.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Ip6Address.h"

/// What an IPv6 address is used for, after the IANA IPv6 Special-Purpose Address Registry,
/// the multicast block and the global unicast space. The programs that show a kind give it
/// their own words (the command line: cli/Format.h).
enum class TIp6AddressKind {
    Unspecified,
    Loopback,
    Ipv4Mapped,
    Ipv4Ipv6Translation,
    DiscardOnly,
    DummyPrefix,
    IetfProtocolAssignments,
    Teredo,
    Benchmarking,
    Amt,
    As112,
    OrchidV2,
    Documentation,
    SixToFour,
    SegmentRouting,
    UniqueLocal,
    LinkLocal,
    Multicast,
    Public,   ///< global unicast 2000::/3 outside every other block
    Reserved, ///< everything else
};

/// One block of the registry: Network/Length, the kind it gives, IANA's name and reference.
struct TIp6RegistryEntry {
    TIp6Address Network;
    std::uint32_t Length;
    TIp6AddressKind Kind;
    std::string_view Name;
    std::string_view Reference;
};

/// Every entry of the IANA IPv6 Special-Purpose Address Registry in its order, nested entries
/// after their parent; then the multicast block ff00::/8 and global unicast 2000::/3, which
/// holds many of the others.
std::span<const TIp6RegistryEntry> Ip6SpecialPurposeRegistry() noexcept;

/// The kind of the longest registry entry holding address; Reserved when none does.
TIp6AddressKind Ip6AddressKind(const TIp6Address& address) noexcept;

/// The IPv4 address that address carries: the last 32 bits of an IPv4-mapped address and of
/// one under the translation prefix 64:ff9b::/96, bits 16..47 of a 6to4 address, and the
/// client of a Teredo address (its last 32 bits inverted); nullopt for every other address.
std::optional<std::uint32_t> EmbeddedIpv4(const TIp6Address& address) noexcept;
