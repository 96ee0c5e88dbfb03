// What an address text means, as one string to compare: the tests of the address grammar and
// of the command line's operands read texts through it.
#pragma once

#include <string>
#include <string_view>

#include "AddressBits.h"
#include "AddressText.h"
#include "Ip6Address.h"
#include "SysUtils.h"

// What a text means, read in place: "address mask length" of an IPv4 network, "address
// /length" of an IPv6 one, "first-last" of a range, or the refusal's message.
inline std::string Meaning(const TAddressEntry& entry) {
    switch (entry.Kind) {
    case TEntryKind::Ip4Network:
        return std::to_string(entry.Ip4.Address) + " " + std::to_string(entry.Ip4.Mask) + " " +
               std::to_string(entry.Ip4.Length);
    case TEntryKind::Ip6Network:
        return std::string(Ip6Text(entry.Ip6.Address).View()) + " /" +
               std::to_string(entry.Ip6.Length);
    case TEntryKind::Ip4Range:
        return std::string(DottedText(entry.Range4.First).View()) + "-" +
               std::string(DottedText(entry.Range4.Last).View());
    case TEntryKind::Ip6Range:
        return std::string(Ip6Text(entry.Range6.First).View()) + "-" +
               std::string(Ip6Text(entry.Range6.Last).View());
    }
    return {};
}

// What a text means (Meaning), or the message it is refused with, read in place.
inline std::string MeaningOf(std::string_view text, const TTextPlace& place = OperandsPlace) {
    TAddressEntry entry;
    try {
        ReadAddressText(text, place, entry);
    } catch (const Exception& e) {
        return e.Message();
    }
    return Meaning(entry);
}

// The same of ADDRESS and MASK given as two texts.
inline std::string MeaningOf(std::string_view address, std::string_view mask) {
    TAddressEntry entry;
    try {
        ReadAddressText(address, mask, entry);
    } catch (const Exception& e) {
        return e.Message();
    }
    return Meaning(entry);
}
