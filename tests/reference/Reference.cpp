/*
 * Recomputes integer conversion, dotted-quad parsing, subnet results and the search for address
 * fields by direct means, with no state kept between calls. ReferenceParseDottedQuad cuts a text
 * into four parts, converts each with ReferenceStrToInt and reports failures with the message from
 * NotAnIp. ReferenceResults goes the other way, from numbers to texts, through ReferenceDotted,
 * ReferenceBinary and ReferenceGroupBinary. ReferenceAddressFields tries substrings with
 * inet_pton, and AddressBytes lays numeric addresses out in the same byte order so that results
 * can be compared.
 */
#include "Reference.h"

#include <arpa/inet.h>

#include <algorithm>
#include <bitset>
#include <cinttypes>
#include <cstdio>

std::optional<std::int32_t> ReferenceStrToInt(std::string_view text) {
    std::size_t i = 0;
    // Only spaces are skipped, and only before the sign: a tab, or a space after the sign, fails
    // as a non-digit below.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string_view digits = text.substr(i);
    int base = 10;
    // "$FF", "xFF" and "0xFF" all give 255; a prefix with nothing after it leaves no digits and
    // fails.
    if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        // Checked after each digit, so the next multiplication starts from at most 32 bits and
        // cannot overflow 64, however many digits follow.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Hexadecimal digits are a 32-bit pattern, not a signed range: "$FFFFFFFF" gives -1 and
    // "-$FFFFFFFF" gives 1.
    if (base == 16) {
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    if (negative) {
        // The negative side reaches one further than the positive, so "-2147483648" passes; it is
        // negated in 64 bits because its magnitude does not fit in 32.
        if (magnitude > 2147483648ull)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 2147483647ull)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

TReferenceQuad ReferenceParseDottedQuad(std::string_view text) {
    std::string remainder(text);
    std::string parts[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = remainder.find('.');
        // With too few dots the later parts stay empty and fail to convert: "1.2" splits into "1",
        // "2", "" and "".
        if (dot == std::string::npos) {
            parts[i] = remainder;
            remainder.clear();
        } else {
            parts[i] = remainder.substr(0, dot);
            remainder.erase(0, dot + 1);
        }
    }
    // Any further dot stays in the last part, so "1.2.3.4.5" fails on "4.5".
    parts[3] = remainder;
    std::int32_t numbers[4];
    for (int i = 0; i < 4; ++i) {
        const auto number = ReferenceStrToInt(parts[i]);
        if (!number)
            return {{Kind::Exception, NotAnIp(text)}};
        numbers[i] = *number;
    }
    std::uint32_t value = 0;
    for (const std::int32_t number : numbers) {
        // The cast turns negative numbers into large ones, so one comparison rejects both -1 and
        // 256. "300.1.1.x" never gets here: its failed conversion is reported first.
        if (static_cast<std::uint32_t>(number) > 255)
            return {{Kind::EIdException, NotAnIp(text)}};
        value = value * 256 + static_cast<std::uint32_t>(number);
    }
    return {{}, value};
}

std::string ReferenceDotted(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%" PRIu32 ".%" PRIu32 ".%" PRIu32 ".%" PRIu32, v >> 24,
                  (v >> 16) & 255, (v >> 8) & 255, v & 255);
    return text;
}

std::string ReferenceBinary(std::uint32_t value) {
    return std::bitset<32>(value).to_string();
}

std::string ReferenceGroupBinary(std::string_view text) {
    std::string grouped;
    for (std::size_t start = 0; start < 32; start += 8) {
        if (start > 0)
            grouped += " . ";
        if (start < text.size())
            grouped += text.substr(start, 8);
    }
    return grouped;
}

TSubnetResults ReferenceResults(std::uint32_t address, unsigned length) {
    // The length must be 0 to 32. Length 0 gives a size of 2^32, which needs the 64 bits; length
    // 24 gives 256 and the mask 0xFFFFFF00.
    const std::uint64_t size = std::uint64_t{1} << (32 - length);
    const auto mask = static_cast<std::uint32_t>((std::uint64_t{1} << 32) - size);
    const std::uint64_t network = address & mask;
    const auto wrap = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(v % (std::uint64_t{1} << 32));
    };
    const std::uint32_t broadcast = wrap(network + size - 1);
    const std::uint32_t first = wrap(network + 1);
    const std::uint32_t last = wrap(network + size + (std::uint64_t{1} << 32) - 2);
    const auto grouped = [](std::uint32_t v) { return ReferenceGroupBinary(ReferenceBinary(v)); };
    TSubnetResults r;
    r.Address = ReferenceDotted(address);
    r.AddressBinary = grouped(address);
    r.Mask = ReferenceDotted(mask);
    r.MaskBinary = grouped(mask);
    r.Network = ReferenceDotted(wrap(network));
    r.NetworkBinary = grouped(wrap(network));
    r.Broadcast = ReferenceDotted(broadcast);
    r.BroadcastBinary = grouped(broadcast);
    r.First = ReferenceDotted(first);
    r.FirstBinary = grouped(first);
    r.Last = ReferenceDotted(last);
    r.LastBinary = grouped(last);
    // Length 30 gives 2; at 32 the size is 1 and the subtraction would wrap.
    r.HostCount = length < 31 ? std::to_string(size - 2) : "0";
    r.MaskLength = std::to_string(length);
    return r;
}

std::string NotAnIp(std::string_view text) {
    return "The string " + std::string(text) + " does not translate into a valid IP.";
}

std::string NotAnInteger(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

namespace {

bool AddressByte(char c, bool colon) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           (colon && c == ':');
}

} // namespace

std::array<std::uint8_t, 16> AddressBytes(const TIp6Address& address) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(address.High >> (56 - 8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(address.Low >> (56 - 8 * i));
    }
    return bytes;
}

// The last 12 bytes stay zero, as in a TReferenceField for IPv4, so whole arrays compare equal.
std::array<std::uint8_t, 16> AddressBytes(std::uint32_t address) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(address >> (24 - 8 * i));
    return bytes;
}

std::vector<TReferenceField> ReferenceAddressFields(std::string_view text) {
    std::vector<TReferenceField> ip6, ip4;
    for (std::size_t begin = 0; begin < text.size(); ++begin) {
        for (std::size_t end = begin + 1; end <= text.size() && end - begin <= 45; ++end) {
            const std::string piece(text.substr(begin, end - begin));
            // inet_pton stops at a NUL and would accept the shorter text before it; every longer
            // piece from this start holds the same NUL.
            if (piece.find('\0') != std::string::npos)
                break;
            for (const bool family6 : {true, false}) {
                const bool apart = (begin == 0 || !AddressByte(text[begin - 1], family6)) &&
                                   (end == text.size() || !AddressByte(text[end], family6));
                TReferenceField field{begin, end, family6, {}};
                if (apart &&
                    inet_pton(family6 ? AF_INET6 : AF_INET, piece.c_str(), field.Bytes.data()) == 1)
                    (family6 ? ip6 : ip4).push_back(field);
            }
        }
    }
    std::vector<TReferenceField> fields = ip6;
    for (const TReferenceField& field : ip4) {
        bool within = false;
        for (const TReferenceField& outer : ip6)
            within |= outer.Begin <= field.Begin && field.End <= outer.End;
        if (!within)
            fields.push_back(field);
    }
    std::sort(fields.begin(), fields.end(),
              [](const TReferenceField& a, const TReferenceField& b) { return a.Begin < b.Begin; });
    return fields;
}
