// The IPv6 helpers: IPv4 addresses inside IPv6 ones and back (--nat64, --6to4, --mapped,
// --teredo), MAC addresses and modified EUI-64 identifiers (--eui64), unique local prefixes
// by RFC 4193 (--ula) and random addresses and subnets (--random). Each result is one record:
// a table of captioned rows, a JSON object, or chosen fields.
#include <dirent.h>
#include <nettle/sha1.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressText.h"
#include "Format.h"
#include "Ip6Embedding.h"
#include "RandomAddresses.h"
#include "Report.h"
#include "Runs.h"
#include "SysUtils.h"
#include "UniqueLocal.h"

namespace {

// One row of the table and its key in a record.
struct TFact {
    std::string_view Caption;
    TKey Key;
    std::string Value;
    bool Number = false;         ///< written in JSON as a number
    std::string TableValue = {}; ///< what the table shows in place of Value, when not empty
};

// The facts as captioned rows (the captions padded to the longest), or as one record.
void WriteFacts(TResults& results, const std::vector<TFact>& facts) {
    const auto rows = [&](TOutput& out) {
        std::vector<TCaptionedRow> rows;
        for (const TFact& fact : facts)
            rows.push_back({fact.Caption, fact.TableValue.empty() ? fact.Value : fact.TableValue});
        WriteCaptionedRows(out, rows);
    };
    results.Write(rows, [&](TRecord& record) {
        for (const TFact& fact : facts) {
            if (fact.Number)
                record.Literal(fact.Key, fact.Value);
            else
                record.Text(fact.Key, fact.Value);
        }
    });
}

std::string Dotted(std::uint32_t ipv4) {
    return std::string(DottedText(ipv4).View());
}
std::string Text(const TIp6Address& address) {
    return std::string(Ip6Text(address).View());
}
std::string NetworkText(const TIp6Network& network) {
    return fmt::format(FMT_COMPILE("{}/{}"), Ip6Text(network.Network()).View(), network.Length);
}
std::string Mac(const TMacAddress& mac) {
    const std::array<char, 17> text = MacText(mac);
    return {text.data(), text.size()};
}
// An interface identifier as the last four groups of an address: "0211:22ff:fe33:4455".
std::string InterfaceIdText(std::uint64_t id) {
    return fmt::format(FMT_COMPILE("{:04x}:{:04x}:{:04x}:{:04x}"), id >> 48, id >> 32 & 0xFFFF,
                       id >> 16 & 0xFFFF, id & 0xFFFF);
}

// One operand, an address of either family (a lone address, never a network or a range).
TAddressEntry AddressOperand(const TCommand& command, std::string_view option) {
    if (command.Operands.size() != 1)
        throw Exception(fmt::format(FMT_COMPILE("Volba {} potřebuje jednu adresu."), option));
    const TAddressEntry entry = EntryOf(command.Operands, OperandsPlace);
    const bool lone = (entry.Kind == TEntryKind::Ip4Network && entry.Ip4.Length == 32) ||
                      (entry.Kind == TEntryKind::Ip6Network && entry.Ip6.Length == 128);
    if (!lone)
        throw Exception(
            fmt::format(FMT_COMPILE("Volba {} převádí adresu, ne síť ani rozsah: „{}“."), option,
                        command.Operands[0]));
    return entry;
}

// An IPv6 network operand (or option value) read by the one grammar.
TIp6Network Ip6NetworkOf(std::string_view text, std::string_view what) {
    TAddressEntry entry;
    ReadAddressText(text, NetworkPlace, entry);
    if (entry.Kind != TEntryKind::Ip6Network)
        throw Exception(fmt::format(FMT_COMPILE("{} musí být síť IPv6: „{}“."), what, text));
    return entry.Ip6;
}

int WriteNat64(const TCommand& command, TResults& results) {
    TIp6Network prefix = Nat64WellKnownPrefix;
    if (!command.Ip6.Nat64Prefix.empty()) {
        prefix = Ip6NetworkOf(command.Ip6.Nat64Prefix, "Prefix NAT64");
        if (!IsNat64PrefixLength(prefix.Length))
            throw Exception(fmt::format(
                FMT_COMPILE("Prefix NAT64 „{}“ má délku /{}; RFC 6052 dovoluje jen /32, /40, "
                            "/48, /56, /64 a /96."),
                command.Ip6.Nat64Prefix, prefix.Length));
        if (prefix.Length > 64 && prefix.Network().Low >> 56 != 0)
            throw Exception(fmt::format(
                FMT_COMPILE("Prefix NAT64 „{}“ má nenulové bity 64 až 71; RFC 6052 je vyhrazuje "
                            "nule."),
                command.Ip6.Nat64Prefix));
    }
    const TAddressEntry entry = AddressOperand(command, "--nat64");
    std::uint32_t ipv4 = 0;
    TIp6Address ipv6;
    if (entry.Kind == TEntryKind::Ip4Network) {
        ipv4 = entry.Ip4.Address;
        ipv6 = Nat64Address(prefix, ipv4);
    } else {
        ipv6 = entry.Ip6.Address;
        const std::optional<std::uint32_t> carried = Nat64Ipv4(prefix, ipv6);
        if (!carried)
            throw Exception(
                fmt::format(FMT_COMPILE("Adresa {} nenese adresu IPv4 pod prefixem NAT64 {}."),
                            Text(ipv6), NetworkText(prefix)));
        ipv4 = *carried;
    }
    if (command.Check)
        return 0;
    WriteFacts(results, {{"IPv4:", TKey::Ipv4, Dotted(ipv4)},
                         {"IPv6:", TKey::Ipv6, Text(ipv6)},
                         {"Prefix NAT64:", TKey::Nat64Prefix, NetworkText(prefix)}});
    return Finish(results.Out(), 0);
}

// --6to4 and --mapped: an IPv4 address to the IPv6 address (or 6to4 prefix) and back.
int WriteSixToFourOrMapped(const TCommand& command, TResults& results, bool sixToFour) {
    const std::string_view option = sixToFour ? "--6to4" : "--mapped";
    const TAddressEntry entry = AddressOperand(command, option);
    std::uint32_t ipv4 = 0;
    TIp6Address ipv6;
    if (entry.Kind == TEntryKind::Ip4Network) {
        ipv4 = entry.Ip4.Address;
        ipv6 = sixToFour ? SixToFourPrefix(ipv4).Address : MappedAddress(ipv4);
    } else {
        ipv6 = entry.Ip6.Address;
        const TIpv4Embedding expected =
            sixToFour ? TIpv4Embedding::SixToFour : TIpv4Embedding::Mapped;
        if (Ipv4EmbeddingOf(ipv6) != expected)
            throw Exception(fmt::format(FMT_COMPILE("Adresa {} není {}."), Text(ipv6),
                                        sixToFour ? "adresa 6to4 (2002::/16)"
                                                  : "mapovaná adresa IPv4 (::ffff:0:0/96)"));
        ipv4 = *EmbeddedIpv4(ipv6);
    }
    if (command.Check)
        return 0;
    std::vector<TFact> facts{{"IPv4:", TKey::Ipv4, Dotted(ipv4)}};
    if (sixToFour) {
        facts.push_back({"Prefix 6to4:", TKey::Ipv6, NetworkText(SixToFourPrefix(ipv4))});
    } else {
        facts.push_back({"IPv6:", TKey::Ipv6, Text(ipv6)});
    }
    WriteFacts(results, facts);
    return Finish(results.Out(), 0);
}

// --teredo ADDRESS: its parts; --teredo SERVER CLIENT PORT: the address.
int WriteTeredo(const TCommand& command, TResults& results) {
    TTeredo parts;
    TIp6Address address;
    if (command.Operands.size() == 3) {
        const auto ipv4 = [&](std::string_view text, std::string_view what) {
            TAddressEntry entry;
            ReadAddressText(text, OperandsPlace, entry);
            if (entry.Kind != TEntryKind::Ip4Network || entry.Ip4.Length != 32)
                throw Exception(
                    fmt::format(FMT_COMPILE("{} Teredo musí být adresa IPv4: „{}“."), what, text));
            return entry.Ip4.Address;
        };
        parts.Server = ipv4(command.Operands[0], "Server");
        parts.Client = ipv4(command.Operands[1], "Klient");
        const std::string_view port = command.Operands[2];
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (error != std::errc{} || end != port.data() + port.size() || value > 65535)
            throw Exception(fmt::format(
                FMT_COMPILE("Neplatný port klienta Teredo: „{}“. Možný rozsah je 0-65535."), port));
        parts.Port = static_cast<std::uint16_t>(value);
        address = TeredoAddress(parts);
    } else if (command.Operands.size() == 1) {
        address = AddressOperand(command, "--teredo").Ip6.Address;
        const std::optional<TTeredo> read = TeredoParts(address);
        if (!read)
            throw Exception(fmt::format(FMT_COMPILE("Adresa {} není adresa Teredo (2001::/32)."),
                                        Text(address)));
        parts = *read;
    } else {
        throw Exception("Volba --teredo potřebuje adresu IPv6, nebo SERVER, KLIENTA a PORT.");
    }
    if (command.Check)
        return 0;
    WriteFacts(results, {{"IPv6:", TKey::Ipv6, Text(address)},
                         {"Server Teredo:", TKey::TeredoServer, Dotted(parts.Server)},
                         {"Klient:", TKey::Ipv4, Dotted(parts.Client)},
                         {"Port klienta:", TKey::TeredoPort, std::to_string(parts.Port), true},
                         {"Příznaky:", TKey::TeredoFlags,
                          fmt::format(FMT_COMPILE("0x{:04x}"), parts.Flags)}});
    return Finish(results.Out(), 0);
}

// --eui64 MAC [PREFIX]: the address MAC gets under a /64 (fe80::/64 unless given);
// --eui64 ADDRESS: the MAC address its interface identifier was made from.
int WriteEui64(const TCommand& command, TResults& results) {
    if (command.Operands.empty() || command.Operands.size() > 2)
        throw Exception("Volba --eui64 potřebuje adresu MAC (a prefix /64), nebo adresu IPv6.");
    const std::string_view first = command.Operands[0];
    std::optional<TMacAddress> mac = ReadMacAddress(first);
    TIp6Address address;
    if (!mac) {
        if (!ReadIp6Address(first) || command.Operands.size() == 2)
            throw Exception(fmt::format(
                FMT_COMPILE("Neplatná adresa MAC: „{}“. Zadejte šest dvojic šestnáctkových "
                            "číslic (00:11:22:33:44:55, 00-11-22-33-44-55) nebo tři čtveřice "
                            "(0011.2233.4455)."),
                first));
        address = AddressOperand(command, "--eui64").Ip6.Address;
        mac = MacOfInterfaceId(address.Low);
        if (!mac)
            throw Exception(fmt::format(
                FMT_COMPILE("Identifikátor rozhraní adresy {} není z adresy MAC (modifikované "
                            "EUI-64 má uprostřed ff:fe)."),
                Text(address)));
    } else {
        const TIp6Network prefix = command.Operands.size() == 2
                                       ? Ip6NetworkOf(command.Operands[1], "Prefix")
                                       : TIp6Network{{0xFE80000000000000, 0}, 64};
        if (prefix.Length != 64)
            throw Exception(fmt::format(
                FMT_COMPILE("Prefix pro EUI-64 musí mít délku /64, ne /{}."), prefix.Length));
        address = Eui64Address(prefix, Eui64InterfaceId(*mac));
    }
    if (command.Check)
        return 0;
    WriteFacts(results, {{"MAC adresa:", TKey::Mac, Mac(*mac)},
                         {"ID rozhraní:", TKey::InterfaceId, InterfaceIdText(address.Low)},
                         {"IPv6:", TKey::Ipv6, Text(address)}});
    return Finish(results.Out(), 0);
}

// The digits of a hexadecimal identifier with ':', '-' or '.' between any of them.
std::optional<std::uint64_t> HexIdentifier(std::string_view text, std::size_t& digits) {
    std::uint64_t value = 0;
    digits = 0;
    for (const char c : text) {
        if (c == ':' || c == '-' || c == '.')
            continue;
        const int d = HexDigitValue(c);
        if (d < 0 || ++digits > 16)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(d);
    }
    return value;
}

// This machine's identifier: the modified EUI-64 of the first network interface (by name)
// with a MAC address other than zero; nullopt when none has one.
std::optional<std::pair<std::uint64_t, std::string>> MachineIdentifier() {
    DIR* folder = opendir("/sys/class/net");
    if (!folder)
        return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && name != "lo")
            names.emplace_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream file("/sys/class/net/" + name + "/address");
        std::string text;
        if (!std::getline(file, text))
            continue;
        const std::optional<TMacAddress> mac = ReadMacAddress(text);
        if (mac && *mac != TMacAddress{})
            return std::pair{Eui64InterfaceId(*mac), name};
    }
    return std::nullopt;
}

int WriteUniqueLocal(const TCommand& command, TResults& results) {
    if (!command.Operands.empty())
        throw Exception("Volba --ula nebere žádnou adresu ani síť.");
    std::uint64_t ntpTime = 0;
    if (command.Ip6.UlaTime.empty()) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
        const auto nanoseconds =
            std::chrono::duration_cast<std::chrono::nanoseconds>(now - seconds);
        ntpTime = NtpTime(static_cast<std::uint64_t>(seconds.count()),
                          static_cast<std::uint32_t>(nanoseconds.count()));
    } else {
        // Unix seconds, with up to nine digits of fraction.
        const std::string_view text = command.Ip6.UlaTime;
        const std::size_t dot = text.find('.');
        const std::string_view whole = text.substr(0, dot);
        const std::string_view fraction =
            dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
        std::uint64_t seconds = 0;
        const auto [end, error] =
            std::from_chars(whole.data(), whole.data() + whole.size(), seconds);
        const bool digits = std::all_of(fraction.begin(), fraction.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (whole.empty() || error != std::errc{} || end != whole.data() + whole.size() ||
            !digits || fraction.size() > 9 || (dot != std::string_view::npos && fraction.empty()))
            throw Exception(fmt::format(
                FMT_COMPILE("Neplatný čas pro --ula-time: „{}“. Zadejte sekundy od roku 1970 "
                            "(1700000000 nebo 1700000000.25)."),
                text));
        std::uint32_t nanoseconds = 0;
        for (std::size_t i = 0; i < 9; ++i)
            nanoseconds = nanoseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
        ntpTime = NtpTime(seconds, nanoseconds);
    }
    std::uint64_t identifier = 0;
    std::string source;
    if (!command.Ip6.UlaId.empty()) {
        std::size_t digits = 0;
        const std::optional<std::uint64_t> id = HexIdentifier(command.Ip6.UlaId, digits);
        if (!id || (digits != 12 && digits != 16))
            throw Exception(fmt::format(
                FMT_COMPILE("Neplatný identifikátor pro --ula-id: „{}“. Zadejte EUI-64 (16 "
                            "šestnáctkových číslic) nebo adresu MAC (12)."),
                command.Ip6.UlaId));
        // A MAC address gives its modified EUI-64, as an interface identifier is made.
        identifier =
            digits == 16
                ? *id
                : Eui64InterfaceId(
                      {static_cast<std::uint8_t>(*id >> 40), static_cast<std::uint8_t>(*id >> 32),
                       static_cast<std::uint8_t>(*id >> 24), static_cast<std::uint8_t>(*id >> 16),
                       static_cast<std::uint8_t>(*id >> 8), static_cast<std::uint8_t>(*id)});
        source = "given";
    } else if (const auto machine = MachineIdentifier()) {
        identifier = machine->first;
        source = "interface:" + machine->second;
    } else {
        TSystemRandom random;
        identifier = random.Next();
        source = "random";
    }
    const std::array<std::uint8_t, 16> key = UniqueLocalKey(ntpTime, identifier);
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, key.size(), key.data());
    std::array<std::uint8_t, SHA1_DIGEST_SIZE> digest{};
    sha1_digest(&context, digest.size(), digest.data());
    const std::uint64_t globalId = UniqueLocalGlobalId(digest);
    if (command.Check)
        return 0;
    const std::string sourceCaption = source == "given" ? "zadaný"
                                      : source == "random"
                                          ? "náhodný (žádné rozhraní nemá adresu MAC)"
                                          : "z adresy MAC rozhraní " + source.substr(10);
    WriteFacts(results,
               {{"Síť:", TKey::Network, NetworkText(UniqueLocalPrefix(globalId))},
                {"Globální ID:", TKey::GlobalId, fmt::format(FMT_COMPILE("{:010x}"), globalId)},
                {"Čas NTP:", TKey::NtpTime, fmt::format(FMT_COMPILE("0x{:016x}"), ntpTime)},
                {"Identifikátor:", TKey::Identifier, InterfaceIdText(identifier)},
                {"Původ identifikátoru:", TKey::IdentifierSource, source, false, sourceCaption}});
    return Finish(results.Out(), 0);
}

// The largest count --random --distinct keeps in memory at once.
constexpr std::uint64_t MostDistinct = 1 << 20;

int WriteRandom(const TCommand& command, TResults& results) {
    const std::string_view countText = command.Ip6.RandomCount;
    std::uint64_t count = 0;
    const auto [end, error] =
        std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (error != std::errc{} || end != countText.data() + countText.size() || count == 0)
        throw Exception(fmt::format(
            FMT_COMPILE("Neplatný počet pro --random: „{}“. Počet musí být celé číslo od 1."),
            countText));
    TRandomBlocks blocks;
    bool ip6 = false;
    if (command.Ip6.Private) {
        if (!command.Operands.empty())
            throw Exception("Volba --private vybírá z privátních sítí IPv4 sama: nezadávejte síť.");
        if (command.Ip6.RandomLength.empty())
            throw Exception("Volba --private potřebuje délku prefixu: --length /N (8 až 32).");
        blocks = {{}, 8, ReadSplitLength(command.Ip6.RandomLength), 32};
        if (blocks.BlockLength < 8)
            throw Exception(fmt::format(
                FMT_COMPILE("Privátní síť IPv4 nemůže mít délku prefixu /{}: nejkratší je /8."),
                blocks.BlockLength));
    } else {
        const TAddressEntry entry = EntryOf(command.Operands, NetworkPlace);
        ip6 = entry.Kind == TEntryKind::Ip6Network;
        if (ip6)
            blocks = {entry.Ip6.Network(), entry.Ip6.Length, 128, 128};
        else
            blocks = {{0, entry.Ip4.Network()}, entry.Ip4.Length, 32, 32};
        if (!command.Ip6.RandomLength.empty()) {
            blocks.BlockLength = ip6 ? ReadIp6SplitLength(command.Ip6.RandomLength)
                                     : ReadSplitLength(command.Ip6.RandomLength);
            if (blocks.BlockLength < blocks.Length)
                throw Exception(ip6 ? SplitTooShortMessage(entry.Ip6, blocks.BlockLength)
                                    : SplitTooShortMessage(entry.Ip4, blocks.BlockLength));
        }
    }
    const std::uint32_t exponent = blocks.CountExponent();
    if (command.Ip6.Distinct) {
        if (command.Ip6.Private && count > PrivateNetworkCount(blocks.BlockLength) / 2)
            throw Exception(fmt::format(
                FMT_COMPILE("Různých privátních sítí /{} lze najednou vybrat nejvýš {}, ne {}."),
                blocks.BlockLength, PrivateNetworkCount(blocks.BlockLength) / 2, count));
        if (exponent < 64 && count > (std::uint64_t{1} << exponent))
            throw Exception(fmt::format(FMT_COMPILE("Různých výsledků je nejvýš {}, ne {}."),
                                        std::uint64_t{1} << exponent, count));
        if (count > MostDistinct)
            throw Exception(fmt::format(
                FMT_COMPILE("S --distinct lze najednou vybrat nejvýš {} výsledků, ne {}."),
                MostDistinct, count));
    }
    if (command.Check)
        return 0;
    TSystemRandom random;
    TOutput& out = results.Out();
    const bool subnets = blocks.BlockLength != blocks.FamilyLength;
    // Each result, given by the address of its block.
    const auto show = [&](const TIp6Address& at) {
        if (ip6) {
            const TIp6Network network{at, blocks.BlockLength};
            results.Write(
                [&](TOutput& to) {
                    if (subnets)
                        WriteNetworkLine(to, at, blocks.BlockLength);
                    else
                        to.Append(std::string(Ip6Text(at).View()) + '\n');
                },
                [&](TRecord& record) { PutNetworkKeys(record, network); });
        } else {
            const std::uint32_t network = static_cast<std::uint32_t>(at.Low);
            results.Write(
                [&](TOutput& to) {
                    if (subnets)
                        WriteNetworkLine(to, network, blocks.BlockLength);
                    else
                        to.Append(std::string(DottedText(network).View()) + '\n');
                },
                [&](TRecord& record) {
                    PutNetworkKeys(record, SubnetOf(network, blocks.BlockLength));
                });
        }
        return !out.Stopped();
    };
    const auto draw = [&] {
        return command.Ip6.Private
                   ? TIp6Address{0, RandomPrivateNetwork(random, blocks.BlockLength)}
                   : blocks.At(RandomIndex(random, exponent));
    };
    if (!command.Ip6.Distinct) {
        for (std::uint64_t i = 0; i < count && show(draw()); ++i) {
        }
    } else if (command.Ip6.Private) {
        // Distinct private networks, drawn again on a repeat (count is at most half of
        // them, see above), written in address order.
        std::set<TIp6Address> chosen;
        while (chosen.size() < count)
            chosen.insert(draw());
        for (const TIp6Address& at : chosen)
            if (!show(at))
                break;
    } else {
        for (const TIp6Address& index : DistinctIndexes(random, exponent, count))
            if (!show(blocks.At(index)))
                break;
    }
    return Finish(out, 0);
}

} // namespace

int RunIp6Helper(const TCommand& command, TResults& results) {
    switch (command.Ip6.Helper) {
    case TIp6Command::Nat64:
        return WriteNat64(command, results);
    case TIp6Command::SixToFour:
        return WriteSixToFourOrMapped(command, results, true);
    case TIp6Command::Mapped:
        return WriteSixToFourOrMapped(command, results, false);
    case TIp6Command::Teredo:
        return WriteTeredo(command, results);
    case TIp6Command::Eui64:
        return WriteEui64(command, results);
    case TIp6Command::UniqueLocal:
        return WriteUniqueLocal(command, results);
    case TIp6Command::Random:
        return WriteRandom(command, results);
    case TIp6Command::None:
        break;
    }
    return ExitRefused;
}
