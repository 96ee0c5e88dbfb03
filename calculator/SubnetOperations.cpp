#include "SubnetOperations.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "AddressFacts.h"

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

// „text“: the Czech quotation marks around a user's text in a message.
std::string& AppendQuoted(std::string& message, std::string_view text) {
    return message.append("„").append(text).append("“");
}

std::string NetworkName(const TSubnetValues& network) {
    char text[DottedCapacity + 4];
    char* end = WriteDotted(text, network.Network());
    *end++ = '/';
    end = WriteUnsigned(end, network.Length);
    return {text, end};
}

std::string Decimal(std::uint64_t value) {
    char text[20];
    return {text, WriteUnsigned(text, value)};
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

TNetworkText NetworkOperand(std::string_view operand) {
    const std::size_t slash = operand.find('/');
    if (slash == std::string_view::npos)
        throw Exception(NetworkFormMessage(operand));
    const std::string_view mask = operand.substr(slash + 1);
    return {operand.substr(0, slash), mask.find('.') != std::string_view::npos, mask};
}

std::string NetworkFormMessage(std::string_view text) {
    std::string message = "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne ";
    return AppendQuoted(message, text).append(".");
}

TSubnetValues SubnetOf(std::uint32_t network, std::uint32_t length) noexcept {
    return {network, MaskOfLength(length), length};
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
    try {
        const std::size_t blank = FindBlank(trimmed);
        TNetworkText text;
        if (blank == trimmed.size()) {
            text = NetworkOperand(trimmed);
        } else {
            const std::string_view mask = TrimBlanks(trimmed.substr(blank));
            if (FindBlank(mask) != mask.size())
                throw Exception(NetworkFormMessage(trimmed));
            text = NetworkOperands(trimmed.substr(0, blank), mask);
        }
        result.Kind = ComputeSubnetValues(text, result.Values, result.Message)
                          ? TLineKind::Computed
                          : TLineKind::Refused;
    } catch (const Exception& e) {
        result.Kind = TLineKind::Refused;
        result.Message = e.Message();
    }
}

TSubnetValues TSplit::At(std::uint64_t index) const noexcept {
    const auto offset = static_cast<std::uint32_t>(index << (32 - Length));
    return SubnetOf(Network + offset, Length);
}

TSplit SplitNetwork(const TSubnetValues& network, std::string_view lengthText) {
    std::string_view digits = lengthText;
    if (digits.starts_with('/'))
        digits.remove_prefix(1);
    std::uint64_t length = 0;
    if (!ParseDecimal(digits, length) || length < 1 || length > 30) {
        std::string message = "Neplatná délka prefixu pro dělení: ";
        AppendQuoted(message, lengthText).append(". Možný rozsah je 1-30.");
        throw Exception(std::move(message));
    }
    if (length < network.Length) {
        std::string message = "Síť " + NetworkName(network) + " nelze rozdělit na sítě /" +
                              Decimal(length) + ": délka prefixu musí být alespoň " +
                              Decimal(network.Length) + ".";
        throw Exception(std::move(message));
    }
    const auto subnetLength = static_cast<std::uint32_t>(length);
    return {network.Network(), subnetLength, std::uint64_t{1} << (subnetLength - network.Length)};
}

std::vector<std::uint64_t> ParseHostCounts(std::string_view text) {
    std::vector<std::uint64_t> counts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = TrimBlanks(text.substr(start, comma - start));
        std::uint64_t count = 0;
        if (item.empty()) {
            std::string message = "Neplatný seznam počtů hostitelů: ";
            throw Exception(AppendQuoted(message, text).append("."));
        }
        if (!ParseDecimal(item, count) || count == 0) {
            std::string message = "Neplatný počet hostitelů: ";
            throw Exception(
                AppendQuoted(message, item).append(". Počet musí být celé číslo od 1."));
        }
        counts.push_back(count);
        if (comma == text.size())
            return counts;
        start = comma + 1;
    }
}

std::vector<TPlanEntry> PlanSubnets(const TSubnetValues& network,
                                    std::span<const std::uint64_t> requests) {
    // The smallest block of 2^k addresses (k 2..31: prefix 30..1) with 2^k - 2 >= hosts;
    // 0 when even a /1 is too small.
    const auto blockSize = [](std::uint64_t hosts) -> std::uint64_t {
        if (hosts > (std::uint64_t{1} << 31) - 2)
            return 0;
        return std::max<std::uint64_t>(4, std::bit_ceil(hosts + 2));
    };
    std::vector<std::size_t> order(requests.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::uint64_t sa = blockSize(requests[a]), sb = blockSize(requests[b]);
        return (sa == 0 ? UINT64_MAX : sa) > (sb == 0 ? UINT64_MAX : sb);
    });

    // Largest first, every block is aligned where the previous one ended: the lowest free
    // aligned address is always the end of the space given so far.
    std::vector<TPlanEntry> plan;
    const std::uint64_t start = network.Network();
    const std::uint64_t end = start + (std::uint64_t{1} << (32 - network.Length));
    std::uint64_t next = start;
    for (const std::size_t i : order) {
        const std::uint64_t size = blockSize(requests[i]);
        if (size == 0 || next + size > end) {
            std::string message =
                "Požadavek č. " + Decimal(i + 1) + " (hostitelů: " + Decimal(requests[i]);
            if (size != 0)
                message.append(", síť /").append(Decimal(32 - std::countr_zero(size)));
            message.append(") se do sítě ").append(NetworkName(network)).append(" nevejde.");
            throw Exception(std::move(message));
        }
        const auto length = static_cast<std::uint32_t>(32 - std::countr_zero(size));
        plan.push_back({i + 1, requests[i], SubnetOf(static_cast<std::uint32_t>(next), length)});
        next += size;
    }
    // The free rest: at each step the largest block aligned at next that ends by end.
    while (next < end) {
        std::uint64_t size = next == 0 ? std::uint64_t{1} << 32 : next & (~next + 1);
        while (next + size > end)
            size >>= 1;
        const auto length = static_cast<std::uint32_t>(32 - std::countr_zero(size));
        plan.push_back({0, 0, SubnetOf(static_cast<std::uint32_t>(next), length)});
        next += size;
    }
    return plan;
}
