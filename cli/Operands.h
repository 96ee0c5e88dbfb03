// The command line's grammar above its address text: the subnet length of --split, the
// requests of --plan and the lines of a stream; and its messages, in Czech, for what it
// refuses (the user's text between the quotation marks „ and “). A refused operand raises
// Exception with its message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AddressSets.h"
#include "AddressText.h"
#include "Ip6Address.h"
#include "LineReader.h"
#include "SubnetComputation.h"
#include "SubnetOperations.h"

/// The subnet length of --split for an IPv4 network: "N" or "/N", a prefix length 0..32 by
/// ReadIp4PrefixLength, or a contiguous dotted mask ("255.255.255.192"); anything else raises
/// Exception "Neplatná délka prefixu pro dělení: „<text>“. Možný rozsah je 0-32." (for a
/// dotted text: "Neplatná maska pro dělení: „<text>“.").
std::uint32_t ReadSplitLength(std::string_view text);

/// The same for an IPv6 network: 0..128, "... Možný rozsah je 0-128.".
std::uint32_t ReadIp6SplitLength(std::string_view text);

/// Why network cannot be split into subnets of subnetLength, shorter than its own:
/// "Síť 10.0.0.0/24 nelze rozdělit na sítě /23: délka prefixu musí být alespoň 24."
std::string SplitTooShortMessage(const TIp4Network& network, std::uint32_t subnetLength);
std::string SplitTooShortMessage(const TIp6Network& network, std::uint32_t subnetLength);

/// The names the requests of a plan carry, one a request (a view into the list), empty for
/// a request without one.
using TRequestNames = std::vector<std::string_view>;

/// The most characters of a request's name.
inline constexpr std::size_t LongestRequestName = 32;

/// True when name is a request's name: 1 to LongestRequestName characters, each an ASCII
/// letter or digit, '-', '_', '.', or a Latin letter with a diacritic (U+00C0..U+017F
/// without × and ÷: "kancelář", "Müller").
bool IsRequestName(std::string_view name) noexcept;

/// The requests of --plan for an IPv4 network, "R1,R2,...", blanks around each allowed: a
/// host count (decimal, at least 1, below 2^64 - 1; a larger one is refused as too large)
/// or a prefix length "/N" (0..32, by ReadIp4PrefixLength), either after a name and ':'
/// ("kancelar:50", "lab:/26"; IsRequestName), which goes to names when it is not null.
/// Anything else raises Exception with a message naming the offending item.
std::vector<TPlanRequest> ParsePlanRequests(std::string_view text, TRequestNames* names = nullptr);

/// The requests of --plan for an IPv6 network: prefix lengths "/N" (0..128) alone, each after
/// a name as above.
std::vector<std::uint32_t> ParseIp6PlanLengths(std::string_view text,
                                               TRequestNames* names = nullptr);

/// The requests of a plan file as one list for ParsePlanRequests and ParseIp6PlanLengths:
/// requests separated by commas or line breaks, blanks and empty lines ignored, '#' and ';'
/// beginning a comment (LineReader.h). Raises Exception "NAME:LINE: reason" for a line too
/// long, for an empty item between commas ("Prázdný požadavek v seznamu: „<line>“.") and for
/// a name IsRequestName refuses. With requestLines, the line of each request goes there, in
/// the list's order.
std::string PlanListOfFile(TLineReader& lines, std::string_view name,
                           std::vector<std::size_t>* requestLines = nullptr);

/// Why a plan of network failed: "Požadavek č. 2 (hostitelů: 100, síť /25) se do sítě
/// 192.168.1.0/24 nevejde." (without ", síť /N" when not even a /1 holds the request), and
/// "Požadavek č. 2 (síť /25) se do sítě 192.168.1.0/24 nevejde." for a prefix length; a
/// named request as "Požadavek č. 2 „lab“ (...".
std::string UnplacedRequestMessage(const TIp4Network& network,
                                   std::span<const TPlanRequest> requests,
                                   const TUnplacedRequest& unplaced,
                                   const TRequestNames& names = {});
std::string UnplacedRequestMessage(const TIp6Network& network,
                                   std::span<const std::uint32_t> lengths,
                                   const TUnplacedRequest& unplaced,
                                   const TRequestNames& names = {});

/// What a line of a stream held.
enum class TLineKind {
    Skipped, ///< blank, or a comment
    Read,    ///< Entry holds what it names
    Refused, ///< Message holds why
};

/// The outcome of one line; kept by the caller and reused from line to line.
struct TStreamLine {
    TLineKind Kind = TLineKind::Skipped;
    std::string_view Input; ///< the line without its line break and a CR before it
    TAddressEntry Entry;
    std::string Message;
};

/// Reads one line of a stream (without its line break and CR): its entry (LineEntry) by
/// ReadAddressText, StreamLinePlace. Never raises: a refusal is reported in result. Allocates
/// only for a refusal's message.
void ReadStreamLine(std::string_view line, TStreamLine& result);
