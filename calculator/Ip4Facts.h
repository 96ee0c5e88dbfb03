// Facts about one IPv4 address: its kind from the special-purpose registries (each entry with
// IANA's name and reference as data) and its historic class.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

/// What an address is used for, after the IANA IPv4 Special-Purpose Address Registry. The
/// programs that show a kind give it their own words (the command line: cli/Format.h).
enum class TIp4AddressKind {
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
struct TIp4RegistryEntry {
    std::uint32_t Network;
    std::uint32_t Length;
    TIp4AddressKind Kind;
    std::string_view Name;
    std::string_view Reference;
};

/// Every entry of the IANA IPv4 Special-Purpose Address Registry, plus the multicast block
/// from the IPv4 Multicast Address Space Registry; nested entries follow their parent.
std::span<const TIp4RegistryEntry> Ip4SpecialPurposeRegistry() noexcept;

/// The kind of the longest registry entry holding address; Public when none does.
TIp4AddressKind Ip4AddressKind(std::uint32_t address) noexcept;

/// The historic class by the leading bits: 'A' (0), 'B' (10), 'C' (110), 'D' (1110), 'E'.
char Ip4AddressClass(std::uint32_t address) noexcept;
