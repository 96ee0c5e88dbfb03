#include "AddressList.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "IdNetworkCalculator.h"
#include "Ip6Address.h"
#include "SysUtils.h"

namespace {

constexpr bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void Refuse(std::string_view reason, std::string_view text) {
    throw Exception(fmt::format(FMT_COMPILE("{}: „{}“."), reason, text));
}

// A prefix length of decimal digits, at most longest.
std::uint32_t ReadPrefixLength(std::string_view text, std::uint32_t longest,
                               std::string_view whole) {
    std::uint32_t value = 0;
    if (text.empty() || text.size() > 3)
        Refuse("Neplatná délka prefixu", whole);
    for (const char c : text) {
        if (c < '0' || c > '9')
            Refuse("Neplatná délka prefixu", whole);
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > longest)
        Refuse("Neplatná délka prefixu", whole);
    return value;
}

TIp6Address ReadIp6(std::string_view text) {
    const std::optional<TIp6Address> address = ReadIp6Address(text);
    if (!address)
        Refuse("Neplatná adresa IPv6", text);
    return *address;
}

bool IsIpv6(std::string_view text) noexcept {
    return text.find(':') != std::string_view::npos;
}

// address and mask (a prefix length, or for IPv4 also a dotted mask) as the range of the
// network they give.
void AddNetwork(std::string_view address, std::string_view mask, std::string_view whole,
                TAddressLists& lists) {
    if (IsIpv6(address)) {
        const TIp6Network network{ReadIp6(address), ReadPrefixLength(mask, 128, whole)};
        lists.Ipv6.push_back({network.Network(), network.LastAddress()});
        return;
    }
    std::uint32_t bits = 0;
    if (mask.find('.') != std::string_view::npos) {
        bits = ParseDottedQuad(mask);
        if (ContiguousMaskLength(bits) < 0)
            Refuse("Maska není souvislá", mask);
    } else {
        bits = MaskOfLength(ReadPrefixLength(mask, 32, whole));
    }
    const std::uint32_t network = ParseDottedQuad(address) & bits;
    lists.Ipv4.push_back({network, network | ~bits});
}

} // namespace

void ReadListLine(std::string_view line, TAddressLists& lists) {
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    const std::string_view entry = TrimBlanks(line);
    if (entry.empty() || entry.front() == '#')
        return;
    // FIRST-LAST: neither an IPv6 text nor a dotted one holds a '-' of its own.
    const std::size_t dash = entry.find('-');
    if (dash != std::string_view::npos) {
        const std::string_view first = TrimBlanks(entry.substr(0, dash));
        const std::string_view last = TrimBlanks(entry.substr(dash + 1));
        if (IsIpv6(first) != IsIpv6(last))
            Refuse("Rozsah spojuje adresy IPv4 a IPv6", entry);
        if (IsIpv6(first)) {
            const TIp6Range range{ReadIp6(first), ReadIp6(last)};
            if (range.Last < range.First)
                Refuse("Rozsah končí před svým začátkem", entry);
            lists.Ipv6.push_back(range);
        } else {
            const TIp4Range range{ParseDottedQuad(first), ParseDottedQuad(last)};
            if (range.Last < range.First)
                Refuse("Rozsah končí před svým začátkem", entry);
            lists.Ipv4.push_back(range);
        }
        return;
    }
    std::size_t blank = 0;
    while (blank < entry.size() && !IsBlank(entry[blank]))
        ++blank;
    if (blank < entry.size()) { // ADDRESS MASK, or ADDRESS /N
        std::string_view mask = TrimBlanks(entry.substr(blank));
        if (mask.starts_with('/'))
            mask.remove_prefix(1);
        AddNetwork(entry.substr(0, blank), mask, entry, lists);
        return;
    }
    const std::size_t slash = entry.find('/');
    if (slash != std::string_view::npos) {
        AddNetwork(entry.substr(0, slash), entry.substr(slash + 1), entry, lists);
        return;
    }
    if (IsIpv6(entry)) {
        const TIp6Address address = ReadIp6(entry);
        lists.Ipv6.push_back({address, address});
    } else {
        const std::uint32_t address = ParseDottedQuad(entry);
        lists.Ipv4.push_back({address, address});
    }
}

void ReadList(int fd, std::string_view name, TAddressLists& lists) {
    constexpr std::size_t Capacity = std::size_t{1} << 16;
    static_assert(Capacity > 2 * LongestListLine);
    const std::unique_ptr<char[]> buffer(new char[Capacity]);
    std::size_t begin = 0, end = 0;
    std::size_t number = 0; // of the line being read
    const auto readLine = [&](std::string_view line) {
        ++number;
        try {
            ReadListLine(line, lists);
        } catch (const Exception& e) {
            throw Exception(fmt::format(FMT_COMPILE("{}:{}: {}"), name, number, e.Message()));
        }
    };
    while (true) {
        const ssize_t n = read(fd, buffer.get() + end, Capacity - end);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Exception(fmt::format(FMT_COMPILE("{}: {}"), name, std::strerror(errno)));
        if (n == 0) {
            if (begin < end)
                readLine({buffer.get() + begin, end - begin});
            return;
        }
        end += static_cast<std::size_t>(n);
        while (true) {
            const char* data = buffer.get();
            const void* found = std::memchr(data + begin, '\n', end - begin);
            if (!found)
                break;
            const auto stop = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            if (stop - begin > LongestListLine + 1) // its '\r' not counted
                throw Exception(fmt::format(FMT_COMPILE("{}:{}: Řádek je delší než {} bajtů."),
                                            name, number + 1, LongestListLine));
            readLine({data + begin, stop - begin});
            begin = stop + 1;
        }
        if (end - begin > LongestListLine + 1)
            throw Exception(fmt::format(FMT_COMPILE("{}:{}: Řádek je delší než {} bajtů."), name,
                                        number + 1, LongestListLine));
        std::memmove(buffer.get(), buffer.get() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
}
