#include "AddressList.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "AddressText.h"
#include "IdNetworkCalculator.h"
#include "Ip6Address.h"
#include "SysUtils.h"

namespace {

// address and mask (a prefix length, or for IPv4 also a dotted mask) as the range of the
// network they give.
void AddNetwork(std::string_view address, std::string_view mask, TAddressLists& lists) {
    if (IsIp6Text(address)) {
        TIp6Network network;
        std::string refusal;
        if (!ReadIp6Network({address, mask.find('.') != std::string_view::npos, mask}, network,
                            refusal))
            throw Exception(std::move(refusal));
        lists.Ipv6.push_back({network.Network(), network.LastAddress()});
        return;
    }
    std::uint32_t bits = 0;
    if (mask.find('.') != std::string_view::npos) {
        bits = ParseDottedQuad(mask);
        if (ContiguousMaskLength(bits) < 0)
            RaiseInvalidNetworkMask();
    } else {
        std::uint32_t length = 0;
        if (!ReadPrefixLength(mask, 0, 32, length)) {
            throw Exception(fmt::format(
                FMT_COMPILE("Neplatná délka prefixu IPv4: „{}“. Možný rozsah je 0-32."), mask));
        }
        bits = MaskOfLength(length);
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
    if (entry.find('-') != std::string_view::npos) {
        TIp4Range range4;
        TIp6Range range6;
        if (ReadRange(entry, range4, range6) == TRangeFamily::Ipv6)
            lists.Ipv6.push_back(range6);
        else
            lists.Ipv4.push_back(range4);
        return;
    }
    const std::size_t blank = FindBlank(entry);
    if (blank < entry.size()) { // ADDRESS MASK, or ADDRESS /N
        std::string_view mask = TrimBlanks(entry.substr(blank));
        if (mask.starts_with('/'))
            mask.remove_prefix(1);
        if (FindBlank(mask) < mask.size()) {
            throw Exception(fmt::format(
                FMT_COMPILE("Očekávána síť, rozsah PRVNÍ-POSLEDNÍ nebo adresa, ne „{}“."), entry));
        }
        AddNetwork(entry.substr(0, blank), mask, lists);
        return;
    }
    const std::size_t slash = entry.find('/');
    if (slash != std::string_view::npos) {
        AddNetwork(entry.substr(0, slash), entry.substr(slash + 1), lists);
        return;
    }
    if (IsIp6Text(entry)) {
        const TIp6Address address = Ip6AddressOf(entry);
        lists.Ipv6.push_back({address, address});
    } else {
        const std::uint32_t address = ParseDottedQuad(entry);
        lists.Ipv4.push_back({address, address});
    }
}

namespace {

// Notes where the entry that line added to lists came from, if it added one.
void NoteOrigin(std::string_view line, std::uint32_t number, std::uint32_t list,
                const TAddressLists& lists, std::size_t ipv4Before, TListOrigins& origins) {
    std::vector<TEntryOrigin>& family =
        lists.Ipv4.size() != ipv4Before ? origins.Ipv4 : origins.Ipv6;
    if (origins.Ipv4.size() + origins.Ipv6.size() == lists.Ipv4.size() + lists.Ipv6.size())
        return; // a blank or comment line
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    const std::string_view text = TrimBlanks(line);
    family.push_back({origins.Texts.size(), static_cast<std::uint32_t>(text.size()), number, list});
    origins.Texts.append(text);
}

} // namespace

void ReadList(int fd, std::string_view name, TAddressLists& lists, TListOrigins* origins,
              std::uint32_t list) {
    constexpr std::size_t Capacity = std::size_t{1} << 16;
    static_assert(Capacity > 2 * LongestListLine);
    const std::unique_ptr<char[]> buffer(new char[Capacity]);
    std::size_t begin = 0, end = 0;
    std::size_t number = 0; // of the line being read
    const auto tooLong = [&] {
        return Exception(fmt::format(FMT_COMPILE("{}:{}: Řádek je delší než {} bajtů."), name,
                                     number + 1, LongestListLine));
    };
    const auto readLine = [&](std::string_view line) {
        ++number;
        const std::size_t ipv4Before = lists.Ipv4.size();
        try {
            ReadListLine(line, lists);
            if (origins)
                NoteOrigin(line, static_cast<std::uint32_t>(number), list, lists, ipv4Before,
                           *origins);
        } catch (const Exception& e) {
            throw Exception(fmt::format(FMT_COMPILE("{}:{}: {}"), name, number, e.Message()));
        }
    };
    while (true) {
        const ssize_t n = read(fd, buffer.get() + end, Capacity - end);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Exception(
                fmt::format(FMT_COMPILE("{}: Seznam nelze číst: {}."), name, std::strerror(errno)));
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
                throw tooLong();
            readLine({data + begin, stop - begin});
            begin = stop + 1;
        }
        if (end - begin > LongestListLine + 1)
            throw tooLong();
        std::memmove(buffer.get(), buffer.get() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
}
