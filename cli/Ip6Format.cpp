#include "Ip6Format.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "AddressBits.h"
#include "Format.h"
#include "FormatParts.h"
#include "Ip6Embedding.h"
#include "Record.h"

namespace {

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

void PutIp6SubnetHeader(TWriter& out) {
    PutPadded(out, Ip6SubnetCaptions[0], Ip6NetworkColumn);
    PutPadded(out, Ip6SubnetCaptions[1], Ip6AddressColumn);
    out.Put(Ip6SubnetCaptions[2], '\n');
}

} // namespace

void PutIp6SubnetRow(TWriter& out, const TIp6Network& n) {
    const TShortText<Ip6TextCapacity> network = Ip6Text(n.Network());
    out.Put(network, '/');
    SeparateAfter(out, network.Size + 1 + out.PutNumber(n.Length), Ip6NetworkColumn);
    const TShortText<Ip6TextCapacity> last = Ip6Text(n.LastAddress());
    out.Put(last);
    SeparateAfter(out, last.Size, Ip6AddressColumn);
    out.Put(PowerOfTwoText(n.AddressCountExponent()), '\n');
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

void PutNetworkKeys(TRecord& record, const TIp6Network& network) {
    PutIp6SubnetKeys(record, network);
}

void WriteSubnetRecord(TOutput& output, const TIp6Network& network, TFieldList* fields) {
    TRecord record(output, fields);
    PutIp6SubnetKeys(record, network);
    record.End();
}

void WriteIp6SplitHeader(TOutput& output) {
    TWriter out(output);
    PutIp6SubnetHeader(out);
}

void WriteSplitRow(TOutput& output, const TIp6Network& subnet) {
    TWriter out(output);
    PutIp6SubnetRow(out, subnet);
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

void WriteNetworkLine(TOutput& output, const TIp6Address& network, std::uint32_t length) {
    TWriter out(output);
    out.Put(Ip6Text(network), '/');
    out.PutNumber(length);
    out.Put('\n');
}
