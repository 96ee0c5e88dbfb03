#include "Ip6Facts.h"

namespace {

using enum TIp6AddressKind;

constexpr TIp6Address Block(std::uint64_t high, std::uint64_t low = 0) {
    return {high, low};
}

// Source: IANA, "IPv6 Special-Purpose Address Registry"
// (https://www.iana.org/assignments/iana-ipv6-special-registry/); "IPv6 Multicast Address
// Space Registry" for ff00::/8; "IPv6 Global Unicast Address Assignments" for 2000::/3.
constexpr TIp6RegistryEntry Registry[] = {
    {Block(0, 0), 128, Unspecified, "Unspecified Address", "RFC 4291"},
    {Block(0, 1), 128, Loopback, "Loopback Address", "RFC 4291"},
    {Block(0, 0x0000FFFF00000000), 96, Ipv4Mapped, "IPv4-mapped Address", "RFC 4291"},
    {Block(0x0064FF9B00000000), 96, Ipv4Ipv6Translation, "IPv4-IPv6 Translat.", "RFC 6052"},
    {Block(0x2001000000000000), 32, Teredo, "TEREDO", "RFC 4380, RFC 8190"},
    {Block(0x20010DB800000000), 32, Documentation, "Documentation", "RFC 3849"},
    {Block(0x2002000000000000), 16, SixToFour, "6to4", "RFC 3056"},
    {Block(0xFC00000000000000), 7, UniqueLocal, "Unique-Local", "RFC 4193, RFC 8190"},
    {Block(0xFE80000000000000), 10, LinkLocal, "Link-Local Unicast", "RFC 4291"},
    {Block(0xFF00000000000000), 8, Multicast, "Multicast", "RFC 4291"},
    {Block(0x2000000000000000), 3, Public, "Global Unicast", "RFC 4291"},
};

constexpr bool Holds(const TIp6RegistryEntry& entry, const TIp6Address& address) noexcept {
    return (address & Ip6MaskOfLength(entry.Length)) == entry.Network;
}

} // namespace

std::span<const TIp6RegistryEntry> Ip6SpecialPurposeRegistry() noexcept {
    return Registry;
}

TIp6AddressKind Ip6AddressKind(const TIp6Address& address) noexcept {
    TIp6AddressKind kind = Reserved;
    std::uint32_t longest = 0;
    for (const TIp6RegistryEntry& entry : Registry) {
        if (Holds(entry, address) && entry.Length >= longest) {
            kind = entry.Kind;
            longest = entry.Length;
        }
    }
    return kind;
}

std::optional<std::uint32_t> EmbeddedIpv4(const TIp6Address& address) noexcept {
    const auto holds = [&](TIp6Address network, std::uint32_t length) {
        return (address & Ip6MaskOfLength(length)) == network;
    };
    if (holds(Block(0, 0x0000FFFF00000000), 96) || holds(Block(0x0064FF9B00000000), 96))
        return address.Low32();
    if (holds(Block(0x2002000000000000), 16))
        return static_cast<std::uint32_t>(address.High >> 16);
    if (holds(Block(0x2001000000000000), 32))
        return ~address.Low32();
    return std::nullopt;
}
