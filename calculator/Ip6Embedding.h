// IPv4 addresses inside IPv6 ones and MAC addresses inside interface identifiers, both ways:
// NAT64 by RFC 6052 under any prefix it allows, 6to4 (RFC 3056), IPv4-mapped (RFC 4291),
// Teredo (RFC 4380) and the modified EUI-64 identifier (RFC 4291 appendix A).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Ip6Address.h"

/// The NAT64 well-known prefix 64:ff9b::/96 (RFC 6052 section 2.1).
inline constexpr TIp6Network Nat64WellKnownPrefix{{0x0064FF9B00000000, 0}, 96};

/// RFC 6052 section 2.2 allows the prefix lengths 32, 40, 48, 56, 64 and 96.
constexpr bool IsNat64PrefixLength(std::uint32_t length) noexcept {
    return length == 32 || length == 40 || length == 48 || length == 56 || length == 64 ||
           length == 96;
}

/// The IPv4-embedded IPv6 address of ipv4 under prefix (its network; IsNat64PrefixLength),
/// bits 64..71 zero and the suffix zero, as RFC 6052 section 2.2 lays them out.
TIp6Address Nat64Address(const TIp6Network& prefix, std::uint32_t ipv4) noexcept;

/// The IPv4 address that address embeds under prefix (IsNat64PrefixLength); nullopt when
/// address lies outside prefix or its bits 64..71 are not zero.
std::optional<std::uint32_t> Nat64Ipv4(const TIp6Network& prefix,
                                       const TIp6Address& address) noexcept;

/// The 6to4 prefix of ipv4: 2002:V4ADDR::/48.
constexpr TIp6Network SixToFourPrefix(std::uint32_t ipv4) noexcept {
    return {{0x2002000000000000 | std::uint64_t{ipv4} << 16, 0}, 48};
}

/// The IPv4-mapped address ::ffff:ipv4.
constexpr TIp6Address MappedAddress(std::uint32_t ipv4) noexcept {
    return {0, std::uint64_t{0x0000FFFF00000000} | ipv4};
}

/// The parts of a Teredo address 2001:0::/32: the server's address, the flags, and the
/// client's port and address as seen from outside (stored inverted in the address).
struct TTeredo {
    std::uint32_t Server = 0;
    std::uint16_t Flags = 0;
    std::uint16_t Port = 0;
    std::uint32_t Client = 0;

    bool operator==(const TTeredo&) const = default;
};

/// The Teredo address of parts.
constexpr TIp6Address TeredoAddress(const TTeredo& parts) noexcept {
    return {std::uint64_t{0x2001000000000000} | parts.Server,
            std::uint64_t{parts.Flags} << 48 | std::uint64_t{std::uint16_t(~parts.Port)} << 32 |
                std::uint32_t(~parts.Client)};
}

/// The parts of a Teredo address; nullopt outside 2001:0::/32.
std::optional<TTeredo> TeredoParts(const TIp6Address& address) noexcept;

/// A MAC (EUI-48) address, its first byte first.
using TMacAddress = std::array<std::uint8_t, 6>;

/// The MAC address of text in the usual spellings: six pairs of hex digits separated by ':'
/// or by '-' ("00:11:22:33:44:55", "00-11-22-33-44-55"), or three groups of four separated
/// by '.' ("0011.2233.4455"), either letter case; nullopt for every other text.
std::optional<TMacAddress> ReadMacAddress(std::string_view text) noexcept;

/// "00:11:22:33:44:55": lower case, separated by ':'.
std::array<char, 17> MacText(const TMacAddress& mac) noexcept;

/// The modified EUI-64 interface identifier of mac: ff:fe in its middle, the
/// universal/local bit (0x02 of the first byte) inverted.
std::uint64_t Eui64InterfaceId(const TMacAddress& mac) noexcept;

/// The address mac gets under a /64: the prefix's network and Eui64InterfaceId.
constexpr TIp6Address Eui64Address(const TIp6Network& prefix, std::uint64_t interfaceId) noexcept {
    return {prefix.Network().High, interfaceId};
}

/// The MAC address an interface identifier was made from by the modified EUI-64 rule, where
/// it has that shape (ff:fe as its bytes 3 and 4); nullopt otherwise.
std::optional<TMacAddress> MacOfInterfaceId(std::uint64_t interfaceId) noexcept;

/// How an IPv6 address carries an IPv4 address, when it does.
enum class TIpv4Embedding { None, Mapped, Nat64, SixToFour, Teredo };

/// The embedding of address by its block (64:ff9b::/96 for NAT64; a NAT64 network of its
/// own prefix is known only to whoever gives it).
TIpv4Embedding Ipv4EmbeddingOf(const TIp6Address& address) noexcept;
