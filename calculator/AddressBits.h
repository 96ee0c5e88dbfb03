// Small building blocks of the core: the texts of one octet, made once at compile time, the
// dotted and binary texts of an address put together from them, and the mask of a prefix
// length and the prefix length of a mask.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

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

/// A short text kept in place: the dotted and the binary text of an address.
template <std::size_t Capacity> struct TShortText {
    char Text[Capacity];
    std::size_t Size = 0;

    std::string_view View() const noexcept { return {Text, Size}; }
};

/// The longest dotted address, "255.255.255.255".
inline constexpr std::size_t LongestDottedText = 15;

/// Writes the address dotted at out, into room for LongestDottedText bytes; returns where it
/// ends. An output writes it so, straight into its buffer.
inline char* WriteDotted(char* out, std::uint32_t address) noexcept {
    // The first three octets copy all three digit slots (at most 4 + 4 + 4 bytes with their
    // dots), the last one only its own digits, so the text stays within 15 bytes.
    const auto putOctetAndDot = [&out](std::uint32_t octet) {
        const TOctetText& text = OctetTexts.Octets[octet & 255];
        std::memcpy(out, text.Decimal, 3);
        out += text.DecimalLength;
        *out++ = '.';
    };
    putOctetAndDot(address >> 24);
    putOctetAndDot(address >> 16);
    putOctetAndDot(address >> 8);
    const TOctetText& last = OctetTexts.Octets[address & 255];
    std::memcpy(out, last.Decimal, last.DecimalLength);
    return out + last.DecimalLength;
}

/// The address dotted, "192.168.0.1": plain decimal octets without leading zeros.
inline TShortText<LongestDottedText> DottedText(std::uint32_t address) noexcept {
    TShortText<LongestDottedText> dotted;
    dotted.Size = static_cast<std::size_t>(WriteDotted(dotted.Text, address) - dotted.Text);
    return dotted;
}

/// Writes the 32 binary digits of the address, most significant first.
inline void WriteBinaryDigits(std::span<char, 32> out, std::uint32_t address) noexcept {
    for (int octet = 0; octet < 4; ++octet)
        std::memcpy(out.data() + 8 * octet,
                    OctetTexts.Octets[(address >> (24 - 8 * octet)) & 255].Binary, 8);
}

/// The 32 binary digits of the address, most significant first.
inline TShortText<32> BinaryText(std::uint32_t address) noexcept {
    TShortText<32> binary;
    WriteBinaryDigits(binary.Text, address);
    binary.Size = 32;
    return binary;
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
