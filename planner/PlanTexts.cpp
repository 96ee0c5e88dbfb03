#include "PlanTexts.h"

#include <cstdint>

#include "AddressBits.h"

std::string AddressText(TFamily family, const TIp6Address& address) {
    if (family == TFamily::Ip4)
        return std::string(DottedText(static_cast<std::uint32_t>(address.Low)).View());
    return std::string(Ip6Text(address).View());
}

std::string NetworkText(const TPlanNetwork& network) {
    return AddressText(network.Family, network.Address) + '/' + std::to_string(network.Length);
}

namespace {

// Usable hosts of an IPv4 network by the plan's rule.
std::uint64_t UsableHosts(std::uint32_t length, THostReservation /*rule*/) {
    // RFC 3021: both addresses of a /31 are hosts, and a /32 is its one host.
    if (length >= 31)
        return length == 31 ? 2 : 1;
    return (std::uint64_t{1} << (32 - length)) - 2;
}

std::string CountOf(std::uint32_t exponent) {
    return exponent < 64 ? std::to_string(std::uint64_t{1} << exponent)
                         : std::string(PowerOfTwoText(exponent));
}

} // namespace

std::string SizeText(const TPlanNetwork& network, THostReservation rule) {
    if (network.Family == TFamily::Ip4) {
        const std::uint64_t hosts = UsableHosts(network.Length, rule);
        return std::to_string(hosts) + (hosts == 1 ? " host" : hosts <= 4 ? " hosty" : " hostů");
    }
    std::string text = CountOf(128 - network.Length) + " adres";
    if (network.Length < 48)
        text += ", " + CountOf(48 - network.Length) + " × /48";
    if (network.Length < 64)
        text += ", " + CountOf(64 - network.Length) + " × /64";
    return text;
}
