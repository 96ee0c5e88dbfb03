#include "Ip6Facts.h"

#include "Ip6Embedding.h"

#include <iterator>

namespace {

using enum TIp6AddressKind;

// The address whose groups 1-4 are high and groups 5-8 low.
constexpr TIp6Address Block(std::uint64_t high, std::uint64_t low = 0) {
    return {high, low};
}

// Source: IANA, "IPv6 Special-Purpose Address Space"
// (https://www.iana.org/assignments/iana-ipv6-special-registry/), every entry in its order
// as of its Dummy IPv6 Prefix entry (RFC 9780); "IPv6 Multicast Address Space Registry" for
// ff00::/8 and "Internet Protocol Version 6 Address Space" for global unicast 2000::/3. Nested
// blocks that the registry gives no purpose of their own (the anycast addresses, the retired
// ORCHID block, the drone tags) keep their parent's kind: they are assignments inside it.
constexpr TIp6RegistryEntry Registry[] = {
    {Block(0, 1), 128, Loopback, "Loopback Address", "RFC 4291"},
    {Block(0, 0), 128, Unspecified, "Unspecified Address", "RFC 4291"},
    {Block(0, 0x0000FFFF00000000), 96, Ipv4Mapped, "IPv4-mapped Address", "RFC 4291"},
    {Block(0x0064FF9B00000000), 96, Ipv4Ipv6Translation, "IPv4-IPv6 Translat.", "RFC 6052"},
    {Block(0x0064FF9B00010000), 48, Ipv4Ipv6Translation, "IPv4-IPv6 Translat.", "RFC 8215"},
    {Block(0x0100000000000000), 64, DiscardOnly, "Discard-Only Address Block", "RFC 6666"},
    {Block(0x0100000000000001), 64, DummyPrefix, "Dummy IPv6 Prefix", "RFC 9780"},
    {Block(0x2001000000000000), 23, IetfProtocolAssignments, "IETF Protocol Assignments",
     "RFC 2928"},
    {Block(0x2001000000000000), 32, Teredo, "TEREDO", "RFC 4380, RFC 8190"},
    {Block(0x2001000100000000, 1), 128, IetfProtocolAssignments, "Port Control Protocol Anycast",
     "RFC 7723"},
    {Block(0x2001000100000000, 2), 128, IetfProtocolAssignments,
     "Traversal Using Relays around NAT Anycast", "RFC 8155"},
    {Block(0x2001000100000000, 3), 128, IetfProtocolAssignments,
     "DNS-SD Service Registration Protocol Anycast", "RFC 9665"},
    {Block(0x2001000200000000), 48, Benchmarking, "Benchmarking", "RFC 5180, RFC Errata 1752"},
    {Block(0x2001000300000000), 32, Amt, "AMT", "RFC 7450"},
    {Block(0x2001000401120000), 48, As112, "AS112-v6", "RFC 7535"},
    {Block(0x2001001000000000), 28, IetfProtocolAssignments, "Deprecated (previously ORCHID)",
     "RFC 4843"},
    {Block(0x2001002000000000), 28, OrchidV2, "ORCHIDv2", "RFC 7343"},
    {Block(0x2001003000000000), 28, IetfProtocolAssignments,
     "Drone Remote ID Protocol Entity Tags (DETs) Prefix", "RFC 9374"},
    {Block(0x20010DB800000000), 32, Documentation, "Documentation", "RFC 3849"},
    {Block(0x2002000000000000), 16, SixToFour, "6to4", "RFC 3056"},
    {Block(0x2620004F80000000), 48, As112, "Direct Delegation AS112 Service", "RFC 7534"},
    {Block(0x3FFF000000000000), 20, Documentation, "Documentation", "RFC 9637"},
    {Block(0x5F00000000000000), 16, SegmentRouting, "Segment Routing (SRv6) SIDs", "RFC 9602"},
    {Block(0xFC00000000000000), 7, UniqueLocal, "Unique-Local", "RFC 4193, RFC 8190"},
    {Block(0xFE80000000000000), 10, LinkLocal, "Link-Local Unicast", "RFC 4291"},
    {Block(0xFF00000000000000), 8, Multicast, "Multicast", "RFC 4291"},
    {Block(0x2000000000000000), 3, Public, "Global Unicast", "RFC 4291"},
};

constexpr std::size_t RegistrySize = std::size(Registry);

// The kind lookup goes by the first octet. Entries of 8 bits or fewer cover whole octets and
// give each octet its kind; the longer ones each lie inside one octet and are tried there,
// longest first, so the first that holds the address is the most specific.
struct TLongEntry {
    TIp6Address Network;
    TIp6Address Mask;
    std::uint32_t Length;
    TIp6AddressKind Kind;
};

struct TKindIndex {
    TIp6AddressKind OctetKind[256];
    std::uint8_t First[257]; // Long[First[o]..First[o + 1]) lie inside octet o
    TLongEntry Long[RegistrySize];
};

constexpr TKindIndex MakeKindIndex() {
    TKindIndex index{};
    for (std::uint32_t octet = 0; octet < 256; ++octet) {
        TIp6AddressKind kind = Reserved;
        std::uint32_t longest = 0;
        for (const TIp6RegistryEntry& entry : Registry) {
            const std::uint64_t start = std::uint64_t{octet} << 56;
            const bool holds = entry.Length <= 8 &&
                               (start & Ip6MaskOfLength(entry.Length).High) == entry.Network.High;
            if (holds && entry.Length >= longest) {
                kind = entry.Kind;
                longest = entry.Length;
            }
        }
        index.OctetKind[octet] = kind;
    }
    std::size_t count = 0;
    for (std::uint32_t octet = 0; octet < 256; ++octet) {
        index.First[octet] = static_cast<std::uint8_t>(count);
        const std::size_t begin = count;
        for (const TIp6RegistryEntry& entry : Registry) {
            if (entry.Length <= 8 || entry.Network.High >> 56 != octet)
                continue;
            // Insertion by length, longest first.
            std::size_t at = count++;
            for (; at > begin && entry.Length > index.Long[at - 1].Length; --at)
                index.Long[at] = index.Long[at - 1];
            index.Long[at] = {entry.Network, Ip6MaskOfLength(entry.Length), entry.Length,
                              entry.Kind};
        }
    }
    index.First[256] = static_cast<std::uint8_t>(count);
    return index;
}

constexpr TKindIndex KindIndex = MakeKindIndex();

} // namespace

std::span<const TIp6RegistryEntry> Ip6SpecialPurposeRegistry() noexcept {
    return Registry;
}

TIp6AddressKind Ip6AddressKind(const TIp6Address& address) noexcept {
    const auto octet = static_cast<std::size_t>(address.High >> 56);
    for (std::size_t i = KindIndex.First[octet]; i < KindIndex.First[octet + 1]; ++i) {
        const TLongEntry& entry = KindIndex.Long[i];
        if ((address & entry.Mask) == entry.Network)
            return entry.Kind;
    }
    return KindIndex.OctetKind[octet];
}

std::optional<std::uint32_t> EmbeddedIpv4(const TIp6Address& address) noexcept {
    switch (Ipv4EmbeddingOf(address)) {
    case TIpv4Embedding::Mapped:
    case TIpv4Embedding::Nat64: // the last 32 bits
        return address.Low32();
    case TIpv4Embedding::SixToFour: // the 32 bits after the prefix 2002::/16
        return static_cast<std::uint32_t>(address.High >> 16);
    case TIpv4Embedding::Teredo: // the client's address, stored inverted in the last 32 bits
        return ~address.Low32();
    case TIpv4Embedding::None:
        break;
    }
    return std::nullopt;
}
