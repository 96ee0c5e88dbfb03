#include "Format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "AddressBits.h"
#include "AddressSets.h"
#include "Ip6Embedding.h"
#include "Record.h"
#include "TextEscape.h"

using namespace std::string_view_literals;

namespace {

struct TKindWords {
    std::string_view Key, Caption;
};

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

// In the order of TIp6AddressKind.
constexpr TKindWords Ip6KindWords[] = {
    {"unspecified", "nespecifikovaná (RFC 4291)"},
    {"loopback", "loopback (RFC 4291)"},
    {"ipv4-mapped", "mapovaná IPv4 (RFC 4291)"},
    {"ipv4-ipv6-translation", "překlad IPv4/IPv6 (RFC 6052, RFC 8215)"},
    {"discard-only", "jen k zahození (RFC 6666)"},
    {"dummy-prefix", "fiktivní prefix (RFC 9780)"},
    {"ietf-protocol-assignments", "přiděleno protokolům IETF (RFC 2928)"},
    {"teredo", "Teredo (RFC 4380)"},
    {"benchmarking", "testování výkonu (RFC 5180)"},
    {"amt", "AMT (RFC 7450)"},
    {"as112", "AS112 (RFC 7534, RFC 7535)"},
    {"orchid-v2", "ORCHIDv2 (RFC 7343)"},
    {"documentation", "dokumentace (RFC 3849, RFC 9637)"},
    {"6to4", "6to4 (RFC 3056)"},
    {"segment-routing", "segment routing SID (RFC 9602)"},
    {"unique-local", "unikátní lokální (RFC 4193)"},
    {"link-local", "link-local (RFC 4291)"},
    {"multicast", "multicast (RFC 4291)"},
    {"public", "veřejná"},
    {"reserved", "rezervovaná (RFC 4291)"},
};
static_assert(std::size(Ip6KindWords) == static_cast<std::size_t>(TIp6AddressKind::Reserved) + 1);

// How an IPv6 address carries an IPv4 address, in the order of TIpv4Embedding.
constexpr TKindWords EmbeddingWords[] = {
    {"", ""},
    {"mapped", "mapovaná (RFC 4291)"},
    {"nat64", "NAT64 (RFC 6052)"},
    {"6to4", "6to4 (RFC 3056)"},
    {"teredo", "klient Teredo (RFC 4380)"},
};
static_assert(std::size(EmbeddingWords) == static_cast<std::size_t>(TIpv4Embedding::Teredo) + 1);

// Terminal columns of UTF-8 text: one per code point (captions are precomposed Latin).
std::size_t DisplayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// text, then spaces up to width columns.
void PutPadded(TWriter& out, std::string_view text, std::size_t width) {
    out.Put(text);
    const std::size_t shown = DisplayWidth(text);
    if (shown < width)
        out.PutSpaces(width - shown);
}

// Spaces after a cell of shown columns up to width columns, at least one: a cell wider than
// its column still stands apart from the next.
void SeparateAfter(TWriter& out, std::size_t shown, std::size_t width) {
    out.PutSpaces(shown < width ? width - shown : 1);
}

// The address with its octets in reverse order, as the reverse-DNS name lists them.
std::uint32_t ReversedOctets(std::uint32_t address) {
    return address >> 24 | (address >> 8 & 0xFF00u) | (address << 8 & 0xFF0000u) | address << 24;
}

// The split table's columns: "network/length  broadcast  first  last  hosts".
constexpr std::size_t NetworkColumn = 19, AddressColumn = 16;
constexpr std::string_view SubnetCaptions[] = {"Síť", "Broadcast", "První IP", "Poslední IP",
                                               "Počet IP"};

void PutSubnetRow(TWriter& out, const TIp4Network& s,
                  THostReservation reserve = THostReservation::Standard) {
    const std::size_t network = out.PutDotted(s.Network());
    out.Put('/');
    SeparateAfter(out, network + 1 + out.PutNumber(s.Length), NetworkColumn);
    const TNetworkHosts hosts = HostsOf(s, reserve);
    for (const std::uint32_t address : {s.Broadcast(), hosts.First, hosts.Last})
        SeparateAfter(out, out.PutDotted(address), AddressColumn);
    out.PutNumber(hosts.Count);
    out.Put('\n');
}

void PutSubnetHeader(TWriter& out) {
    PutPadded(out, SubnetCaptions[0], NetworkColumn);
    for (int i = 1; i < 4; ++i)
        PutPadded(out, SubnetCaptions[i], AddressColumn);
    out.Put(SubnetCaptions[4]);
    out.Put('\n');
}

// The keys of one computation: each address under two keys, its dotted text and its binary
// digits. A value is made only when it is shown.
void PutSubnetKeys(TRecord& r, const TIp4Network& s,
                   THostReservation reserve = THostReservation::Standard) {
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

// The two nibbles of every byte as the ip6.arpa name lists them, the low one first: "f.e.".
struct TByteNibbles {
    char Texts[256][4];
};

constexpr TByteNibbles MakeByteNibbles() {
    constexpr char Digits[] = "0123456789abcdef";
    TByteNibbles nibbles{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        nibbles.Texts[byte][0] = Digits[byte & 15];
        nibbles.Texts[byte][1] = '.';
        nibbles.Texts[byte][2] = Digits[byte >> 4];
        nibbles.Texts[byte][3] = '.';
    }
    return nibbles;
}

constexpr TByteNibbles ByteNibbles = MakeByteNibbles();

// The IPv6 rows' columns: "network/length  last address  count of addresses". The network
// column holds the usual subnets' texts; the last address's column its longest text.
constexpr std::size_t Ip6NetworkColumn = 26, Ip6AddressColumn = 40;
constexpr std::string_view Ip6SubnetCaptions[] = {"Síť", "Poslední adresa", "Počet adres"};

void PutIp6SubnetRow(TWriter& out, const TIp6Network& n) {
    const TShortText<Ip6TextCapacity> network = Ip6Text(n.Network());
    out.Put(network, '/');
    SeparateAfter(out, network.Size + 1 + out.PutNumber(n.Length), Ip6NetworkColumn);
    const TShortText<Ip6TextCapacity> last = Ip6Text(n.LastAddress());
    out.Put(last);
    SeparateAfter(out, last.Size, Ip6AddressColumn);
    out.Put(PowerOfTwoText(n.AddressCountExponent()), '\n');
}

void PutIp6SubnetHeader(TWriter& out) {
    PutPadded(out, Ip6SubnetCaptions[0], Ip6NetworkColumn);
    PutPadded(out, Ip6SubnetCaptions[1], Ip6AddressColumn);
    out.Put(Ip6SubnetCaptions[2], '\n');
}

// The keys of one IPv6 network. A value is made only when it is shown; each run of keys
// whose values are never null goes out in one write.
void PutIp6SubnetKeys(TRecord& r, const TIp6Network& n) {
    const TIp6Address& a = n.Address;
    const TShortText<Ip6TextCapacity> address = Ip6Text(a);
    const TIp6Address network = n.Network(), last = n.LastAddress();
    // A split's and a plan's subnets are given by their network, and a /128 is its own last
    // address: the address's text serves them.
    const auto textOf = [&a, &address](const TIp6Address& other) {
        return [&a, &address, &other] { return other == a ? address : Ip6Text(other); };
    };
    const auto number = [](std::uint64_t value) { return [value] { return TDecimal{value}; }; };
    r.Values(ValueOf<TKey::Version>(number(6)),
             ValueOf<TKey::Address>([&address] { return address; }),
             ValueOf<TKey::AddressFull>([&a] { return Ip6FullText(a); }),
             ValueOf<TKey::Prefix>(number(n.Length)), ValueOf<TKey::Network>(textOf(network)),
             ValueOf<TKey::LastAddress>(textOf(last)));
    // A count below 2^64 is a number written with the keys after it; a larger one its digits.
    const std::uint32_t exponent = n.AddressCountExponent();
    const auto kind = ValueOf<TKey::Kind>([&a] { return KindKey(Ip6AddressKind(a)); });
    const auto reverse = ValueOf<TKey::ReverseDns>([&a] { return Ip6ReverseName(a); });
    if (exponent < 64) {
        r.Values(ValueOf<TKey::Addresses>(number(std::uint64_t{1} << exponent)), kind, reverse);
    } else {
        if (r.Wants(TKey::Addresses))
            r.Literal(TKey::Addresses, PowerOfTwoText(exponent));
        r.Values(kind, reverse);
    }
    // Most addresses carry no IPv4 address: their keys are then null without looking further.
    const TIpv4Embedding embedding = Ipv4EmbeddingOf(a);
    if (embedding == TIpv4Embedding::None) {
        r.Null(TKey::Ipv4);
        r.Null(TKey::Embedding);
    } else {
        r.Values(ValueOf<TKey::Ipv4>([&a] { return DottedText(EmbeddedIpv4(a).value_or(0)); }),
                 ValueOf<TKey::Embedding>([embedding] {
                     return EmbeddingWords[static_cast<std::size_t>(embedding)].Key;
                 }));
    }
    if (const std::optional<TTeredo> teredo =
            embedding == TIpv4Embedding::Teredo ? TeredoParts(a) : std::nullopt) {
        r.Values(ValueOf<TKey::TeredoServer>([&teredo] { return DottedText(teredo->Server); }),
                 ValueOf<TKey::TeredoPort>(number(teredo->Port)));
    } else {
        r.Null(TKey::TeredoServer);
        r.Null(TKey::TeredoPort);
    }
    if (const std::optional<TMacAddress> mac = MacOfInterfaceId(a.Low)) {
        const std::array<char, 17> text = MacText(*mac);
        r.Text(TKey::Mac, std::string_view(text.data(), text.size()));
    } else {
        r.Null(TKey::Mac);
    }
    // The /64 and /48 subnets a network holds, where it holds at least one.
    for (const auto& [key, length] : {std::pair{TKey::Subnets64, 64u}, {TKey::Subnets48, 48u}}) {
        if (n.Length <= length)
            r.Literal(key, PowerOfTwoText(length - n.Length));
        else
            r.Null(key);
    }
}

} // namespace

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

TShortText<72> Ip6ReverseName(const TIp6Address& address) noexcept {
    constexpr std::string_view Zone = "ip6.arpa";
    TShortText<72> name;
    char* out = name.Text;
    for (const std::uint64_t half : {address.Low, address.High}) {
        for (int byte = 0; byte < 8; ++byte, out += 4)
            std::memcpy(out, ByteNibbles.Texts[(half >> (8 * byte)) & 255], 4);
    }
    std::memcpy(out, Zone.data(), Zone.size());
    name.Size = 72;
    return name;
}

std::string_view KindKey(TIp6AddressKind kind) noexcept {
    return Ip6KindWords[static_cast<std::size_t>(kind)].Key;
}

std::string_view KindCaption(TIp6AddressKind kind) noexcept {
    return Ip6KindWords[static_cast<std::size_t>(kind)].Caption;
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

void WriteTable(TOutput& output, const TIp6Network& network) {
    const TIp6Address& address = network.Address;
    const std::optional<std::uint32_t> ipv4 = EmbeddedIpv4(address);
    const TShortText<Ip6TextCapacity> texts[] = {Ip6Text(address), Ip6FullText(address),
                                                 Ip6Text(network.Network()),
                                                 Ip6Text(network.LastAddress())};
    char prefix[4] = {'/'};
    const char* const prefixEnd = std::to_chars(prefix + 1, prefix + 4, network.Length).ptr;
    const TShortText<15> dotted = DottedText(ipv4.value_or(0));
    const TShortText<72> reverse = Ip6ReverseName(address);
    const std::optional<TTeredo> teredo = TeredoParts(address);
    const TShortText<15> server = DottedText(teredo ? teredo->Server : 0);
    const std::string port = teredo ? std::to_string(teredo->Port) : std::string();
    const std::optional<TMacAddress> mac = MacOfInterfaceId(address.Low);
    const std::array<char, 17> macText = MacText(mac.value_or(TMacAddress{}));
    const auto subnets = [&network](std::uint32_t length) {
        return network.Length <= length ? PowerOfTwoText(length - network.Length)
                                        : std::string_view();
    };
    const TCaptionedRow rows[] = {
        {"IP adresa:", texts[0].View()},
        {"Úplný zápis:", texts[1].View()},
        {"Prefix:", {prefix, prefixEnd}},
        {"Síť:", texts[2].View()},
        {"Poslední adresa:", texts[3].View()},
        {"Počet adres:", PowerOfTwoText(network.AddressCountExponent())},
        {"Počet sítí /64:", subnets(64)},
        {"Počet sítí /48:", subnets(48)},
        {"Druh:", KindCaption(Ip6AddressKind(address))},
        {"IPv4:", ipv4 ? dotted.View() : std::string_view()},
        {"Vložení IPv4:",
         EmbeddingWords[static_cast<std::size_t>(Ipv4EmbeddingOf(address))].Caption},
        {"Server Teredo:", teredo ? server.View() : std::string_view()},
        {"Port klienta:", port},
        {"MAC adresa:",
         mac ? std::string_view(macText.data(), macText.size()) : std::string_view()},
        {"DNS PTR:", reverse.View()},
    };
    WriteCaptionedRows(output, rows);
}

void WriteCaptionedRows(TOutput& output, std::span<const TCaptionedRow> rows) {
    std::size_t captionWidth = 0;
    for (const TCaptionedRow& row : rows)
        captionWidth = std::max(captionWidth, DisplayWidth(row.Caption));
    TWriter out(output);
    for (const TCaptionedRow& row : rows) {
        if (row.Value.empty()) // a fact the address does not have
            continue;
        PutPadded(out, row.Caption, captionWidth + 1);
        out.Put(row.Value, '\n');
    }
}

void PutNetworkKeys(TRecord& record, const TIp4Network& subnet) {
    PutSubnetKeys(record, subnet);
}

void PutNetworkKeys(TRecord& record, const TIp6Network& network) {
    PutIp6SubnetKeys(record, network);
}

void WriteSubnetRecord(TOutput& output, const TIp6Network& network, TFieldList* fields) {
    TRecord record(output, fields);
    PutIp6SubnetKeys(record, network);
    record.End();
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

void WriteIp6SplitHeader(TOutput& output) {
    TWriter out(output);
    PutIp6SubnetHeader(out);
}

void WriteSplitRow(TOutput& output, const TIp6Network& subnet) {
    TWriter out(output);
    PutIp6SubnetRow(out, subnet);
}

constexpr std::string_view HostsCaption = "Počet hostitelů", NameCaption = "Název";
// Each column as wide as its caption and two blanks.
constexpr std::size_t RequestColumn = 11, HostsColumn = 17;

// The request column: its number, or "volné" for free space; then its name's column when the
// table has one.
void PutRequest(TWriter& out, std::size_t request, std::string_view name, std::size_t nameWidth) {
    constexpr std::string_view Free = "volné";
    if (request == 0) {
        out.Put(Free);
        SeparateAfter(out, DisplayWidth(Free), RequestColumn);
    } else {
        SeparateAfter(out, out.PutNumber(request), RequestColumn);
    }
    if (nameWidth != 0)
        SeparateAfter(out, PutForTerminal(out, name), nameWidth);
}

// The keys of a plan's entry before its subnet's keys.
void PutRequestKeys(TRecord& r, std::size_t request, std::string_view name, TKey key,
                    std::uint64_t requested) {
    if (request == 0) {
        r.Literal(TKey::Free, "true"sv);
    } else {
        r.Number(TKey::Request, request);
        if (!name.empty())
            r.UserText(TKey::Name, name);
        r.Number(key, requested);
    }
}

void PutPlanHeader(TWriter& out, std::size_t nameWidth) {
    PutPadded(out, "Požadavek", RequestColumn);
    if (nameWidth != 0)
        PutPadded(out, NameCaption, nameWidth);
}

std::size_t PlanNameWidth(const TRequestNames& names) {
    std::size_t longest = 0;
    for (const std::string_view name : names)
        longest = std::max(longest, DisplayWidth(name));
    return longest == 0 ? 0 : std::max(longest, DisplayWidth(NameCaption)) + 2;
}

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

void WriteIp6PlanHeader(TOutput& output, std::size_t nameWidth) {
    TWriter out(output);
    PutPlanHeader(out, nameWidth);
    PutIp6SubnetHeader(out);
}

void WritePlanRow(TOutput& output, const TIp6PlanEntry& entry, std::string_view name,
                  std::size_t nameWidth) {
    TWriter out(output);
    PutRequest(out, entry.Request, name, nameWidth);
    PutIp6SubnetRow(out, entry.Subnet);
}

void WritePlanRecord(TOutput& output, const TIp6PlanEntry& entry, TFieldList* fields,
                     std::string_view name) {
    TRecord record(output, fields);
    PutRequestKeys(record, entry.Request, name, TKey::RequestedPrefix, entry.RequestedLength);
    PutIp6SubnetKeys(record, entry.Subnet);
    record.End();
}

constexpr std::size_t InputColumn = 20;

// The input of a stream line (escaped) in its column.
void PutInput(TWriter& out, const TStreamLine& line) {
    SeparateAfter(out, PutForTerminal(out, line.Input), InputColumn);
}

// The results of a stream line, each given to its writer: an IPv4 or an IPv6 network (a
// range gives one for each of its networks), or the line's refusal.
template <class Ip4, class Ip6, class Refused>
void ForEachStreamResult(const TStreamLine& line, Ip4 ip4, Ip6 ip6, Refused refused) {
    const TAddressEntry& entry = line.Entry;
    const bool read = line.Kind == TLineKind::Read;
    if (read && entry.Kind == TEntryKind::Ip4Range) {
        ForEachNetworkOfRange(entry.Range4, [&](std::uint32_t network, std::uint32_t length) {
            ip4(TIp4Network{network, MaskOfLength(length), length});
        });
    } else if (read && entry.Kind == TEntryKind::Ip6Range) {
        ForEachNetworkOfRange(entry.Range6, [&](const TIp6Address& network, std::uint32_t length) {
            ip6(TIp6Network{network, length});
        });
    } else if (line.Kind == TLineKind::Refused) {
        refused();
    } else if (entry.Kind == TEntryKind::Ip6Network) {
        ip6(entry.Ip6);
    } else {
        ip4(entry.Ip4);
    }
}

void WriteStreamRow(TOutput& output, const TStreamLine& line) {
    ForEachStreamResult(
        line,
        [&](const TIp4Network& subnet) {
            TWriter out(output);
            PutInput(out, line);
            PutSubnetRow(out, subnet);
        },
        [&](const TIp6Network& network) {
            TWriter out(output);
            PutInput(out, line);
            PutIp6SubnetRow(out, network);
        },
        [&] {
            TWriter out(output);
            PutInput(out, line);
            PutForTerminal(out, line.Message);
            out.Put("\n"sv);
        });
}

void WriteStreamRecords(TOutput& output, const TStreamLine& line, TFieldList* fields) {
    // Each record begins with the line.
    const auto write = [&](const auto& putKeys) {
        TRecord record(output, fields);
        record.UserText(TKey::Input, line.Input);
        putKeys(record);
        record.End();
    };
    ForEachStreamResult(
        line,
        [&](const TIp4Network& subnet) {
            write([&](TRecord& record) { PutSubnetKeys(record, subnet); });
        },
        [&](const TIp6Network& network) {
            write([&](TRecord& record) { PutIp6SubnetKeys(record, network); });
        },
        [&] { write([&](TRecord& record) { record.UserText(TKey::Error, line.Message); }); });
}

void WriteNetworkLine(TOutput& output, std::uint32_t network, std::uint32_t length) {
    TWriter out(output);
    out.Put(DottedText(network), '/');
    out.PutNumber(length);
    out.Put('\n');
}

void WriteNetworkLine(TOutput& output, const TIp6Address& network, std::uint32_t length) {
    TWriter out(output);
    out.Put(Ip6Text(network), '/');
    out.PutNumber(length);
    out.Put('\n');
}
