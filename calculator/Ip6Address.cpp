#include "Ip6Address.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// The value of a hex digit, or -1: a table, since every character of a text is looked up.
struct THexValues {
    std::int8_t Value[256];
};

constexpr THexValues MakeHexValues() {
    THexValues t{};
    for (int c = 0; c < 256; ++c)
        t.Value[c] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
                     : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
                     : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                                            : std::int8_t{-1};
    return t;
}

constexpr THexValues HexValues = MakeHexValues();

constexpr char HexDigits[] = "0123456789abcdef";

// Dotted decimal from text to its end, as inet_pton(AF_INET) takes it: four decimal octets
// 0..255 without leading zeros.
bool ReadDottedTail(const char* p, const char* end, std::uint32_t& address) noexcept {
    std::uint32_t result = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (p == end || *p != '.')
                return false;
            ++p;
        }
        if (p == end || *p < '0' || *p > '9')
            return false;
        std::uint32_t value = static_cast<std::uint32_t>(*p++ - '0');
        while (p != end && *p >= '0' && *p <= '9') {
            if (value == 0) // a leading zero
                return false;
            value = value * 10 + static_cast<std::uint32_t>(*p++ - '0');
            if (value > 255)
                return false;
        }
        result = result << 8 | value;
    }
    address = result;
    return p == end;
}

// The two lower-case hex digits of every byte.
struct THexPairs {
    char Pair[256][2];
};

constexpr THexPairs MakeHexPairs() {
    THexPairs t{};
    for (int b = 0; b < 256; ++b) {
        t.Pair[b][0] = HexDigits[b >> 4];
        t.Pair[b][1] = HexDigits[b & 15];
    }
    return t;
}

constexpr THexPairs HexPairs = MakeHexPairs();

// The four hex digits of a group, as the bytes of a 32-bit word in memory order.
std::uint32_t GroupDigits(unsigned group) noexcept {
    char digits[4];
    std::memcpy(digits, HexPairs.Pair[group >> 8], 2);
    std::memcpy(digits + 2, HexPairs.Pair[group & 255], 2);
    std::uint32_t word;
    std::memcpy(&word, digits, 4);
    return word;
}

// A group of RFC 5952 text at out: hex digits without leading zeros; returns their end. The
// four digits are stored at once with the leading zeros shifted out, so four bytes from out
// are written (the text's room covers that: a group never starts after byte 35).
char* PutGroup(char* out, unsigned group) noexcept {
    const int digits = (std::bit_width(group | 1u) + 3) / 4;
    std::uint32_t word = GroupDigits(group);
    const int skipped = 8 * (4 - digits); // at most 24
    if constexpr (std::endian::native == std::endian::little)
        word >>= skipped;
    else
        word <<= skipped;
    std::memcpy(out, &word, 4);
    return out + digits;
}

// Per pattern of zero groups (bit 7 - i set when group i is zero): where the longest run of
// two or more zero groups starts and how long it is, the first of equal runs; length 0 when
// there is none.
struct TZeroRuns {
    std::uint8_t Start[256];
    std::uint8_t Length[256];
};

constexpr TZeroRuns MakeZeroRuns() {
    TZeroRuns t{};
    for (unsigned pattern = 0; pattern < 256; ++pattern) {
        int bestStart = 0, bestLength = 0;
        for (int i = 0; i < 8;) {
            int j = i;
            while (j < 8 && (pattern >> (7 - j) & 1) != 0)
                ++j;
            if (j - i >= 2 && j - i > bestLength) {
                bestStart = i;
                bestLength = j - i;
            }
            i = j == i ? i + 1 : j;
        }
        t.Start[pattern] = static_cast<std::uint8_t>(bestStart);
        t.Length[pattern] = static_cast<std::uint8_t>(bestLength);
    }
    return t;
}

constexpr TZeroRuns ZeroRuns = MakeZeroRuns();

constexpr std::size_t PowerDigits = 39; // of 2^128

struct TPowersOfTwo {
    char Digits[129][PowerDigits]; ///< right-aligned
    std::uint8_t Length[129];
};

// 2^0..2^128 in decimal, by doubling a digit string at compile time.
constexpr TPowersOfTwo MakePowersOfTwo() {
    TPowersOfTwo t{};
    std::array<std::uint8_t, PowerDigits> digits{}; // least significant first
    digits[0] = 1;
    std::size_t length = 1;
    for (int exponent = 0; exponent <= 128; ++exponent) {
        t.Length[exponent] = static_cast<std::uint8_t>(length);
        for (std::size_t i = 0; i < length; ++i)
            t.Digits[exponent][PowerDigits - 1 - i] = static_cast<char>('0' + digits[i]);
        unsigned carry = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned d = digits[i] * 2u + carry;
            digits[i] = static_cast<std::uint8_t>(d % 10);
            carry = d / 10;
        }
        if (carry != 0 && length < PowerDigits)
            digits[length++] = static_cast<std::uint8_t>(carry);
    }
    return t;
}

constexpr TPowersOfTwo PowersOfTwo = MakePowersOfTwo();

} // namespace

std::optional<TIp6Address> ReadIp6Address(std::string_view text) noexcept {
    // Follows inet_pton(AF_INET6) step by step, so that both take and refuse the same texts.
    std::uint16_t groups[8] = {};
    int count = 0; // groups read
    int gap = -1;  // where "::" stands: the number of groups before it
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p == end)
        return std::nullopt;
    if (*p == ':') { // a leading ':' only as the start of "::"
        if (++p == end || *p != ':')
            return std::nullopt;
    }
    const char* group = p; // where the current group began
    unsigned value = 0;
    int digits = 0;
    while (p != end) {
        const char c = *p++;
        const int digit = HexValues.Value[static_cast<unsigned char>(c)];
        if (digit >= 0) {
            if (digits == 4)
                return std::nullopt;
            value = value << 4 | static_cast<unsigned>(digit);
            ++digits;
            continue;
        }
        if (c == ':') {
            group = p;
            if (digits == 0) {
                if (gap >= 0)
                    return std::nullopt;
                gap = count;
                continue;
            }
            if (p == end || count == 8) // a trailing single ':', or a ninth group
                return std::nullopt;
            groups[count++] = static_cast<std::uint16_t>(value);
            value = 0;
            digits = 0;
            continue;
        }
        std::uint32_t ipv4 = 0;
        if (c == '.' && count <= 6 && ReadDottedTail(group, end, ipv4)) {
            groups[count++] = static_cast<std::uint16_t>(ipv4 >> 16);
            groups[count++] = static_cast<std::uint16_t>(ipv4);
            digits = 0;
            break;
        }
        return std::nullopt;
    }
    if (digits > 0) {
        if (count == 8)
            return std::nullopt;
        groups[count++] = static_cast<std::uint16_t>(value);
    }
    std::uint16_t full[8] = {};
    if (gap >= 0) {
        if (count == 8) // "::" must stand for at least one group
            return std::nullopt;
        const int after = count - gap;
        std::memcpy(full, groups, sizeof(std::uint16_t) * static_cast<std::size_t>(gap));
        std::memcpy(full + 8 - after, groups + gap,
                    sizeof(std::uint16_t) * static_cast<std::size_t>(after));
    } else {
        if (count != 8)
            return std::nullopt;
        std::memcpy(full, groups, sizeof full);
    }
    TIp6Address address;
    for (int i = 0; i < 4; ++i) {
        address.High = address.High << 16 | full[i];
        address.Low = address.Low << 16 | full[4 + i];
    }
    return address;
}

TShortText<Ip6TextCapacity> Ip6Text(const TIp6Address& address) noexcept {
    TShortText<Ip6TextCapacity> text;
    char* out = text.Text;
    // IPv4-mapped: "::ffff:" and the dotted IPv4 address.
    if (address.High == 0 && (address.Low >> 32) == 0xFFFF) {
        constexpr std::string_view Mapped = "::ffff:";
        std::memcpy(out, Mapped.data(), Mapped.size());
        const TShortText<15> dotted = DottedText(address.Low32());
        std::memcpy(out + Mapped.size(), dotted.Text, dotted.Size);
        text.Size = Mapped.size() + dotted.Size;
        return text;
    }
    const unsigned groups[8] = {static_cast<unsigned>(address.High >> 48),
                                static_cast<unsigned>(address.High >> 32 & 0xFFFF),
                                static_cast<unsigned>(address.High >> 16 & 0xFFFF),
                                static_cast<unsigned>(address.High & 0xFFFF),
                                static_cast<unsigned>(address.Low >> 48),
                                static_cast<unsigned>(address.Low >> 32 & 0xFFFF),
                                static_cast<unsigned>(address.Low >> 16 & 0xFFFF),
                                static_cast<unsigned>(address.Low & 0xFFFF)};
    unsigned zeros = 0;
    for (const unsigned group : groups)
        zeros = zeros << 1 | (group == 0 ? 1u : 0u);
    // The longest run of zero groups becomes "::"; a single zero group stays.
    const int runStart = ZeroRuns.Start[zeros];
    const int runLength = ZeroRuns.Length[zeros];
    for (int i = 0; i < 8;) {
        if (runLength != 0 && i == runStart) {
            if (i == 0)
                *out++ = ':';
            *out++ = ':';
            i += runLength;
            continue;
        }
        out = PutGroup(out, groups[i]);
        if (++i < 8)
            *out++ = ':';
    }
    text.Size = static_cast<std::size_t>(out - text.Text);
    return text;
}

TShortText<Ip6TextCapacity> Ip6FullText(const TIp6Address& address) noexcept {
    TShortText<Ip6TextCapacity> text;
    char* out = text.Text;
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t digits = GroupDigits(address.Group(i));
        std::memcpy(out + 5 * i, &digits, 4);
        if (i < 7)
            out[5 * i + 4] = ':';
    }
    text.Size = Ip6TextCapacity;
    return text;
}

std::string_view PowerOfTwoText(std::uint32_t exponent) noexcept {
    const std::size_t length = PowersOfTwo.Length[exponent];
    return {PowersOfTwo.Digits[exponent] + PowerDigits - length, length};
}
