// Operations on whole networks for the command line, by the window's rules: reading a
// NETWORK operand, the computation as numbers (for streams of many lines), splitting a
// network into equal subnets, and planning subnets for host counts.
// Refusals raise Exception with a message to show; the window's own refusals keep the
// window's messages, as its error box shows them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AddressBits.h"
#include "SubnetComputation.h"

/// ADDRESS and MASK as two operands: a MASK beginning with '/' is a prefix length.
TNetworkText NetworkOperands(std::string_view address, std::string_view mask) noexcept;

/// ADDRESS/MASK as one operand, split at the first '/': a MASK with a '.' is a dotted mask,
/// anything else a prefix length. Without a '/' raises NetworkFormMessage(operand).
TNetworkText NetworkOperand(std::string_view operand);

/// "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „<text>“."
std::string NetworkFormMessage(std::string_view text);

/// The subnet network/length (network must be aligned).
TSubnetValues SubnetOf(std::uint32_t network, std::uint32_t length) noexcept;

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
/// ignored, and it holds one operand ADDRESS/MASK or two separated by blanks, ADDRESS MASK.
/// Never raises: a refusal is reported in result. Allocates only for a refusal's message.
void ReadStreamLine(std::string_view line, TStreamLine& result);

/// The subnets of one length inside a network, in address order.
struct TSplit {
    std::uint32_t Network = 0; ///< the first subnet's network
    std::uint32_t Length = 0;  ///< of every subnet
    std::uint64_t Count = 0;   ///< 2^(Length - the network's length), 1 to 2^30

    /// The index-th subnet, 0 <= index < Count.
    TSubnetValues At(std::uint64_t index) const noexcept;
};

/// The subnets of length lengthText ("N" or "/N", decimal, 1..30 and not below the network's
/// own prefix length) of network's network. Raises Exception with a Czech message otherwise.
TSplit SplitNetwork(const TSubnetValues& network, std::string_view lengthText);

/// One subnet of a plan: the request it serves, or free space.
struct TPlanEntry {
    std::size_t Request = 0;          ///< 1-based position in the list of requests; 0 for free
    std::uint64_t RequestedHosts = 0; ///< the count asked for; 0 for free
    TSubnetValues Subnet;
};

/// The host counts of "H1,H2,...": decimal, at least 1, blanks around each allowed.
/// Raises Exception with a Czech message naming the offending item.
std::vector<std::uint64_t> ParseHostCounts(std::string_view text);

/// Gives each request the smallest subnet (prefix length 1..30) whose host count is at least
/// the request, largest first (equal sizes in the order asked) at the lowest free aligned
/// address of network's network; then the free rest as the fewest aligned networks.
/// All entries in address order. When a request does not fit, raises Exception naming it
/// (the first one, in the order of placing, that finds no room).
std::vector<TPlanEntry> PlanSubnets(const TSubnetValues& network,
                                    std::span<const std::uint64_t> requests);
