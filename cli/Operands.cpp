#include "Operands.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "SysUtils.h"

// The messages are formatted by {fmt} with compiled formats: only the code for the fields
// they use is built in, and none of the locale support of its other formats, which would
// bring the C++ library's locale machinery into the program.

namespace {

// Blanks separate a stream line's operands. Plain loops: the find_first_of family runs a
// search of the set for every character, which the stream's lines cannot afford.
constexpr bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

std::size_t FindBlank(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && !IsBlank(text[i]))
        ++i;
    return i;
}

std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// network/length of a network, "10.0.0.0/24".
std::string NetworkName(const TSubnetValues& network) {
    return fmt::format(FMT_COMPILE("{}/{}"), DottedText(network.Network()).View(), network.Length);
}

// A decimal number of digits only; saturates at the largest 64-bit value.
bool ParseDecimal(std::string_view text, std::uint64_t& value) noexcept {
    if (text.empty())
        return false;
    std::uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        result = result > (UINT64_MAX - digit) / 10 ? UINT64_MAX : result * 10 + digit;
    }
    value = result;
    return true;
}

} // namespace

TNetworkText NetworkOperands(std::string_view address, std::string_view mask) noexcept {
    if (mask.starts_with('/'))
        return {address, false, mask.substr(1)};
    return {address, true, mask};
}

std::optional<TNetworkText> NetworkOperand(std::string_view operand) noexcept {
    const std::size_t slash = operand.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view mask = operand.substr(slash + 1);
    return TNetworkText{operand.substr(0, slash), mask.find('.') != std::string_view::npos, mask};
}

std::string NetworkFormMessage(std::string_view text) {
    return fmt::format(
        FMT_COMPILE("Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne „{}“."), text);
}

std::uint32_t ReadSplitLength(std::string_view text) {
    std::string_view digits = text;
    if (digits.starts_with('/'))
        digits.remove_prefix(1);
    std::uint64_t length = 0;
    if (!ParseDecimal(digits, length) || length < ShortestPrefixLength ||
        length > LongestPrefixLength) {
        throw Exception(fmt::format(
            FMT_COMPILE("Neplatná délka prefixu pro dělení: „{}“. Možný rozsah je 1-30."), text));
    }
    return static_cast<std::uint32_t>(length);
}

std::string SplitTooShortMessage(const TSubnetValues& network, std::uint32_t subnetLength) {
    return fmt::format(
        FMT_COMPILE("Síť {} nelze rozdělit na sítě /{}: délka prefixu musí být alespoň {}."),
        NetworkName(network), subnetLength, network.Length);
}

std::vector<std::uint64_t> ParseHostCounts(std::string_view text) {
    std::vector<std::uint64_t> counts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = TrimBlanks(text.substr(start, comma - start));
        if (item.empty())
            throw Exception(
                fmt::format(FMT_COMPILE("Neplatný seznam počtů hostitelů: „{}“."), text));
        std::uint64_t count = 0;
        if (!ParseDecimal(item, count) || count == 0) {
            throw Exception(fmt::format(
                FMT_COMPILE("Neplatný počet hostitelů: „{}“. Počet musí být celé číslo od 1."),
                item));
        }
        counts.push_back(count);
        if (comma == text.size())
            return counts;
        start = comma + 1;
    }
}

std::string UnplacedRequestMessage(const TSubnetValues& network,
                                   std::span<const std::uint64_t> requests,
                                   const TUnplacedRequest& unplaced) {
    const std::uint64_t hosts = requests[unplaced.Request - 1];
    if (unplaced.Length == 0) {
        return fmt::format(FMT_COMPILE("Požadavek č. {} (hostitelů: {}) se do sítě {} nevejde."),
                           unplaced.Request, hosts, NetworkName(network));
    }
    return fmt::format(
        FMT_COMPILE("Požadavek č. {} (hostitelů: {}, síť /{}) se do sítě {} nevejde."),
        unplaced.Request, hosts, unplaced.Length, NetworkName(network));
}

void ReadStreamLine(std::string_view line, TStreamLine& result) {
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    result.Input = line;
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '#') {
        result.Kind = TLineKind::Skipped;
        return;
    }
    std::optional<TNetworkText> text;
    const std::size_t blank = FindBlank(trimmed);
    if (blank == trimmed.size()) {
        text = NetworkOperand(trimmed);
    } else {
        const std::string_view mask = TrimBlanks(trimmed.substr(blank));
        if (FindBlank(mask) == mask.size())
            text = NetworkOperands(trimmed.substr(0, blank), mask);
    }
    if (!text) {
        result.Kind = TLineKind::Refused;
        result.Message = NetworkFormMessage(trimmed);
        return;
    }
    result.Kind = ComputeSubnetValues(*text, result.Values, result.Message) ? TLineKind::Computed
                                                                            : TLineKind::Refused;
}
