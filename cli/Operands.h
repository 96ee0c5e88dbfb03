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
#include "SubnetComputation.h"
#include "SubnetOperations.h"

/// The subnet length of --split for an IPv4 network: "N" or "/N", decimal digits, 1..30, or
/// a contiguous dotted mask of such a length ("255.255.255.192"); anything else raises
/// Exception "Neplatná délka prefixu pro dělení: „<text>“. Možný rozsah je 1-30." (for a
/// dotted text: "Neplatná maska pro dělení: „<text>“. ...").
std::uint32_t ReadSplitLength(std::string_view text);

/// The same for an IPv6 network: 0..128, "... Možný rozsah je 0-128.".
std::uint32_t ReadIp6SplitLength(std::string_view text);

/// Why network cannot be split into subnets of subnetLength, shorter than its own:
/// "Síť 10.0.0.0/24 nelze rozdělit na sítě /23: délka prefixu musí být alespoň 24."; for an
/// IPv4 network whose own length is above 30 (a dotted mask of /31 or /32): "Síť
/// 10.0.0.1/32 nelze rozdělit: délka jejího prefixu je mimo rozsah 1-30."
std::string SplitTooShortMessage(const TSubnetValues& network, std::uint32_t subnetLength);
std::string SplitTooShortMessage(const TIp6Network& network, std::uint32_t subnetLength);

/// The requests of --plan for an IPv4 network, "R1,R2,...", blanks around each allowed: a
/// host count (decimal, at least 1, below 2^64 - 1; a larger one is refused as too large)
/// or a prefix length "/N" (1..30). Anything else raises Exception with a message naming the
/// offending item.
std::vector<TPlanRequest> ParsePlanRequests(std::string_view text);

/// The requests of --plan for an IPv6 network: prefix lengths "/N" (0..128) alone.
std::vector<std::uint32_t> ParseIp6PlanLengths(std::string_view text);

/// The requests of a plan file as one list for ParsePlanRequests and ParseIp6PlanLengths:
/// requests separated by commas or line breaks, blanks and empty lines ignored, '#' starting
/// a comment to the end of its line. A line with an empty item between commas raises
/// Exception "NAME:LINE: Prázdný požadavek v seznamu: „<line>“.".
std::string PlanListOfFile(std::string_view contents, std::string_view name);

/// Why a plan of network failed: "Požadavek č. 2 (hostitelů: 100, síť /25) se do sítě
/// 192.168.1.0/24 nevejde." (without ", síť /N" when not even a /1 holds the request), and
/// "Požadavek č. 2 (síť /25) se do sítě 192.168.1.0/24 nevejde." for a prefix length.
std::string UnplacedRequestMessage(const TSubnetValues& network,
                                   std::span<const TPlanRequest> requests,
                                   const TUnplacedRequest& unplaced);
std::string UnplacedRequestMessage(const TIp6Network& network,
                                   std::span<const std::uint32_t> lengths,
                                   const TUnplacedRequest& unplaced);

/// What a line of a stream held.
enum class TLineKind {
    Skipped,     ///< blank, or a comment ('#' after optional blanks)
    Computed,    ///< Values hold the result
    ComputedIp6, ///< Ip6Network holds the result
    Range,       ///< Range holds the IPv4 range FIRST-LAST
    RangeIp6,    ///< Ip6Range holds the IPv6 range FIRST-LAST
    Refused,     ///< Message holds why
};

/// The outcome of one line; kept by the caller and reused from line to line.
struct TStreamLine {
    TLineKind Kind = TLineKind::Skipped;
    std::string_view Input; ///< the line without its line break and a final '\r'
    TSubnetValues Values;
    TIp6Network Ip6Network;
    TIp4Range Range;
    TIp6Range Ip6Range;
    std::string Message;
};

/// Reads one line of a stream (without its '\n'): the blanks (spaces, tabs) around it are
/// ignored, and it holds one operand ADDRESS/MASK or two separated by blanks, ADDRESS MASK,
/// computed as the window computes, or an IPv6 network (ReadIp6Network); or a range
/// FIRST-LAST (a '-' and no '/': ReadRange). Never raises: a refusal is reported in result,
/// with the text the window shows for it. Allocates only for a refusal's message.
void ReadStreamLine(std::string_view line, TStreamLine& result);
