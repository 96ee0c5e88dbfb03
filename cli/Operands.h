// The command line's grammar: NETWORK operands, the subnet length of --split, the host counts
// of --plan and the lines of a stream; and its messages, in Czech, for what it refuses (the
// user's text between the quotation marks „ and “). A refused operand raises Exception with
// its message.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SubnetComputation.h"
#include "SubnetOperations.h"

/// ADDRESS and MASK as two operands: a MASK beginning with '/' is a prefix length.
TNetworkText NetworkOperands(std::string_view address, std::string_view mask) noexcept;

/// ADDRESS/MASK as one operand, split at the first '/': a MASK with a '.' is a dotted mask,
/// anything else a prefix length. nullopt without a '/'.
std::optional<TNetworkText> NetworkOperand(std::string_view operand) noexcept;

/// "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „<text>“."
std::string NetworkFormMessage(std::string_view text);

/// The subnet length of --split: "N" or "/N", decimal digits, 1..30; anything else raises
/// Exception "Neplatná délka prefixu pro dělení: „<text>“. Možný rozsah je 1-30.".
std::uint32_t ReadSplitLength(std::string_view text);

/// Why network cannot be split into subnets of subnetLength, shorter than its own:
/// "Síť 10.0.0.0/24 nelze rozdělit na sítě /23: délka prefixu musí být alespoň 24."
std::string SplitTooShortMessage(const TSubnetValues& network, std::uint32_t subnetLength);

/// The host counts of --plan, "H1,H2,...": decimal, at least 1, blanks around each allowed;
/// a count too large for 64 bits is the largest there is. Anything else raises Exception
/// with a message naming the offending item.
std::vector<std::uint64_t> ParseHostCounts(std::string_view text);

/// Why a plan of network failed: "Požadavek č. 2 (hostitelů: 100, síť /25) se do sítě
/// 192.168.1.0/24 nevejde." (without ", síť /N" when not even a /1 holds the request).
std::string UnplacedRequestMessage(const TSubnetValues& network,
                                   std::span<const std::uint64_t> requests,
                                   const TUnplacedRequest& unplaced);

/// What a line of a stream held.
enum class TLineKind {
    Skipped,  ///< blank, or a comment ('#' after optional blanks)
    Computed, ///< Values hold the result
    Refused,  ///< Message holds why
};

/// The outcome of one line; kept by the caller and reused from line to line.
struct TStreamLine {
    TLineKind Kind = TLineKind::Skipped;
    std::string_view Input; ///< the line without its line break and a final '\r'
    TSubnetValues Values;
    std::string Message;
};

/// Reads one line of a stream (without its '\n'): the blanks (spaces, tabs) around it are
/// ignored, and it holds one operand ADDRESS/MASK or two separated by blanks, ADDRESS MASK,
/// computed as the window computes. Never raises: a refusal is reported in result, with the
/// text the window shows for it. Allocates only for a refusal's message.
void ReadStreamLine(std::string_view line, TStreamLine& result);
