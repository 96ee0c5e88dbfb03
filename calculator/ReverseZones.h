// The reverse-DNS zones of networks: IPv4 zones on octet boundaries, and the classless
// delegation of RFC 2317 for a block smaller than a /24 (its child zone named by the block's
// first address and prefix length, "FIRST-LENGTH", with '-' where the RFC's example has '/',
// which many DNS tools refuse); IPv6 zones on nibble boundaries.
#pragma once

#include <cstdint>
#include <string>

#include "AddressSets.h"
#include "Ip6Address.h"

/// The prefix length of the zones that cover a network of length: the next octet boundary,
/// or length itself past /24 (a classless child zone); IPv6: the next nibble boundary.
constexpr std::uint32_t ReverseZoneLength(std::uint32_t length) noexcept {
    return length > 24 ? length : (length + 7) / 8 * 8;
}
constexpr std::uint32_t Ip6ReverseZoneLength(std::uint32_t length) noexcept {
    return (length + 3) / 4 * 4;
}

/// Calls emit(zoneNetwork, zoneLength) for each zone that covers network/length exactly, in
/// address order: 2^(zoneLength - length) of them, at most 128 (IPv6: 8).
template <class TEmit>
void ForEachReverseZone(std::uint32_t network, std::uint32_t length, TEmit&& emit) {
    const std::uint32_t zone = ReverseZoneLength(length);
    const std::uint32_t count = std::uint32_t{1} << (zone - length);
    for (std::uint32_t i = 0; i < count; ++i)
        emit(zone == 0 ? 0 : network + (i << (32 - zone)), zone);
}
template <class TEmit>
void ForEachReverseZone(const TIp6Address& network, std::uint32_t length, TEmit&& emit) {
    const std::uint32_t zone = Ip6ReverseZoneLength(length);
    TIp6Address at = network;
    for (std::uint32_t i = 0; i < (std::uint32_t{1} << (zone - length)); ++i) {
        emit(at, zone);
        if (zone != 0 && !AddressStep::IsLargest(AddressStep::LastOfBlock(at, 128 - zone)))
            at = AddressStep::Next(AddressStep::LastOfBlock(at, 128 - zone));
    }
}

/// The zone's name without the final dot: "2.0.192.in-addr.arpa", "0-26.2.0.192.in-addr.arpa"
/// (classless), "in-addr.arpa" for /0; "8.b.d.0.1.0.0.2.ip6.arpa".
std::string ReverseZoneName(std::uint32_t zoneNetwork, std::uint32_t zoneLength);
std::string ReverseZoneName(const TIp6Address& zoneNetwork, std::uint32_t zoneLength);

/// The name of address's PTR record relative to its zone of zoneLength: the labels below the
/// zone ("5" in 2.0.192.in-addr.arpa, "5.2" in 0.192.in-addr.arpa; the last octet in a
/// classless zone), "@" when the address is the zone's own name (an IPv6 /128 zone).
std::string ReverseOwnerName(std::uint32_t address, std::uint32_t zoneLength);
std::string ReverseOwnerName(const TIp6Address& address, std::uint32_t zoneLength);

/// The parent of a classless zone (zoneLength > 24): the /24 zone that holds the CNAME
/// records pointing into it.
std::string ClasslessParentName(std::uint32_t zoneNetwork);
