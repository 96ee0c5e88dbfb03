#include "ReverseZones.h"

namespace {

void AppendOctet(std::string& name, std::uint32_t octet) {
    name.append(std::to_string(octet & 255)).push_back('.');
}

char NibbleDigit(std::uint32_t nibble) noexcept {
    return "0123456789abcdef"[nibble & 15];
}

// The nibble of address at position i (0: the first, most significant).
std::uint32_t NibbleAt(const TIp6Address& address, std::uint32_t i) noexcept {
    const std::uint64_t half = i < 16 ? address.High : address.Low;
    return static_cast<std::uint32_t>(half >> (60 - 4 * (i % 16))) & 15;
}

// The nibbles from..to-1 of address, last first, each followed by a dot.
void AppendNibbles(std::string& name, const TIp6Address& address, std::uint32_t from,
                   std::uint32_t to) {
    for (std::uint32_t i = to; i > from; --i) {
        name.push_back(NibbleDigit(NibbleAt(address, i - 1)));
        name.push_back('.');
    }
}

} // namespace

std::string ReverseZoneName(std::uint32_t zoneNetwork, std::uint32_t zoneLength) {
    std::string name;
    std::uint32_t octets = zoneLength / 8;
    if (zoneLength > 24) {
        name.append(std::to_string(zoneNetwork & 255))
            .append("-")
            .append(std::to_string(zoneLength))
            .push_back('.');
        octets = 3;
    }
    for (std::uint32_t i = octets; i > 0; --i)
        AppendOctet(name, zoneNetwork >> (32 - 8 * i));
    return name.append("in-addr.arpa");
}

std::string ReverseZoneName(const TIp6Address& zoneNetwork, std::uint32_t zoneLength) {
    std::string name;
    AppendNibbles(name, zoneNetwork, 0, zoneLength / 4);
    return name.append("ip6.arpa");
}

std::string ReverseOwnerName(std::uint32_t address, std::uint32_t zoneLength) {
    if (zoneLength > 24)
        return std::to_string(address & 255);
    std::string name;
    for (std::uint32_t i = 4; i > zoneLength / 8; --i)
        AppendOctet(name, address >> (32 - 8 * i));
    name.pop_back();
    return name;
}

std::string ReverseOwnerName(const TIp6Address& address, std::uint32_t zoneLength) {
    if (zoneLength >= 128)
        return "@";
    std::string name;
    AppendNibbles(name, address, zoneLength / 4, 32);
    name.pop_back();
    return name;
}

std::string ClasslessParentName(std::uint32_t zoneNetwork) {
    return ReverseZoneName(zoneNetwork & 0xFFFFFF00u, 24);
}
