// Slow reference implementations, written straight from the rules and sharing no code with
// the program: the tests and the fuzz targets compare the program with them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ip6Address.h"
#include "Raised.h"
#include "SubnetComputation.h"

/// The integer conversion by its rules: spaces, sign, prefix, digits, range.
std::optional<std::int32_t> ReferenceStrToInt(std::string_view text);

/// What the dotted-quad parser does with a text: finishes with Value, or raises.
struct TReferenceQuad {
    Raised Outcome; ///< Kind::None when the text parses
    std::uint32_t Value = 0;
};

/// The dotted-quad parser by its rules: split at the first three dots, convert all four
/// parts, only then check their ranges.
TReferenceQuad ReferenceParseDottedQuad(std::string_view text);

/// "a.b.c.d", by printf.
std::string ReferenceDotted(std::uint32_t value);

/// The 32 binary digits, by std::bitset.
std::string ReferenceBinary(std::uint32_t value);

/// Characters 1-8, 9-16, 17-24 and 25-32 of text joined by " . ", each cut by position.
std::string ReferenceGroupBinary(std::string_view text);

/// The fourteen texts of a computation of address with the mask of length 0..32, computed in
/// 64 bits without wrapping tricks.
TSubnetResults ReferenceResults(std::uint32_t address, unsigned length);

/// "The string <text> does not translate into a valid IP."
std::string NotAnIp(std::string_view text);

/// "'<text>' is not a valid integer value"
std::string NotAnInteger(std::string_view text);

/// An address found in a text by the field rule: [Begin, End) of the text, its family and
/// its 16 bytes as inet_pton writes them (an IPv4 address in the first 4).
struct TReferenceField {
    std::size_t Begin = 0, End = 0;
    bool Ip6 = false;
    std::array<std::uint8_t, 16> Bytes{};

    bool operator==(const TReferenceField&) const = default;
};

/// The bytes of an address as inet_pton writes them, an IPv4 address in the first 4.
std::array<std::uint8_t, 16> AddressBytes(const TIp6Address& address);
std::array<std::uint8_t, 16> AddressBytes(std::uint32_t address);

/// Every address field of text, in order of Begin, by trying every piece of text up to 45
/// bytes with the C library's inet_pton: an IPv6 text with no letter, digit, dot or colon
/// (ASCII) just before or after it; an IPv4 text with no letter, digit or dot just before or
/// after it and not within such an IPv6 text.
std::vector<TReferenceField> ReferenceAddressFields(std::string_view text);
