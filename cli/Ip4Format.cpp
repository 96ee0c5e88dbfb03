#include "Ip4Format.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "AddressBits.h"
#include "FormatParts.h"
#include "Record.h"

using namespace std::string_view_literals;

namespace {

// In the order of TIp4AddressKind.
constexpr TKindWords KindWords[] = {
    {"this-network", "tato síť (RFC 791)"},
    {"private-use", "privátní (RFC 1918)"},
    {"shared-address-space", "sdílený adresní prostor (RFC 6598)"},
    {"loopback", "loopback (RFC 1122)"},
    {"link-local", "link-local (RFC 3927)"},
    {"ietf-protocol-assignments", "přiděleno protokolům IETF (RFC 6890)"},
    {"documentation", "dokumentace (RFC 5737)"},
    {"as112", "AS112 (RFC 7535)"},
    {"amt", "AMT (RFC 7450)"},
    {"deprecated-6to4-relay", "zrušený 6to4 relay anycast (RFC 7526)"},
    {"benchmarking", "testování výkonu (RFC 2544)"},
    {"multicast", "multicast (RFC 5771)"},
    {"reserved", "rezervovaná (RFC 1112)"},
    {"limited-broadcast", "omezený broadcast (RFC 919)"},
    {"public", "veřejná"},
};
static_assert(std::size(KindWords) == static_cast<std::size_t>(TIp4AddressKind::Public) + 1);

// The address with its octets in reverse order, as the reverse-DNS name lists them.
std::uint32_t ReversedOctets(std::uint32_t address) {
    return address >> 24 | (address >> 8 & 0xFF00u) | (address << 8 & 0xFF0000u) | address << 24;
}

// The split table's columns: "network/length  broadcast  first  last  hosts".
constexpr std::size_t NetworkColumn = 19, AddressColumn = 16;
constexpr std::string_view SubnetCaptions[] = {"Síť", "Broadcast", "První IP", "Poslední IP",
                                               "Počet IP"};
void PutSubnetHeader(TWriter& out) {
    PutPadded(out, SubnetCaptions[0], NetworkColumn);
    for (int i = 1; i < 4; ++i)
        PutPadded(out, SubnetCaptions[i], AddressColumn);
    out.Put(SubnetCaptions[4]);
    out.Put('\n');
}

} // namespace

void PutSubnetRow(TWriter& out, const TIp4Network& s, THostReservation reserve) {
    const std::size_t network = out.PutDotted(s.Network());
    out.Put('/');
    SeparateAfter(out, network + 1 + out.PutNumber(s.Length), NetworkColumn);
    const TNetworkHosts hosts = HostsOf(s, reserve);
    for (const std::uint32_t address : {s.Broadcast(), hosts.First, hosts.Last})
        SeparateAfter(out, out.PutDotted(address), AddressColumn);
    out.PutNumber(hosts.Count);
    out.Put('\n');
}

// The keys of one computation: each address under two keys, its dotted text and its binary
// digits. A value is made only when it is shown.
void PutSubnetKeys(TRecord& r, const TIp4Network& s, THostReservation reserve) {
    const TNetworkHosts hosts = HostsOf(s, reserve);
    const std::uint32_t address = s.Address, network = s.Network(), broadcast = s.Broadcast();
    const auto dotted = [](std::uint32_t value) { return [value] { return DottedText(value); }; };
    const auto binary = [](std::uint32_t value) { return [value] { return BinaryText(value); }; };
    const auto number = [](std::uint64_t value) { return [value] { return TDecimal{value}; }; };
    r.Values(
        ValueOf<TKey::Version>(number(4)), ValueOf<TKey::Address>(dotted(address)),
        ValueOf<TKey::AddressBinary>(binary(address)), ValueOf<TKey::Mask>(dotted(s.Mask)),
        ValueOf<TKey::MaskBinary>(binary(s.Mask)), ValueOf<TKey::Wildcard>(dotted(~s.Mask)),
        ValueOf<TKey::Prefix>(number(s.Length)), ValueOf<TKey::Network>(dotted(network)),
        ValueOf<TKey::NetworkBinary>(binary(network)), ValueOf<TKey::Broadcast>(dotted(broadcast)),
        ValueOf<TKey::BroadcastBinary>(binary(broadcast)),
        ValueOf<TKey::First>(dotted(hosts.First)), ValueOf<TKey::FirstBinary>(binary(hosts.First)),
        ValueOf<TKey::Last>(dotted(hosts.Last)), ValueOf<TKey::LastBinary>(binary(hosts.Last)),
        ValueOf<TKey::Hosts>(number(hosts.Count)),
        ValueOf<TKey::Kind>([address] { return KindKey(Ip4AddressKind(address)); }),
        ValueOf<TKey::Class>([address] { return Ip4AddressClass(address); }),
        ValueOf<TKey::Hex>([address] { return HexText(address); }),
        ValueOf<TKey::ReverseDns>([address] { return ReverseName(address); }));
}

TShortText<10> HexText(std::uint32_t address) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    TShortText<10> hex;
    hex.Text[0] = '0';
    hex.Text[1] = 'x';
    for (int digit = 0; digit < 8; ++digit)
        hex.Text[2 + digit] = Digits[(address >> (28 - 4 * digit)) & 15];
    hex.Size = 10;
    return hex;
}

TShortText<28> ReverseName(std::uint32_t address) {
    constexpr std::string_view Zone = ".in-addr.arpa";
    const TShortText<15> octets = DottedText(ReversedOctets(address));
    TShortText<28> name;
    std::memcpy(name.Text, octets.Text, octets.Size);
    std::memcpy(name.Text + octets.Size, Zone.data(), Zone.size());
    name.Size = octets.Size + Zone.size();
    return name;
}

std::string_view KindKey(TIp4AddressKind kind) noexcept {
    return KindWords[static_cast<std::size_t>(kind)].Key;
}

std::string_view KindCaption(TIp4AddressKind kind) noexcept {
    return KindWords[static_cast<std::size_t>(kind)].Caption;
}

void WriteTable(TOutput& output, const TIp4Network& s, THostReservation reserve) {
    const TNetworkHosts hosts = HostsOf(s, reserve);
    const auto dotted = [](std::uint32_t a) { return std::string(DottedText(a).View()); };
    const auto binary = [](std::uint32_t a) { return GroupBinary(BinaryText(a).View()); };
    struct TRow {
        std::string_view Caption;
        std::string Value;
        std::string Binary; ///< empty for the rows without a binary form
    };
    const std::uint32_t address = s.Address;
    const TRow rows[] = {
        {"IP adresa:", dotted(address), binary(address)},
        {"Maska:", dotted(s.Mask) + "/" + std::to_string(s.Length), binary(s.Mask)},
        {"Wildcard:", dotted(~s.Mask), binary(~s.Mask)},
        {"Síť:", dotted(s.Network()), binary(s.Network())},
        {"Broadcast:", dotted(s.Broadcast()), binary(s.Broadcast())},
        {"První IP:", dotted(hosts.First), binary(hosts.First)},
        {"Poslední IP:", dotted(hosts.Last), binary(hosts.Last)},
        {"Počet IP:", std::to_string(hosts.Count), {}},
        {"Druh:", std::string(KindCaption(Ip4AddressKind(address))), {}},
        {"Třída:", std::string(1, Ip4AddressClass(address)), {}},
        {"Hex:", std::string(HexText(address).View()), {}},
        {"DNS PTR:", std::string(ReverseName(address).View()), {}},
    };
    std::size_t captionWidth = 0, valueWidth = 0;
    for (const TRow& row : rows) {
        captionWidth = std::max(captionWidth, DisplayWidth(row.Caption));
        if (!row.Binary.empty())
            valueWidth = std::max(valueWidth, DisplayWidth(row.Value));
    }
    TWriter out(output);
    for (const TRow& row : rows) {
        PutPadded(out, row.Caption, captionWidth + 1);
        if (row.Binary.empty()) {
            out.Put(row.Value);
        } else {
            PutPadded(out, row.Value, valueWidth + 1);
            out.Put(row.Binary);
        }
        out.Put("\n"sv);
    }
}

void PutNetworkKeys(TRecord& record, const TIp4Network& subnet) {
    PutSubnetKeys(record, subnet);
}

void WriteSubnetRecord(TOutput& output, const TIp4Network& subnet, TFieldList* fields,
                       THostReservation reserve) {
    TRecord record(output, fields);
    PutSubnetKeys(record, subnet, reserve);
    record.End();
}

void WriteSplitHeader(TOutput& output) {
    TWriter out(output);
    PutSubnetHeader(out);
}

void WriteSplitRow(TOutput& output, const TIp4Network& subnet) {
    TWriter out(output);
    PutSubnetRow(out, subnet);
}

// The plan table's column of the hosts asked for, as wide as its caption and two blanks.
constexpr std::string_view HostsCaption = "Počet hostitelů";
constexpr std::size_t HostsColumn = 17;

void WritePlanHeader(TOutput& output, std::size_t nameWidth) {
    TWriter out(output);
    PutPlanHeader(out, nameWidth);
    PutPadded(out, HostsCaption, HostsColumn);
    PutSubnetHeader(out);
}

void WritePlanRow(TOutput& output, const TPlanEntry& entry, std::string_view name,
                  std::size_t nameWidth, THostReservation reserve) {
    TWriter out(output);
    PutRequest(out, entry.Request, name, nameWidth);
    if (entry.Request == 0) {
        SeparateAfter(out, 0, HostsColumn);
    } else if (entry.RequestedHosts == 0) { // a prefix length
        out.Put('/');
        SeparateAfter(out, 1 + out.PutNumber(entry.RequestedLength), HostsColumn);
    } else {
        SeparateAfter(out, out.PutNumber(entry.RequestedHosts), HostsColumn);
    }
    PutSubnetRow(out, entry.Subnet, reserve);
}

void WritePlanRecord(TOutput& output, const TPlanEntry& entry, TFieldList* fields,
                     std::string_view name, THostReservation reserve) {
    TRecord record(output, fields);
    if (entry.Request != 0 && entry.RequestedHosts == 0)
        PutRequestKeys(record, entry.Request, name, TKey::RequestedPrefix, entry.RequestedLength);
    else
        PutRequestKeys(record, entry.Request, name, TKey::RequestedHosts, entry.RequestedHosts);
    PutSubnetKeys(record, entry.Subnet, reserve);
    record.End();
}

void WriteNetworkLine(TOutput& output, std::uint32_t network, std::uint32_t length) {
    TWriter out(output);
    out.Put(DottedText(network), '/');
    out.PutNumber(length);
    out.Put('\n');
}
