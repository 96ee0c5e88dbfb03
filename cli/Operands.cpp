#include "Operands.h"

#include <algorithm>
#include <cstring>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressBits.h"
#include "CommaList.h"
#include "PlanRequest.h"
#include "SysUtils.h"

// The messages are formatted by {fmt} with compiled formats: only the code for the fields
// they use is built in, and none of the locale support of its other formats, which would
// bring the C++ library's locale machinery into the program.

namespace {

// network/length of a network, "10.0.0.0/24", "2001:db8::/48".
std::string NetworkName(const TIp4Network& network) {
    return fmt::format(FMT_COMPILE("{}/{}"), DottedText(network.Network()).View(), network.Length);
}

std::string NetworkName(const TIp6Network& network) {
    return fmt::format(FMT_COMPILE("{}/{}"), Ip6Text(network.Network()).View(), network.Length);
}

std::uint32_t ReadSplitLengthIn(std::string_view text, std::uint32_t longest) {
    std::uint32_t length = 0;
    if (!ReadPrefixLength(text.starts_with('/') ? text.substr(1) : text, 0, longest, length)) {
        throw Exception(PrefixLengthMessage(SplitLengthRefused, text, longest));
    }
    return length;
}

// The name of a request "NAME:REQUEST", the blanks around both removed, and the request
// left in item; empty when item has no ':'. A name IsRequestName refuses raises Exception.
std::string_view TakeRequestName(std::string_view& item) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::string_view name = TrimBlanks(item.substr(0, colon));
    if (!IsRequestName(name)) {
        throw Exception(fmt::format(
            FMT_COMPILE("Neplatný název požadavku: „{}“. Název má 1 až {} znaků: písmena, "
                        "i s diakritikou, číslice, „-“, „_“ a „.“."),
            name, LongestRequestName));
    }
    item = TrimBlanks(item.substr(colon + 1));
    return name;
}

// Each item of a comma-separated list, the blanks around it removed, to readItem, its name
// (TakeRequestName) to names when it is not null; an empty item refuses the whole list with
// listMessage.
template <class ReadItem>
void ReadListItems(std::string_view text, std::string (*listMessage)(std::string_view),
                   TRequestNames* names, ReadItem readItem) {
    ReadCommaList(text, [&](std::string_view item) {
        if (item.empty())
            throw Exception(listMessage(text));
        const std::string_view name = TakeRequestName(item);
        if (names)
            names->push_back(name);
        readItem(item);
    });
}

} // namespace

std::uint32_t ReadSplitLength(std::string_view text) {
    std::uint32_t length = 0;
    if (text.find('.') == std::string_view::npos) {
        if (!ReadIp4PrefixLength(text.starts_with('/') ? text.substr(1) : text, length)) {
            throw Exception(PrefixLengthMessage(SplitLengthRefused, text, 32));
        }
        return length;
    }
    // A dotted mask, read as the window reads masks.
    std::uint32_t mask = 0;
    const int ones = TryParseDottedQuad(text, mask) ? ContiguousMaskLength(mask) : -1;
    if (ones < 0)
        throw Exception(fmt::format(FMT_COMPILE("Neplatná maska pro dělení: „{}“."), text));
    return static_cast<std::uint32_t>(ones);
}

std::uint32_t ReadIp6SplitLength(std::string_view text) {
    return ReadSplitLengthIn(text, LongestIp6PrefixLength);
}

namespace {

std::string SplitTooShortMessage(std::string_view networkName, std::uint32_t subnetLength,
                                 std::uint32_t networkLength) {
    return fmt::format(
        FMT_COMPILE("Síť {} nelze rozdělit na sítě /{}: délka prefixu musí být alespoň {}."),
        networkName, subnetLength, networkLength);
}

} // namespace

std::string SplitTooShortMessage(const TIp4Network& network, std::uint32_t subnetLength) {
    return SplitTooShortMessage(NetworkName(network), subnetLength, network.Length);
}

std::string SplitTooShortMessage(const TIp6Network& network, std::uint32_t subnetLength) {
    return SplitTooShortMessage(NetworkName(network), subnetLength, network.Length);
}

bool IsRequestName(std::string_view name) noexcept {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i, ++characters) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool ascii = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                           byte == '.';
        if (ascii)
            continue;
        // U+00C0..U+017F is C3 80 to C5 BF in UTF-8; × is C3 97 and ÷ C3 B7.
        if (byte < 0xC3 || byte > 0xC5 || i + 1 == name.size())
            return false;
        const auto next = static_cast<unsigned char>(name[++i]);
        if (next < 0x80 || next > 0xBF || (byte == 0xC3 && (next == 0x97 || next == 0xB7)))
            return false;
    }
    return characters >= 1 && characters <= LongestRequestName;
}

std::vector<TPlanRequest> ParsePlanRequests(std::string_view text, TRequestNames* names) {
    std::vector<TPlanRequest> requests;
    const auto listMessage = [](std::string_view list) {
        return fmt::format(FMT_COMPILE("Neplatný seznam počtů hostitelů: „{}“."), list);
    };
    ReadListItems(text, listMessage, names,
                  [&](std::string_view item) { requests.push_back(ReadPlanRequest(item, false)); });
    return requests;
}

std::vector<std::uint32_t> ParseIp6PlanLengths(std::string_view text, TRequestNames* names) {
    std::vector<std::uint32_t> lengths;
    const auto listMessage = [](std::string_view list) {
        return fmt::format(FMT_COMPILE("Neplatný seznam délek prefixu: „{}“."), list);
    };
    ReadListItems(text, listMessage, names, [&](std::string_view item) {
        lengths.push_back(ReadPlanRequest(item, true).Length);
    });
    return lengths;
}

std::string PlanListOfFile(TLineReader& lines, std::string_view name,
                           std::vector<std::size_t>* requestLines) {
    std::string list;
    std::string_view text;
    for (TLineReader::TRead read; (read = lines.Next(text)) != TLineReader::TRead::End;) {
        if (read == TLineReader::TRead::TooLong) {
            throw Exception(
                fmt::format(FMT_COMPILE("{}:{}: {}"), name, lines.Number(), LineTooLongMessage()));
        }
        const std::string_view line = LineEntry(text);
        if (line.empty())
            continue;
        ReadCommaList(line, [&](std::string_view item) {
            if (item.empty()) {
                throw Exception(
                    fmt::format(FMT_COMPILE("{}:{}: Prázdný požadavek v seznamu: „{}“."), name,
                                lines.Number(), line));
            }
            // A name is refused here, where its file and line are known.
            try {
                std::string_view request = item;
                TakeRequestName(request);
            } catch (const Exception& e) {
                throw Exception(
                    fmt::format(FMT_COMPILE("{}:{}: {}"), name, lines.Number(), e.Message()));
            }
            if (!list.empty())
                list += ',';
            list += item;
            if (requestLines)
                requestLines->push_back(lines.Number());
        });
    }
    return list;
}

namespace {

// "č. 2" and, for a named request, " „lab“".
std::string RequestName(std::size_t request, const TRequestNames& names) {
    const std::string_view name = request <= names.size() ? names[request - 1] : "";
    return name.empty() ? fmt::format(FMT_COMPILE("č. {}"), request)
                        : fmt::format(FMT_COMPILE("č. {} „{}“"), request, name);
}

} // namespace

std::string UnplacedRequestMessage(const TIp4Network& network,
                                   std::span<const TPlanRequest> requests,
                                   const TUnplacedRequest& unplaced, const TRequestNames& names) {
    const TPlanRequest& request = requests[unplaced.Request - 1];
    const std::string which = RequestName(unplaced.Request, names);
    if (request.Hosts == 0) {
        return fmt::format(FMT_COMPILE("Požadavek {} (síť /{}) se do sítě {} nevejde."), which,
                           request.Length, NetworkName(network));
    }
    if (unplaced.Length == 0) {
        return fmt::format(FMT_COMPILE("Požadavek {} (hostitelů: {}) se do sítě {} nevejde."),
                           which, request.Hosts, NetworkName(network));
    }
    return fmt::format(FMT_COMPILE("Požadavek {} (hostitelů: {}, síť /{}) se do sítě {} nevejde."),
                       which, request.Hosts, unplaced.Length, NetworkName(network));
}

std::string UnplacedRequestMessage(const TIp6Network& network,
                                   std::span<const std::uint32_t> lengths,
                                   const TUnplacedRequest& unplaced, const TRequestNames& names) {
    return fmt::format(FMT_COMPILE("Požadavek {} (síť /{}) se do sítě {} nevejde."),
                       RequestName(unplaced.Request, names), lengths[unplaced.Request - 1],
                       NetworkName(network));
}

void ReadStreamLine(std::string_view line, TStreamLine& result) {
    result.Input = line;
    if (ReadPlainIp4Network(line, result.Entry.Ip4)) { // most lines: no comment, no blanks
        result.Entry.Kind = TEntryKind::Ip4Network;
        result.Kind = TLineKind::Read;
        return;
    }
    const std::string_view entry = LineEntry(line);
    if (entry.empty()) {
        result.Kind = TLineKind::Skipped;
        return;
    }
    try {
        ReadAddressText(entry, StreamLinePlace, result.Entry);
        result.Kind = TLineKind::Read;
    } catch (const Exception& e) {
        result.Kind = TLineKind::Refused;
        result.Message = e.Message();
    }
}
