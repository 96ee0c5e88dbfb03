// Lists of addresses, as firewall, block and route lists hold them: one entry a line, a
// network (ADDRESS/MASK, ADDRESS MASK; host bits set stand for the network), a range
// FIRST-LAST of one family, or a lone address; blank lines and lines starting with '#' are
// skipped. Read into ranges of each family, to be merged, excluded and intersected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AddressSets.h"
#include "AddressText.h"

/// The entries of lists read so far, as ranges of each family (unmerged).
struct TAddressLists {
    std::vector<TIp4Range> Ipv4;
    std::vector<TIp6Range> Ipv6;
};

/// The longest line a list may hold, its line break not counted: far above any entry, and
/// it bounds the memory a line can take.
inline constexpr std::size_t LongestListLine = 1024;

/// Reads one line of a list (without its line break; a final '\r' and the blanks around it
/// are ignored) into lists. IPv4 addresses and dotted masks as the window reads them (with
/// its messages), IPv4 prefix lengths as decimal digits 0..32, IPv6 networks as the command
/// line reads them (ReadIp6Network, with its messages); an address with ':' is IPv6. Raises
/// Exception with the reason (the user's text quoted „…“) for a line it cannot take.
void ReadListLine(std::string_view line, TAddressLists& lists);

/// Where an entry of a list was written: its list (an index the caller gives), its line and
/// its text (the line without the blanks around it), kept in TListOrigins::Texts.
struct TEntryOrigin {
    std::uint64_t Offset = 0; ///< of the text in Texts
    std::uint32_t Size = 0;
    std::uint32_t Line = 0;
    std::uint32_t List = 0;
};

/// The origins of the entries of TAddressLists, each beside its range (same family, same
/// index): for the questions that name entries, not only their addresses.
struct TListOrigins {
    std::vector<TEntryOrigin> Ipv4;
    std::vector<TEntryOrigin> Ipv6;
    std::string Texts;

    std::string_view TextOf(const TEntryOrigin& origin) const noexcept {
        return std::string_view(Texts).substr(origin.Offset, origin.Size);
    }
};

/// Reads every line of the list on fd into lists, name naming it in messages ("-" for
/// standard input). Raises Exception "NAME:LINE: reason" for the first line refused, and
/// "NAME: Seznam nelze číst: <the system's reason>." when the list cannot be read. With
/// origins, each entry's origin goes there too, its List being list.
void ReadList(int fd, std::string_view name, TAddressLists& lists, TListOrigins* origins = nullptr,
              std::uint32_t list = 0);
