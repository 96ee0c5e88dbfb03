#include "AddressList.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressText.h"
#include "LineReader.h"
#include "SysUtils.h"

void ReadListLine(std::string_view line, TAddressLists& lists) {
    const std::string_view text = LineEntry(line);
    if (text.empty())
        return;
    TAddressEntry entry;
    ReadAddressText(text, ListLinePlace, entry);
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

void ReadList(int fd, std::string_view name, TAddressLists& lists) {
    TLineReader lines(fd, name, "Seznam");
    std::string_view line;
    for (TLineReader::TRead read; (read = lines.Next(line)) != TLineReader::TRead::End;) {
        try {
            if (read == TLineReader::TRead::TooLong)
                throw Exception(LineTooLongMessage());
            ReadListLine(line, lists);
        } catch (const Exception& e) {
            throw Exception(
                fmt::format(FMT_COMPILE("{}:{}: {}"), name, lines.Number(), e.Message()));
        }
    }
}
