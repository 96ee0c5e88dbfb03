// Lists of addresses, as firewall, block and route lists hold them: one entry a line, a
// network (ADDRESS/MASK, ADDRESS MASK; host bits set stand for the network), a range
// FIRST-LAST of one family, or a lone address; blank lines and comments skipped. Read into
// ranges of each family, to be merged, excluded and intersected.
#pragma once

#include <cstddef>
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

/// Reads one line of a list (without its line break and CR) into lists: its entry
/// (LineEntry) by ReadAddressText, ListLinePlace; a network as its range. Raises Exception with
/// the reason for a line it cannot take.
void ReadListLine(std::string_view line, TAddressLists& lists);

/// Reads every line of the list on fd into lists by TLineReader, name naming it in messages
/// ("-" for standard input). Raises Exception "NAME:LINE: reason" for the first line refused
/// (one over the bound: LineTooLongMessage), and "NAME: Seznam nelze číst: <the system's
/// reason>." when the list cannot be read.
void ReadList(int fd, std::string_view name, TAddressLists& lists);
