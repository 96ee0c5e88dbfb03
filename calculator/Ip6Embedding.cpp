#include "Ip6Embedding.h"
#include "SysUtils.h"

namespace {

// The 128 bits of an address as 16 bytes, the first byte first, and back.
std::array<std::uint8_t, 16> BytesOf(const TIp6Address& a) noexcept {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(a.High >> (56 - 8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(a.Low >> (56 - 8 * i));
    }
    return bytes;
}

TIp6Address AddressOf(const std::array<std::uint8_t, 16>& bytes) noexcept {
    TIp6Address a;
    for (int i = 0; i < 8; ++i) {
        a.High = a.High << 8 | bytes[i];
        a.Low = a.Low << 8 | bytes[8 + i];
    }
    return a;
}

// The bytes of the address that hold the IPv4 address under a prefix of length: its first
// length / 8 bytes are the prefix's, byte 8 ("u", bits 64..71) is always skipped.
std::array<int, 4> Ipv4Bytes(std::uint32_t length) noexcept {
    std::array<int, 4> at{};
    int byte = static_cast<int>(length / 8);
    for (int& i : at) {
        if (byte == 8)
            ++byte;
        i = byte++;
    }
    return at;
}

} // namespace

TIp6Address Nat64Address(const TIp6Network& prefix, std::uint32_t ipv4) noexcept {
    std::array<std::uint8_t, 16> bytes = BytesOf(prefix.Network());
    const std::array<int, 4> at = Ipv4Bytes(prefix.Length);
    for (int i = 0; i < 4; ++i)
        bytes[at[i]] = static_cast<std::uint8_t>(ipv4 >> (24 - 8 * i));
    return AddressOf(bytes);
}

std::optional<std::uint32_t> Nat64Ipv4(const TIp6Network& prefix,
                                       const TIp6Address& address) noexcept {
    if ((address & Ip6MaskOfLength(prefix.Length)) != prefix.Network())
        return std::nullopt;
    const std::array<std::uint8_t, 16> bytes = BytesOf(address);
    if (bytes[8] != 0)
        return std::nullopt;
    std::uint32_t ipv4 = 0;
    for (const int i : Ipv4Bytes(prefix.Length))
        ipv4 = ipv4 << 8 | bytes[i];
    return ipv4;
}

std::optional<TTeredo> TeredoParts(const TIp6Address& address) noexcept {
    if (address.High >> 32 != 0x20010000)
        return std::nullopt;
    return TTeredo{static_cast<std::uint32_t>(address.High),
                   static_cast<std::uint16_t>(address.Low >> 48),
                   static_cast<std::uint16_t>(~(address.Low >> 32)), ~address.Low32()};
}

std::optional<TMacAddress> ReadMacAddress(std::string_view text) noexcept {
    // Six pairs joined by one separator, or three groups of four joined by dots.
    const bool dotted = text.size() == 14;
    if (text.size() != 17 && !dotted)
        return std::nullopt;
    const char separator = dotted ? '.' : text[2];
    if (separator != ':' && separator != '-' && separator != '.')
        return std::nullopt;
    if (separator == '.' && !dotted)
        return std::nullopt;
    const std::size_t group = dotted ? 4 : 2;
    TMacAddress mac{};
    std::size_t digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((i + 1) % (group + 1) == 0) {
            if (text[i] != separator)
                return std::nullopt;
            continue;
        }
        const int value = HexDigitValue(text[i]);
        if (value < 0)
            return std::nullopt;
        mac[digits / 2] = static_cast<std::uint8_t>(mac[digits / 2] << 4 | value);
        ++digits;
    }
    return mac;
}

std::array<char, 17> MacText(const TMacAddress& mac) noexcept {
    constexpr char Digits[] = "0123456789abcdef";
    std::array<char, 17> text{};
    for (std::size_t i = 0; i < 6; ++i) {
        text[3 * i] = Digits[mac[i] >> 4];
        text[3 * i + 1] = Digits[mac[i] & 15];
        if (i < 5)
            text[3 * i + 2] = ':';
    }
    return text;
}

std::uint64_t Eui64InterfaceId(const TMacAddress& mac) noexcept {
    const std::uint64_t first = mac[0] ^ 0x02u;
    return first << 56 | std::uint64_t{mac[1]} << 48 | std::uint64_t{mac[2]} << 40 |
           std::uint64_t{0xFFFE} << 24 | std::uint64_t{mac[3]} << 16 | std::uint64_t{mac[4]} << 8 |
           mac[5];
}

std::optional<TMacAddress> MacOfInterfaceId(std::uint64_t id) noexcept {
    if ((id >> 24 & 0xFFFF) != 0xFFFE)
        return std::nullopt;
    return TMacAddress{static_cast<std::uint8_t>((id >> 56) ^ 0x02u),
                       static_cast<std::uint8_t>(id >> 48),
                       static_cast<std::uint8_t>(id >> 40),
                       static_cast<std::uint8_t>(id >> 16),
                       static_cast<std::uint8_t>(id >> 8),
                       static_cast<std::uint8_t>(id)};
}

TIpv4Embedding Ipv4EmbeddingOf(const TIp6Address& address) noexcept {
    if (address.High == 0 && address.Low >> 32 == 0xFFFF)
        return TIpv4Embedding::Mapped;
    if (address.High == Nat64WellKnownPrefix.Address.High && address.Low >> 32 == 0)
        return TIpv4Embedding::Nat64;
    if (address.High >> 48 == 0x2002)
        return TIpv4Embedding::SixToFour;
    if (address.High >> 32 == 0x20010000)
        return TIpv4Embedding::Teredo;
    return TIpv4Embedding::None;
}
