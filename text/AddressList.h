// Lists of addresses, as firewall, block and route lists hold them: one entry a line, a
// network (ADDRESS/MASK, ADDRESS MASK; host bits set stand for the network), a range
// FIRST-LAST of one family, or a lone address; blank lines and comments skipped. Read into
// ranges of each family, to be merged, excluded and intersected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "AddressSets.h"
#include "AddressText.h"

/// Reads one line of a list (without its line break and CR) into lists: its entry
/// (LineEntry) by ReadAddressText, ListLinePlace; a network as its range. Raises Exception with
/// the reason for a line it cannot take.
void ReadListLine(std::string_view line, TFamilyRanges& lists);

/// Adds the addresses of entry, a network's or a range's, to lists.
void AddEntry(const TAddressEntry& entry, TFamilyRanges& lists);

/// Where an entry of a list was written: its list (an index the caller gives), its line, its
/// text (LineEntry: without its comment and the blanks around it) and its label (LineComment),
/// kept one after the other in TListOrigins::Texts.
struct TEntryOrigin {
    std::uint64_t Offset = 0; ///< of the text in Texts
    std::uint32_t Size = 0;
    std::uint32_t Line = 0;
    std::uint32_t List = 0;
    std::uint32_t LabelSize = 0; ///< of the label, after the text
};

/// The origins of the entries of TFamilyRanges, each beside its range (same family, same
/// index): for the questions that name entries, not only their addresses.
struct TListOrigins {
    std::vector<TEntryOrigin> Ipv4;
    std::vector<TEntryOrigin> Ipv6;
    std::string Texts;

    std::string_view TextOf(const TEntryOrigin& origin) const noexcept {
        return std::string_view(Texts).substr(origin.Offset, origin.Size);
    }
    /// The comment on the entry's line; empty when it has none.
    std::string_view LabelOf(const TEntryOrigin& origin) const noexcept {
        return std::string_view(Texts).substr(origin.Offset + origin.Size, origin.LabelSize);
    }
};

/// Reads every line of the list on fd into lists by TLineReader, name naming it in messages
/// ("-" for standard input). Raises Exception "NAME:LINE: reason" for the first line refused
/// (one over the bound: LineTooLongMessage), and "NAME: Seznam nelze číst: <the system's
/// reason>." when the list cannot be read. With origins, each entry's origin goes there too,
/// its List being list.
void ReadList(int fd, std::string_view name, TFamilyRanges& lists, TListOrigins* origins = nullptr,
              std::uint32_t list = 0);

/// One entry of a list as read, with where it was written and the comment after it on its
/// line (empty when none): for readers that keep more than the addresses.
struct TListEntry {
    TAddressEntry Entry;
    std::uint32_t Line = 0;
    std::string_view Comment; ///< valid during the call only
};

/// Reads every entry of the list on fd as ReadList does, with its messages, and gives each to
/// take, in the order of the list.
void ReadListEntries(int fd, std::string_view name,
                     const std::function<void(const TListEntry&)>& take);
