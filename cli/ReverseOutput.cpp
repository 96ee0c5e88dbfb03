#include "ReverseOutput.h"

#include <algorithm>

#include "AddressBits.h"
#include "AddressText.h"
#include "Record.h"
#include "Results.h"
#include "ReverseZones.h"
#include "SysUtils.h"

using namespace std::string_view_literals;

namespace {

constexpr std::size_t MostLabel = 63;
constexpr std::size_t MostName = 253;

// A template's fields and what they are; the longest text each gives, for the checks.
constexpr int IpField = -1;

std::string FieldText(std::uint32_t address, int field) {
    if (field == IpField) {
        std::string text(DottedText(address).View());
        std::replace(text.begin(), text.end(), '.', '-');
        return text;
    }
    return std::to_string((address >> (8 * (4 - field))) & 255);
}

std::string FieldText(const TIp6Address& address, int field) {
    std::string text(Ip6FullText(address).View());
    if (field == IpField) {
        std::replace(text.begin(), text.end(), ':', '-');
        return text;
    }
    return text.substr(5 * static_cast<std::size_t>(field - 1), 4);
}

// Why name is no absolute host name (without its final dot), or empty.
std::string HostNameProblem(std::string_view name) {
    if (name.size() > MostName)
        return "jméno by bylo delší než " + std::to_string(MostName) + " bajtů";
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('.', start), name.size());
        const std::string_view label = name.substr(start, end - start);
        if (label.empty())
            return "jméno má prázdnou část (dvě tečky za sebou nebo tečku na začátku)";
        if (label.size() > MostLabel)
            return "část jména by byla delší než " + std::to_string(MostLabel) + " bajtů";
        if (label.front() == '-' || label.back() == '-')
            return "část jména začíná nebo končí pomlčkou";
        start = end + 1;
    }
    return {};
}

} // namespace

std::string TPtrTemplate::Read(std::string_view text) {
    FParts.clear();
    FDotted = !text.empty() && text.back() == '.';
    if (FDotted)
        text.remove_suffix(1);
    std::string literal;
    const auto flush = [&] {
        if (!literal.empty())
            FParts.push_back({std::move(literal), 0});
        literal.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            const std::size_t close = text.find('}', i);
            const std::string_view field = close == std::string_view::npos
                                               ? text.substr(i + 1)
                                               : text.substr(i + 1, close - i - 1);
            int number = 0;
            if (field == "ip")
                number = IpField;
            else if (field.size() == 1 && field[0] >= '1' && field[0] <= '8')
                number = field[0] - '0';
            if (number == 0 || close == std::string_view::npos)
                return "neznámé pole „{" + std::string(field) +
                       (close == std::string_view::npos ? "" : "}") +
                       "“ v šabloně; šablona zná {ip} a {1} až {8}";
            flush();
            FParts.push_back({{}, number});
            i = close;
            continue;
        }
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!plain)
            return "šablona smí mít jen písmena bez diakritiky, číslice, '-', '.' a pole "
                   "{ip}, {1} až {8}";
        literal.push_back(c);
    }
    flush();
    if (FParts.empty())
        return "šablona je prázdná";
    return {};
}

std::string TPtrTemplate::ProblemFor(int family) const {
    for (const TPart& part : FParts)
        if (family == 4 && part.Field > 4)
            return "pole {" + std::to_string(part.Field) + "} adresa IPv4 nemá (má {1} až {4})";
    // The longest texts the fields give; the labels fields make never begin or end with '-'.
    std::string name =
        family == 4 ? NameOf(UINT32_MAX) : NameOf(TIp6Address{UINT64_MAX, UINT64_MAX});
    name.pop_back();
    if (std::string problem = HostNameProblem(name); !problem.empty())
        return "šablona nedá jméno počítače: " + problem;
    return {};
}

std::string TPtrTemplate::NameOf(std::uint32_t address) const {
    std::string name;
    for (const TPart& part : FParts)
        name.append(part.Field == 0 ? part.Text : FieldText(address, part.Field));
    return name.append(".");
}

std::string TPtrTemplate::NameOf(const TIp6Address& address) const {
    std::string name;
    for (const TPart& part : FParts)
        name.append(part.Field == 0 ? part.Text : FieldText(address, part.Field));
    return name.append(".");
}

namespace {

std::string NetworkText(std::uint32_t network, std::uint32_t length) {
    return std::string(DottedText(network).View()) + "/" + std::to_string(length);
}
std::string NetworkText(const TIp6Address& network, std::uint32_t length) {
    return std::string(Ip6Text(network).View()) + "/" + std::to_string(length);
}

// A classless zone's keys: the parent /24 and its CNAME record of each address of the block.
void PutClasslessKeys(TRecord& record, std::uint32_t network, std::uint32_t length,
                      std::string_view zone) {
    record.Text(TKey::Parent, ClasslessParentName(network));
    record.Array(TKey::Records);
    const std::uint32_t last = network | ~MaskOfLength(length);
    for (std::uint32_t at = network;; ++at) {
        const std::string owner = std::to_string(at & 255);
        record.ItemText(owner + " CNAME " + owner + "." + std::string(zone) + ".");
        if (at == last)
            break;
    }
    record.EndArray();
}

// Each zone a line in the table, or its record: "version", "network", "zone", and for a
// classless zone its "parent" and the parent's "records".
template <class TAddress>
void WriteZonesOf(TResults& results, std::span<const TAddressRange<TAddress>> ranges) {
    const int version = std::is_same_v<TAddress, std::uint32_t> ? 4 : 6;
    TOutput& out = results.Out();
    for (const TAddressRange<TAddress>& range : ranges) {
        ForEachNetworkOfRange(range, [&](const TAddress& network, std::uint32_t length) {
            if (out.Stopped())
                return;
            const std::string text = NetworkText(network, length);
            ForEachReverseZone(
                network, length, [&](const TAddress& zone, std::uint32_t zoneLength) {
                    const std::string name = ReverseZoneName(zone, zoneLength);
                    const auto line = [&](TOutput& to) {
                        TWriter(to).Put(std::string_view(name), '\n');
                    };
                    results.Write(line, [&](TRecord& record) {
                        record.Number(TKey::Version, static_cast<std::uint64_t>(version));
                        record.Text(TKey::Network, text);
                        record.Text(TKey::Zone, name);
                        if constexpr (std::is_same_v<TAddress, std::uint32_t>) {
                            if (zoneLength > 24)
                                PutClasslessKeys(record, zone, zoneLength, name);
                        }
                    });
                });
        });
    }
}

// The PTR records of addresses first..last, all in zones of zoneLength.
template <class TAddress>
void WritePtrOf(TOutput& out, const TPtrTemplate& names, const TAddress& first,
                const TAddress& last, std::uint32_t zoneLength, std::string& origin) {
    for (TAddress at = first; !out.Stopped(); at = AddressStep::Next(at)) {
        std::string zone;
        if constexpr (std::is_same_v<TAddress, std::uint32_t>)
            zone = ReverseZoneName(zoneLength == 0 ? 0 : at & MaskOfLength(zoneLength), zoneLength);
        else
            zone = ReverseZoneName(at & Ip6MaskOfLength(zoneLength), zoneLength);
        TWriter w(out);
        if (zone != origin) {
            origin = zone;
            w.Put("$ORIGIN "sv, std::string_view(zone), ".\n"sv);
        }
        w.Put(std::string_view(ReverseOwnerName(at, zoneLength)), "\tPTR\t"sv,
              std::string_view(names.NameOf(at)), '\n');
        if (at == last)
            break;
    }
}

} // namespace

void WriteReverseZones(TResults& results, const TFamilyRanges& sets) {
    WriteZonesOf<std::uint32_t>(results, sets.Ipv4);
    WriteZonesOf<TIp6Address>(results, sets.Ipv6);
}

void WritePtrRecords(TOutput& out, const TPtrTemplate& names,
                     std::span<const std::string_view> operands, bool check) {
    std::vector<TAddressEntry> entries(operands.size());
    for (std::size_t i = 0; i < operands.size(); ++i) {
        ReadAddressText(operands[i], NetworkPlace, entries[i]);
        const int family = entries[i].Kind == TEntryKind::Ip4Network ? 4 : 6;
        if (std::string problem = names.ProblemFor(family); !problem.empty())
            throw Exception("sitomer-cli: " + problem + ".");
    }
    if (check)
        return;
    std::string origin;
    for (const TAddressEntry& entry : entries) {
        if (entry.Kind == TEntryKind::Ip4Network) {
            // The hosts: every address but the network and broadcast, both of a /31, the one
            // of a /32.
            const std::uint32_t network = entry.Ip4.Network(), length = entry.Ip4.Length;
            const std::uint32_t broadcast = network | ~MaskOfLength(length);
            const bool ends = length < 31;
            WritePtrOf(out, names, network + (ends ? 1 : 0), broadcast - (ends ? 1 : 0),
                       ReverseZoneLength(length), origin);
        } else {
            const std::uint32_t length = entry.Ip6.Length == 128 ? 64 : entry.Ip6.Length;
            WritePtrOf(out, names, entry.Ip6.Address, entry.Ip6.Address,
                       Ip6ReverseZoneLength(length), origin);
        }
    }
}
