// Address text of the command line, below everything else in cli/: the blanks that separate
// its parts, NETWORK as one operand or two, prefix lengths, IPv6 networks and ranges
// FIRST-LAST, with their messages in Czech (the user's text between „ and “). A refused text
// raises Exception with its message, or returns false with it where a caller must not throw.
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

/// ADDRESS and MASK as two operands: a MASK beginning with '/' is a prefix length.
TNetworkText NetworkOperands(std::string_view address, std::string_view mask) noexcept;

/// ADDRESS/MASK as one operand, split at the first '/': a MASK with a '.' is a dotted mask,
/// anything else a prefix length. nullopt without a '/'.
std::optional<TNetworkText> NetworkOperand(std::string_view operand) noexcept;

/// "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „<text>“."
std::string NetworkFormMessage(std::string_view text);

/// A decimal number of digits only; saturates at the largest 64-bit value.
bool ParseDecimal(std::string_view text, std::uint64_t& value) noexcept;

/// A prefix length of decimal digits only, shortest..longest: the rule of every prefix length
/// the command line reads itself (IPv6 networks, --split, the "/N" requests of --plan, lists).
bool ReadPrefixLength(std::string_view text, std::uint32_t shortest, std::uint32_t longest,
                      std::uint32_t& length) noexcept;

/// Why address is no IPv6 address: "Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. ..." for an
/// address with a zone, else "Neplatná adresa IPv6: „<address>“.".
std::string Ip6AddressMessage(std::string_view address);

/// The IPv6 address of text; raises Exception with Ip6AddressMessage for anything else.
TIp6Address Ip6AddressOf(std::string_view text);

/// True when address is IPv6 text: it holds a ':' (no IPv4 text does).
constexpr bool IsIp6Text(std::string_view address) noexcept {
    return address.find(':') != std::string_view::npos;
}

/// True when text names an IPv6 network: its address holds a ':'.
bool IsIp6Network(const TNetworkText& text) noexcept;

/// The IPv6 network of text (IsIp6Network): the address first, then the prefix length, which
/// must be given as one ("/N" or "ADDRESS/N"), decimal digits 0..128. Returns false with
/// refusal the message: "Neplatná adresa IPv6: „<address>“.", the zone's message, a mask's
/// message, or "Neplatná délka prefixu IPv6: „<N>“. Možný rozsah je 0-128.". Allocates only
/// for a refusal's message.
bool ReadIp6Network(const TNetworkText& text, TIp6Network& network, std::string& refusal);

/// The family of a range ReadRange read.
enum class TRangeFamily { Ipv4, Ipv6 };

/// Reads a range FIRST-LAST, split at its first '-' (blanks around either address allowed),
/// into range4 or range6: both addresses of one family, FIRST not after LAST. Raises
/// Exception with the reason for anything else.
TRangeFamily ReadRange(std::string_view text, TIp4Range& range4, TIp6Range& range6);
