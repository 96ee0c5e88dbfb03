// Address text, as the command line and the planner read it: the blanks that separate
// its parts, NETWORK as one operand or two, prefix lengths, IPv6 networks and ranges
// FIRST-LAST, with their messages in Czech (the user's text between „ and “). The core reads
// IPv4 text by the window's rules and says what it refused and where (ReadDottedQuad); the
// messages here word that. A refused text raises Exception with its message.
//
// A network whose address holds a ':' is IPv6: ADDRESS/N with N a decimal prefix length 0..128.
// Its address is read by ReadIp6Address; a zone ("fe80::1%eth0") is refused, since a network
// is the same on every interface and the zone only names one host's interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AddressSets.h"
#include "Ip6Address.h"
#include "SubnetComputation.h"

/// Blanks (a space or a tab) separate and surround operands in a line of text. Plain loops:
/// the find_first_of family runs a search of the set for every character, which the
/// stream's lines cannot afford.
constexpr bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

/// The index of the first blank in text; text.size() when there is none.
constexpr std::size_t FindBlank(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && !IsBlank(text[i]))
        ++i;
    return i;
}

/// text without the blanks at its start and end.
constexpr std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// text without a final CR: the CR of a CRLF line break, which every reader of lines and
/// operands ignores.
constexpr std::string_view WithoutFinalCr(std::string_view text) noexcept {
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    return text;
}

/// text without the blanks around it and a final CR among them: a line of blanks and a CR is
/// empty.
constexpr std::string_view TrimLineBlanks(std::string_view text) noexcept {
    return TrimBlanks(WithoutFinalCr(TrimBlanks(text)));
}

/// A decimal number of digits only; saturates at the largest 64-bit value.
bool ParseDecimal(std::string_view text, std::uint64_t& value) noexcept;

/// A prefix length of decimal digits only, shortest..longest: the rule of every prefix length
/// the command line reads itself (IPv6 networks, --split, the "/N" requests of --plan, lists).
bool ReadPrefixLength(std::string_view text, std::uint32_t shortest, std::uint32_t longest,
                      std::uint32_t& length) noexcept;

/// The refusals of a subnet length to split into, and of a "/N" request of a plan.
inline constexpr std::string_view SplitLengthRefused = "Neplatná délka prefixu pro dělení";
inline constexpr std::string_view PlanLengthRefused = "Neplatná délka prefixu v plánu";

/// The refusal of a prefix length outside 0..longest: "REFUSED: „TEXT“. Možný rozsah je
/// 0-LONGEST." ("Neplatná délka prefixu pro dělení", "... v plánu", "... IPv4").
std::string PrefixLengthMessage(std::string_view refused, std::string_view text,
                                std::uint32_t longest);

/// Why address is no IPv6 address: "Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. ..." for an
/// address with a zone, else "Neplatná adresa IPv6: „<address>“.".
std::string Ip6AddressMessage(std::string_view address);

/// An IPv4 prefix length by the window's integer rule (StrToInt: "24", "024", "$18",
/// "0x18", "+24"), 0..32: the rule of every IPv4 prefix length on the command line.
bool ReadIp4PrefixLength(std::string_view text, std::uint32_t& length) noexcept;

/// The IPv6 address of text; raises Exception with Ip6AddressMessage for anything else.
TIp6Address Ip6AddressOf(std::string_view text);

/// True when address is IPv6 text: it holds a ':' (no IPv4 text does).
constexpr bool IsIp6Text(std::string_view address) noexcept {
    return address.find(':') != std::string_view::npos;
}

/// Where address text is read. The text means the same in every place; the places differ
/// only as this table says, each for its reason:
///
///   place        ranges  blank and comment lines   a refusal
///   Operands     yes     (no lines)                ends the command (one operand; two are
///                                                  ADDRESS and MASK, never a range)
///   Network      no      (no lines)                ends the command: NETWORK of --split and
///                                                  --plan is one network to divide
///   StreamLine   yes     skipped                   is the line's row; the stream goes on, as
///                                                  a log's next line is still worth reading
///   ListLine     yes     skipped                   ends the command, "NAME:LINE: ...": a set
///                                                  operation on a list half read is wrong
///
/// A stream line is echoed before its result; the line readers (LineReader.h) strip a final
/// CR and comments before the text comes here.
struct TTextPlace {
    bool Ranges = true; ///< FIRST-LAST is read; else it is refused as no network
};
inline constexpr TTextPlace OperandsPlace{true};
inline constexpr TTextPlace NetworkPlace{false};
inline constexpr TTextPlace StreamLinePlace{true};
inline constexpr TTextPlace ListLinePlace{true};

/// What one address text names.
enum class TEntryKind { Ip4Network, Ip6Network, Ip4Range, Ip6Range };

struct TAddressEntry {
    TEntryKind Kind = TEntryKind::Ip4Network;
    TIp4Network Ip4;  ///< Ip4Network: the address as given, its mask and prefix length
    TIp6Network Ip6;  ///< Ip6Network: the address as given and its prefix length
    TIp4Range Range4; ///< Ip4Range
    TIp6Range Range6; ///< Ip6Range
};

/// The one reader of address text, in every place (the blanks around it and a final CR
/// ignored):
///   ADDRESS/MASK or ADDRESS MASK, blanks allowed around the '/': a MASK with a '.' is a
///     dotted mask, any other a prefix length. A blank run right after a '.' belongs to the
///     octet that follows (the window's integer rule lets an octet begin with spaces: "10.
///     0.0.1" is 10.0.0.1); any other blank run separates ADDRESS from MASK;
///   ADDRESS alone: its /32 (IPv6: /128);
///   FIRST-LAST, blanks allowed around the '-', only where the text is no network: a '-'
///     right after a '.' (a "-0" octet) or at the start never separates a range.
/// IPv4 by the window's rules: addresses and dotted masks as ReadDottedQuad reads them, a
/// prefix length as StrToInt reads it ("$18" is 24), 0..32. IPv6 (an ADDRESS with a ':'):
/// RFC 4291 text, the prefix length in decimal digits 0..128. Where no range is read, a
/// range's text is refused as such. Raises Exception with a message in Czech that names the
/// part at fault (the address, the mask, the prefix length, the octet) and quotes its text.
void ReadAddressText(std::string_view text, const TTextPlace& place, TAddressEntry& entry);

/// The usual text of a line, read in one pass: ADDRESS, ADDRESS/N (N of one or two digits,
/// 0..32) or ADDRESS MASK (one space between them, a contiguous MASK), every address plain
/// dotted decimal (octets of one to three digits), nothing before, after or between. Such a
/// text has no comment and nothing to trim, and ReadAddressText reads it to the same network
/// in every place; for any other text (a mask with holes, a length over 32 too) this returns
/// false, network untouched, and leaves it to ReadAddressText. It decides nothing but speed.
bool ReadPlainIp4Network(std::string_view text, TIp4Network& network) noexcept;

/// The same for ADDRESS and MASK given as two operands, each read as given, never joined and
/// read again (so never a range); MASK may begin with a '/' ("/24"). An empty operand is
/// refused.
void ReadAddressText(std::string_view address, std::string_view mask, TAddressEntry& entry);
