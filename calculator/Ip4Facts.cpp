#include "Ip4Facts.h"

#include "AddressBits.h"

namespace {

constexpr std::uint32_t Block(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

using enum TIp4AddressKind;

// Source: IANA, "IPv4 Special-Purpose Address Registry"
// (https://www.iana.org/assignments/iana-ipv4-special-registry/), every entry in its order
// as of its NAT64/DNS64 Discovery entries (RFC 8880); and "IPv4 Multicast Address Space Registry"
// for 224.0.0.0/4. Nested blocks keep their parent's kind: they are assignments inside it.
constexpr TIp4RegistryEntry Registry[] = {
    {Block(0, 0, 0, 0), 8, ThisNetwork, "\"This network\"", "RFC 791, Section 3.2"},
    {Block(0, 0, 0, 0), 32, ThisNetwork, "\"This host on this network\"",
     "RFC 1122, Section 3.2.1.3"},
    {Block(10, 0, 0, 0), 8, PrivateUse, "Private-Use", "RFC 1918"},
    {Block(100, 64, 0, 0), 10, SharedAddressSpace, "Shared Address Space", "RFC 6598"},
    {Block(127, 0, 0, 0), 8, Loopback, "Loopback", "RFC 1122, Section 3.2.1.3"},
    {Block(169, 254, 0, 0), 16, LinkLocal, "Link Local", "RFC 3927"},
    {Block(172, 16, 0, 0), 12, PrivateUse, "Private-Use", "RFC 1918"},
    {Block(192, 0, 0, 0), 24, IetfProtocolAssignments, "IETF Protocol Assignments",
     "RFC 6890, Section 2.1"},
    {Block(192, 0, 0, 0), 29, IetfProtocolAssignments, "IPv4 Service Continuity Prefix",
     "RFC 7335"},
    {Block(192, 0, 0, 8), 32, IetfProtocolAssignments, "IPv4 dummy address", "RFC 7600"},
    {Block(192, 0, 0, 9), 32, IetfProtocolAssignments, "Port Control Protocol Anycast", "RFC 7723"},
    {Block(192, 0, 0, 10), 32, IetfProtocolAssignments, "Traversal Using Relays around NAT Anycast",
     "RFC 8155"},
    {Block(192, 0, 0, 170), 32, IetfProtocolAssignments, "NAT64/DNS64 Discovery",
     "RFC 8880, RFC 7050, Section 2.2"},
    {Block(192, 0, 0, 171), 32, IetfProtocolAssignments, "NAT64/DNS64 Discovery",
     "RFC 8880, RFC 7050, Section 2.2"},
    {Block(192, 0, 2, 0), 24, Documentation, "Documentation (TEST-NET-1)", "RFC 5737"},
    {Block(192, 31, 196, 0), 24, As112, "AS112-v4", "RFC 7535"},
    {Block(192, 52, 193, 0), 24, Amt, "AMT", "RFC 7450"},
    {Block(192, 88, 99, 0), 24, Deprecated6to4Relay, "Deprecated (6to4 Relay Anycast)", "RFC 7526"},
    {Block(192, 168, 0, 0), 16, PrivateUse, "Private-Use", "RFC 1918"},
    {Block(192, 175, 48, 0), 24, As112, "Direct Delegation AS112 Service", "RFC 7534"},
    {Block(198, 18, 0, 0), 15, Benchmarking, "Benchmarking", "RFC 2544"},
    {Block(198, 51, 100, 0), 24, Documentation, "Documentation (TEST-NET-2)", "RFC 5737"},
    {Block(203, 0, 113, 0), 24, Documentation, "Documentation (TEST-NET-3)", "RFC 5737"},
    {Block(224, 0, 0, 0), 4, Multicast, "Multicast", "RFC 5771"},
    {Block(240, 0, 0, 0), 4, Reserved, "Reserved", "RFC 1112, Section 4"},
    {Block(255, 255, 255, 255), 32, LimitedBroadcast, "Limited Broadcast",
     "RFC 8190, RFC 919, Section 7"},
};

// The longest entry holding address, by a scan of the whole table.
constexpr TIp4AddressKind ScanRegistry(std::uint32_t address) noexcept {
    TIp4AddressKind kind = Public;
    std::uint32_t longest = 0;
    for (const TIp4RegistryEntry& entry : Registry) {
        if ((address & MaskOfLength(entry.Length)) == entry.Network && entry.Length >= longest) {
            kind = entry.Kind;
            longest = entry.Length;
        }
    }
    return kind;
}

// Per first octet: the kind of every address starting with it, or NeedsScan when an entry
// longer than /8 starts inside it. Most octets are decided here without a scan.
constexpr std::uint8_t NeedsScan = 0xFF;

struct TFirstOctetKinds {
    std::uint8_t Kind[256];
};

constexpr TFirstOctetKinds MakeFirstOctetKinds() {
    TFirstOctetKinds t{};
    for (std::uint32_t octet = 0; octet < 256; ++octet) {
        bool scan = false;
        for (const TIp4RegistryEntry& entry : Registry)
            scan |= entry.Length > 8 && entry.Network >> 24 == octet;
        t.Kind[octet] = scan ? NeedsScan : static_cast<std::uint8_t>(ScanRegistry(octet << 24));
    }
    return t;
}

constexpr TFirstOctetKinds FirstOctetKinds = MakeFirstOctetKinds();

} // namespace

std::span<const TIp4RegistryEntry> Ip4SpecialPurposeRegistry() noexcept {
    return Registry;
}

TIp4AddressKind Ip4AddressKind(std::uint32_t address) noexcept {
    const std::uint8_t kind = FirstOctetKinds.Kind[address >> 24];
    return kind == NeedsScan ? ScanRegistry(address) : static_cast<TIp4AddressKind>(kind);
}

char Ip4AddressClass(std::uint32_t address) noexcept {
    if ((address >> 31) == 0)
        return 'A';
    if ((address >> 30) == 0b10)
        return 'B';
    if ((address >> 29) == 0b110)
        return 'C';
    if ((address >> 28) == 0b1110)
        return 'D';
    return 'E';
}
