#include "Ip6Address.h"

#include <array>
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

// A group of RFC 5952 text: hex digits without leading zeros; returns the end.
char* PutGroup(char* out, std::uint16_t group) noexcept {
    const unsigned g = group;
    if (g >= 0x1000)
        *out++ = HexDigits[g >> 12];
    if (g >= 0x100)
        *out++ = HexDigits[(g >> 8) & 15];
    if (g >= 0x10)
        *out++ = HexDigits[(g >> 4) & 15];
    *out++ = HexDigits[g & 15];
    return out;
}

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
    std::uint16_t groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = address.Group(i);
    // The longest run of zero groups, the first of equal ones; a single zero group stays.
    int bestStart = -1, bestLength = 1;
    for (int i = 0; i < 8;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }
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
    for (int i = 0; i < 8; ++i) {
        if (i == bestStart) {
            *out++ = ':';
            if (i == 0)
                *out++ = ':';
            i += bestLength - 1;
            continue;
        }
        out = PutGroup(out, groups[i]);
        if (i < 7)
            *out++ = ':';
    }
    text.Size = static_cast<std::size_t>(out - text.Text);
    return text;
}

TShortText<Ip6TextCapacity> Ip6FullText(const TIp6Address& address) noexcept {
    TShortText<Ip6TextCapacity> text;
    char* out = text.Text;
    for (int i = 0; i < 8; ++i) {
        const unsigned g = address.Group(i);
        out[0] = HexDigits[g >> 12];
        out[1] = HexDigits[(g >> 8) & 15];
        out[2] = HexDigits[(g >> 4) & 15];
        out[3] = HexDigits[g & 15];
        if (i < 7)
            out[4] = ':';
        out += 5;
    }
    text.Size = Ip6TextCapacity;
    return text;
}

std::string_view PowerOfTwoText(std::uint32_t exponent) noexcept {
    const std::size_t length = PowersOfTwo.Length[exponent];
    return {PowersOfTwo.Digits[exponent] + PowerDigits - length, length};
}
