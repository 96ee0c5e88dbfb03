/*
 * Turns lines of address text into IPv4 and IPv6 ranges, one list per family. ReadList pulls lines
 * from a descriptor, and each entry found goes through ReadLineEntry and AddEntry into the
 * caller's lists, with its origin noted if asked. ReadListEntries instead hands each parsed entry
 * to a callback and stores nothing. In both, a bad line ends the reading with an exception that
 * carries the list's name and line number.
 */
#include "AddressList.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressText.h"
#include "LineReader.h"
#include "SysUtils.h"

namespace {

// ReadListLine, entry being the entry read; returns its text (LineEntry), empty for a line
// without one.
std::string_view ReadLineEntry(std::string_view line, TFamilyRanges& lists, TAddressEntry& entry) {
    // With nothing but the network on the line, the whole line is its own text, so LineEntry can
    // be skipped.
    if (ReadPlainIp4Network(line, entry.Ip4)) { // most lines of a long list
        entry.Kind = TEntryKind::Ip4Network;
        AddEntry(entry, lists);
        return line;
    }
    const std::string_view text = LineEntry(line);
    if (text.empty())
        return text;
    // A labelled line's entry is mostly plain too ("10.0.0.0/8 # site").
    if (ReadPlainIp4Network(text, entry.Ip4))
        entry.Kind = TEntryKind::Ip4Network;
    else
        ReadAddressText(text, ListLinePlace, entry);
    AddEntry(entry, lists);
    return text;
}

// Notes where entry, read from text (LineEntry of line), was written: its text and the
// comment after it, which is searched for from the text's end (only blanks lie between).
void NoteOrigin(std::string_view line, std::string_view text, std::size_t number,
                std::uint32_t list, const TAddressEntry& entry, TListOrigins& origins) {
    // One origin is pushed for the one range AddEntry pushed to the same family, so equal indexes
    // keep matching if both vectors started level.
    const bool ipv4 = entry.Kind == TEntryKind::Ip4Network || entry.Kind == TEntryKind::Ip4Range;
    std::vector<TEntryOrigin>& family = ipv4 ? origins.Ipv4 : origins.Ipv6;
    const auto textEnd = static_cast<std::size_t>(text.data() + text.size() - line.data());
    const std::string_view label = LineComment(line.substr(textEnd));
    // The offset is taken before the append below. With 40 characters stored, a 10-character entry
    // starts at 40 and its comment at 50.
    family.push_back({origins.Texts.size(), static_cast<std::uint32_t>(text.size()),
                      static_cast<std::uint32_t>(number), list,
                      static_cast<std::uint32_t>(label.size())});
    origins.Texts.append(text).append(label);
}

} // namespace

void ReadListLine(std::string_view line, TFamilyRanges& lists) {
    TAddressEntry entry;
    ReadLineEntry(line, lists, entry);
}

void AddEntry(const TAddressEntry& entry, TFamilyRanges& lists) {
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

void ReadList(int fd, std::string_view name, TFamilyRanges& lists, TListOrigins* origins,
              std::uint32_t list) {
    TLineReader lines(fd, name, "Seznam");
    std::string_view line;
    for (TLineReader::TRead read; (read = lines.Next(line)) != TLineReader::TRead::End;) {
        try {
            // Thrown inside the try, so that this message gets the name and line number too.
            if (read == TLineReader::TRead::TooLong)
                throw Exception(LineTooLongMessage());
            TAddressEntry entry;
            const std::string_view text = ReadLineEntry(line, lists, entry);
            // Empty text means no entry was read, so entry.Kind says nothing and must not be
            // noted.
            if (origins && !text.empty())
                NoteOrigin(line, text, lines.Number(), list, entry, *origins);
        } catch (const Exception& e) {
            // Ranges from earlier lines stay in lists when this leaves the function.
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
        // Called outside the try, so an exception from the callback passes on unchanged.
        take(entry);
    }
}
