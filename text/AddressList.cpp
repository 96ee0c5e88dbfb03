#include "AddressList.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressText.h"
#include "LineReader.h"
#include "SysUtils.h"

void ReadListLine(std::string_view line, TAddressLists& lists) {
    TSubnetValues network;
    if (ReadPlainIp4Network(line, network)) { // most lines of a long list
        lists.Ipv4.push_back({network.Network(), network.Broadcast()});
        return;
    }
    const std::string_view text = LineEntry(line);
    if (text.empty())
        return;
    TAddressEntry entry;
    ReadAddressText(text, ListLinePlace, entry);
    AddEntry(entry, lists);
}

void AddEntry(const TAddressEntry& entry, TAddressLists& lists) {
    switch (entry.Kind) {
    case TEntryKind::Ip4Network:
        lists.Ipv4.push_back({entry.Ip4.Network(), entry.Ip4.Broadcast()});
        break;
    case TEntryKind::Ip6Network:
        lists.Ipv6.push_back({entry.Ip6.Network(), entry.Ip6.LastAddress()});
        break;
    case TEntryKind::Ip4Range:
        lists.Ipv4.push_back(entry.Range4);
        break;
    case TEntryKind::Ip6Range:
        lists.Ipv6.push_back(entry.Range6);
        break;
    }
}

namespace {

// Notes where the entry that line added to lists came from, if it added one.
void NoteOrigin(std::string_view line, std::size_t number, std::uint32_t list,
                const TAddressLists& lists, std::size_t ipv4Before, TListOrigins& origins) {
    if (origins.Ipv4.size() + origins.Ipv6.size() == lists.Ipv4.size() + lists.Ipv6.size())
        return; // a blank or comment line
    std::vector<TEntryOrigin>& family =
        lists.Ipv4.size() != ipv4Before ? origins.Ipv4 : origins.Ipv6;
    const std::string_view text = LineEntry(line);
    const std::string_view label = LineComment(line);
    family.push_back({origins.Texts.size(), static_cast<std::uint32_t>(text.size()),
                      static_cast<std::uint32_t>(number), list,
                      static_cast<std::uint32_t>(label.size())});
    origins.Texts.append(text).append(label);
}

} // namespace

void ReadList(int fd, std::string_view name, TAddressLists& lists, TListOrigins* origins,
              std::uint32_t list) {
    TLineReader lines(fd, name, "Seznam");
    std::string_view line;
    for (TLineReader::TRead read; (read = lines.Next(line)) != TLineReader::TRead::End;) {
        try {
            if (read == TLineReader::TRead::TooLong)
                throw Exception(LineTooLongMessage());
            const std::size_t ipv4Before = lists.Ipv4.size();
            ReadListLine(line, lists);
            if (origins)
                NoteOrigin(line, lines.Number(), list, lists, ipv4Before, *origins);
        } catch (const Exception& e) {
            throw Exception(
                fmt::format(FMT_COMPILE("{}:{}: {}"), name, lines.Number(), e.Message()));
        }
    }
}

void ReadListEntries(int fd, std::string_view name,
                     const std::function<void(const TListEntry&)>& take) {
    TLineReader lines(fd, name, "Seznam");
    std::string_view line;
    for (TLineReader::TRead read; (read = lines.Next(line)) != TLineReader::TRead::End;) {
        TListEntry entry;
        try {
            if (read == TLineReader::TRead::TooLong)
                throw Exception(LineTooLongMessage());
            const std::string_view text = LineEntry(line);
            if (text.empty())
                continue;
            ReadAddressText(text, ListLinePlace, entry.Entry);
        } catch (const Exception& e) {
            throw Exception(
                fmt::format(FMT_COMPILE("{}:{}: {}"), name, lines.Number(), e.Message()));
        }
        entry.Line = static_cast<std::uint32_t>(lines.Number());
        entry.Comment = LineComment(line);
        take(entry);
    }
}
