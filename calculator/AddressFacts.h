// Facts about one IPv4 address for the command line: its kind from the special-purpose
// registries, its historic class, and fixed-width text forms written straight into a buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "AddressBits.h"

/// What an address is used for, after the IANA IPv4 Special-Purpose Address Registry.
enum class TAddressKind {
    ThisNetwork,
    PrivateUse,
    SharedAddressSpace,
    Loopback,
    LinkLocal,
    IetfProtocolAssignments,
    Documentation,
    As112,
    Amt,
    Deprecated6to4Relay,
    Benchmarking,
    Multicast,
    Reserved,
    LimitedBroadcast,
    Public,
};

/// One block of the registry: Network/Length, the kind it gives, IANA's name and reference.
struct TRegistryEntry {
    std::uint32_t Network;
    std::uint32_t Length;
    TAddressKind Kind;
    std::string_view Name;
    std::string_view Reference;
};

/// Every entry of the IANA IPv4 Special-Purpose Address Registry, plus the multicast block
/// from the IPv4 Multicast Address Space Registry; nested entries follow their parent.
std::span<const TRegistryEntry> SpecialPurposeRegistry() noexcept;

/// The kind of the longest registry entry holding address; Public when none does.
TAddressKind AddressKind(std::uint32_t address) noexcept;

/// The JSON value of a kind: "private-use", "limited-broadcast", "public", ...
std::string_view KindKey(TAddressKind kind) noexcept;

/// The Czech caption of a kind: "privátní (RFC 1918)", "veřejná", ...
std::string_view KindCaption(TAddressKind kind) noexcept;

/// The historic class by the leading bits: 'A' (0), 'B' (10), 'C' (110), 'D' (1110), 'E'.
char AddressClass(std::uint32_t address) noexcept;

/// Longest texts the writers below produce (the dotted and binary writers: AddressBits.h).
inline constexpr std::size_t HexCapacity = 10;         ///< "0xC0A80001"
inline constexpr std::size_t ReverseNameCapacity = 28; ///< "255.255.255.255.in-addr.arpa"

/// Each writes its text at out and returns the end; out must have room for the capacity.
/// "0x" and eight upper-case hexadecimal digits: "0xC0A80001".
char* WriteHex(char* out, std::uint32_t address) noexcept;
/// The reverse-DNS name, octets reversed: "1.0.168.192.in-addr.arpa".
char* WriteReverseName(char* out, std::uint32_t address) noexcept;
/// Unsigned decimal without leading zeros (up to 20 digits).
char* WriteUnsigned(char* out, std::uint64_t value) noexcept;
