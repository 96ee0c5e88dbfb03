#include "PlanText.h"

#include "AddressBits.h"
#include "Ip6Address.h"
#include "PlanNetworkText.h"

namespace {

// Czech nouns after a number: 1 takes the first form, 2-4 the second, 0 and 5 on the third
// (also for the large counts written as powers of two).
struct TNoun {
    std::string_view One, Few, Many;
};
constexpr TNoun Hosts{"hostitel", "hostitelé", "hostitelů"};
constexpr TNoun Addresses{"adresa", "adresy", "adres"};
constexpr TNoun Networks{"síť", "sítě", "sítí"};

std::string_view FormOf(const TNoun& noun, std::uint64_t n) noexcept {
    return n == 1 ? noun.One : n >= 2 && n <= 4 ? noun.Few : noun.Many;
}

// Counts up to this power of two are written out; larger ones as "2^N".
constexpr std::uint32_t WrittenOutExponent = 20;

// "65 536 sítí", "2^32 sítí": 2^exponent things.
std::string PowerCount(std::uint32_t exponent, const TNoun& noun) {
    if (exponent <= WrittenOutExponent) {
        const std::uint64_t n = std::uint64_t{1} << exponent;
        return GroupedNumber(n) + " " + std::string(FormOf(noun, n));
    }
    return "2^" + std::to_string(exponent) + " " + std::string(noun.Many);
}

} // namespace

std::string GroupedNumber(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ' ');
    return digits;
}

std::string AddressText(TFamily family, const TIp6Address& address) {
    return std::string(PlanAddressText(family, address).View());
}

std::string NetworkText(const TPlanNetwork& network) {
    return std::string(PlanNetworkText(network).View());
}

TIp4Network Ip4ValuesOf(const TPlanNetwork& network) noexcept {
    return {static_cast<std::uint32_t>(network.Address.Low), MaskOfLength(network.Length),
            network.Length};
}

TIp6Network Ip6NetworkOf(const TPlanNetwork& network) noexcept {
    return {network.Address, network.Length};
}

TNetworkBounds BoundsText(const TPlanNetwork& network, THostReservation reservation) {
    if (network.Family == TFamily::Ip6)
        return {true, AddressText(TFamily::Ip6, network.Address),
                AddressText(TFamily::Ip6, network.Last())};
    const TNetworkHosts hosts = HostsOf(Ip4ValuesOf(network), reservation);
    if (hosts.Count == 0)
        return {false, {}, {}};
    return {true, std::string(DottedText(hosts.First).View()),
            std::string(DottedText(hosts.Last).View())};
}

std::string SizeText(const TPlanNetwork& network, THostReservation reservation) {
    if (network.Family == TFamily::Ip4) {
        const TNetworkHosts hosts = HostsOf(Ip4ValuesOf(network), reservation);
        std::string text =
            GroupedNumber(hosts.Count) + " " + std::string(FormOf(Hosts, hosts.Count));
        if (!AllowsLength(reservation, network.Length))
            text += " (" + AllowedLengthsText(reservation) + ")";
        return text;
    }
    const std::uint32_t exponent = 128 - network.Length;
    std::string text = PowerCount(exponent, Addresses);
    for (const std::uint32_t length : {64u, 48u})
        if (network.Length < length)
            text += " = " + PowerCount(length - network.Length, Networks) + " /" +
                    std::to_string(length);
    return text;
}
