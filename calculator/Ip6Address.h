// IPv6 addresses and networks as values, beside the IPv4 ones and independent of them: 128-bit
// exact arithmetic on two 64-bit halves, the text forms of RFC 4291 read in one forward pass,
// and the text forms of RFC 5952 and the full form written into fixed buffers.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "AddressBits.h"

/// One IPv6 address: 128 bits, High holding groups 1-4 and Low groups 5-8.
struct TIp6Address {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    /// Group index (0..7), the 16 bits it holds: group 0 is the leftmost.
    constexpr std::uint16_t Group(int index) const noexcept {
        const std::uint64_t half = index < 4 ? High : Low;
        return static_cast<std::uint16_t>(half >> (48 - 16 * (index & 3)));
    }
    /// The last 32 bits, where an address embeds an IPv4 address at the end.
    constexpr std::uint32_t Low32() const noexcept { return static_cast<std::uint32_t>(Low); }

    /// Numeric order: High first.
    constexpr auto operator<=>(const TIp6Address&) const = default;
};

/// Each bit of a AND the same bit of b.
constexpr TIp6Address operator&(TIp6Address a, TIp6Address b) noexcept {
    return {a.High & b.High, a.Low & b.Low};
}
/// Each bit of a OR the same bit of b.
constexpr TIp6Address operator|(TIp6Address a, TIp6Address b) noexcept {
    return {a.High | b.High, a.Low | b.Low};
}
/// Every bit of a inverted.
constexpr TIp6Address operator~(TIp6Address a) noexcept {
    return {~a.High, ~a.Low};
}

/// The mask of a prefix length 0..128: length one bits, then zeros.
constexpr TIp6Address Ip6MaskOfLength(std::uint32_t length) noexcept {
    const auto half = [](std::uint32_t ones) -> std::uint64_t {
        return ones == 0 ? 0 : ones >= 64 ? ~std::uint64_t{0} : ~std::uint64_t{0} << (64 - ones);
    };
    return {half(length), half(length > 64 ? length - 64 : 0)};
}

/// a + 2^(128 - length) * count, modulo 2^128: the count-th block of prefix length length
/// (1..128) after the block at a.
constexpr TIp6Address Ip6AddBlocks(TIp6Address a, std::uint32_t length,
                                   std::uint64_t count) noexcept {
    if (length > 64) {
        const unsigned shift = 128 - length;
        // count << shift as 128 bits: the bits shifted out of Low carry into High.
        const std::uint64_t low = count << shift;
        const std::uint64_t high = shift == 0 ? 0 : count >> (64 - shift);
        const std::uint64_t sum = a.Low + low;
        return {a.High + high + (sum < a.Low ? 1 : 0), sum};
    }
    return {a.High + (count << (64 - length)), a.Low};
}

/// The longest prefix length for an IPv6 network.
inline constexpr std::uint32_t LongestIp6PrefixLength = 128;

/// One IPv6 network: an address and a prefix length 0..128.
struct TIp6Network {
    TIp6Address Address;      ///< as given; its host bits may be set
    std::uint32_t Length = 0; ///< prefix length 0..128

    /// Address AND the mask of Length.
    constexpr TIp6Address Network() const noexcept { return Address & Ip6MaskOfLength(Length); }
    /// The network's last address: Network OR NOT mask.
    constexpr TIp6Address LastAddress() const noexcept {
        return Address | ~Ip6MaskOfLength(Length);
    }
    /// The network holds 2^AddressCountExponent addresses.
    constexpr std::uint32_t AddressCountExponent() const noexcept { return 128 - Length; }

    /// The same Address (host bits included) and the same Length.
    constexpr bool operator==(const TIp6Network&) const = default;
};

/// The address of text in any form RFC 4291 gives (eight groups of one to four hex digits in
/// either case, "::" once for one or more zero groups, a dotted IPv4 tail in the place of the
/// last two groups); nullopt for exactly the texts the C library's inet_pton(AF_INET6)
/// refuses (a zone "%eth0" included), and for every text holding a NUL. One pass, no
/// allocation.
std::optional<TIp6Address> ReadIp6Address(std::string_view text) noexcept;

/// The longest RFC 5952 text: eight groups of four digits.
inline constexpr std::size_t Ip6TextCapacity = 39;

/// The address as RFC 5952 writes it: lower case, no leading zeros, the longest run of two
/// or more zero groups (the first of equal runs) as "::", and an IPv4-mapped address
/// (::ffff:0:0/96) with its dotted IPv4 tail ("::ffff:192.0.2.1").
TShortText<Ip6TextCapacity> Ip6Text(const TIp6Address& address) noexcept;

/// The address in full: eight groups of four lower-case digits,
/// "2001:0db8:0000:0000:0000:0000:0000:0001".
TShortText<Ip6TextCapacity> Ip6FullText(const TIp6Address& address) noexcept;

/// 2^exponent (0..128) in decimal, every digit written out:
/// "340282366920938463463374607431768211456" for 128.
std::string_view PowerOfTwoText(std::uint32_t exponent) noexcept;
