// Small building blocks shared by the core's units: the texts of one octet, made once at
// compile time, the dotted and binary texts put together from them, and the mask of a
// prefix length and the prefix length of a mask.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

/// The decimal digits (without leading zeros, padded to 3) and the 8 binary digits of an octet.
struct TOctetText {
    char Decimal[3];
    std::uint8_t DecimalLength;
    char Binary[8];
};

struct TOctetTexts {
    TOctetText Octets[256];
};

constexpr TOctetTexts MakeOctetTexts() {
    TOctetTexts texts{};
    for (unsigned v = 0; v < 256; ++v) {
        TOctetText& t = texts.Octets[v];
        const char digits[3] = {static_cast<char>('0' + v / 100),
                                static_cast<char>('0' + v / 10 % 10),
                                static_cast<char>('0' + v % 10)};
        const int length = v >= 100 ? 3 : v >= 10 ? 2 : 1;
        t.DecimalLength = static_cast<std::uint8_t>(length);
        for (int i = 0; i < length; ++i)
            t.Decimal[i] = digits[3 - length + i];
        for (int i = 0; i < 8; ++i)
            t.Binary[i] = ((v >> (7 - i)) & 1u) ? '1' : '0';
    }
    return texts;
}

/// The texts of every octet value.
inline constexpr TOctetTexts OctetTexts = MakeOctetTexts();

/// Longest texts of the writers below.
inline constexpr std::size_t DottedCapacity = 15; ///< "255.255.255.255"
inline constexpr std::size_t BinaryCapacity = 32; ///< 32 binary digits

/// Writes the octet's decimal digits at out and returns their end. Copies all three digit
/// slots: out needs room for three.
inline char* WriteOctet(char* out, unsigned octet) noexcept {
    const TOctetText& d = OctetTexts.Octets[octet];
    std::memcpy(out, d.Decimal, 3);
    return out + d.DecimalLength;
}

/// Writes the address dotted, "192.168.0.1", at out (at most DottedCapacity bytes) and
/// returns the end.
inline char* WriteDotted(char* out, std::uint32_t address) noexcept {
    out = WriteOctet(out, address >> 24);
    *out++ = '.';
    out = WriteOctet(out, (address >> 16) & 255);
    *out++ = '.';
    out = WriteOctet(out, (address >> 8) & 255);
    *out++ = '.';
    // The last octet copies only its own digits, so the text stays within DottedCapacity.
    const TOctetText& last = OctetTexts.Octets[address & 255];
    std::memcpy(out, last.Decimal, last.DecimalLength);
    return out + last.DecimalLength;
}

/// Writes the 32 binary digits, most significant first, at out and returns the end.
inline char* WriteBinary(char* out, std::uint32_t address) noexcept {
    for (int shift = 24; shift >= 0; shift -= 8) {
        std::memcpy(out, OctetTexts.Octets[(address >> shift) & 255].Binary, 8);
        out += 8;
    }
    return out;
}

/// The mask of a prefix length 0..32: length one bits, then zeros (0 never shifts by 32).
/// Above 32 the shift count is taken modulo 32, as TIdNetworkCalculator documents.
constexpr std::uint32_t MaskOfLength(std::uint32_t length) noexcept {
    return length == 0 ? 0u : 0xFFFFFFFFu << ((32u - length) & 31u);
}

/// The prefix length of a contiguous mask (its leading ones), or -1 when a one follows a zero.
constexpr int ContiguousMaskLength(std::uint32_t mask) noexcept {
    const int ones = std::countl_one(mask);
    // Contiguous when nothing but zero bits follows the leading ones.
    return (ones == 32 ? 0u : mask << ones) == 0 ? ones : -1;
}
