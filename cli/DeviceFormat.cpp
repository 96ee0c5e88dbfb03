#include "DeviceFormat.h"

#include <algorithm>

#include "AddressBits.h"
#include "SysUtils.h"

using namespace std::string_view_literals;

namespace {

// What each format is called and how long a name it takes: ipset's names hold 31 bytes,
// nftables' 255, and the routers' are kept to 63, which every one of them takes. nftables and
// ipset keep a set of each family: the name with "_v4" or "_v6" after it.
struct TDeviceRule {
    TDevice Device;
    std::string_view Name;
    std::size_t MaxName; ///< of the name the user gives, the family's suffix left room
    bool FamilySets;
};
constexpr TDeviceRule DeviceRules[] = {
    {TDevice::Nft, "nft", 252, true},     {TDevice::Ipset, "ipset", 28, true},
    {TDevice::Ios, "ios", 63, false},     {TDevice::IosAcl, "ios-acl", 63, false},
    {TDevice::Junos, "junos", 63, false}, {TDevice::RouterOs, "routeros", 63, false},
};

const TDeviceRule& RuleOf(TDevice device) noexcept {
    return DeviceRules[static_cast<std::size_t>(device)];
}

constexpr std::string_view FamilySuffix(int family) noexcept {
    return family == 4 ? "_v4"sv : "_v6"sv;
}

// The words of nftables' language that its parser never reads as a name where a table's
// name stands (nftables 1.0 and later); a set's name always ends in a family's suffix, which
// no word of the language has.
constexpr std::string_view NftWords[] = {
    "accept",   "add",      "ah",       "all",         "arp",        "auto-merge", "bridge",
    "cgroup",   "chain",    "comment",  "comp",        "constant",   "continue",   "counter",
    "cpu",      "create",   "ct",       "day",         "dccp",       "define",     "delete",
    "describe", "destroy",  "device",   "devices",     "dnat",       "drop",       "dst",
    "dup",      "dynamic",  "ecn",      "element",     "elements",   "esp",        "ether",
    "expires",  "export",   "exthdr",   "fib",         "flags",      "flow",       "flowtable",
    "flush",    "frag",     "fwd",      "gc-interval", "geneve",     "get",        "goto",
    "gre",      "gretap",   "handle",   "hbh",         "hook",       "hour",       "ibriport",
    "ibrname",  "icmp",     "icmpv6",   "igmp",        "iif",        "iifgroup",   "iifname",
    "iiftype",  "import",   "include",  "index",       "inet",       "insert",     "interval",
    "ip",       "ip6",      "ipsec",    "jhash",       "jump",       "last",       "limit",
    "list",     "log",      "map",      "mark",        "masquerade", "meta",       "meter",
    "mh",       "monitor",  "netdev",   "nftrace",     "notrack",    "numgen",     "obriport",
    "obrname",  "offload",  "oif",      "oifgroup",    "oifname",    "oiftype",    "osf",
    "pkttype",  "policy",   "position", "priority",    "queue",      "quota",      "random",
    "redefine", "redirect", "reject",   "rename",      "replace",    "reset",      "return",
    "rt",       "rt0",      "rt2",      "rtclassid",   "rule",       "ruleset",    "sctp",
    "secmark",  "set",      "size",     "skgid",       "skuid",      "snat",       "socket",
    "srh",      "symhash",  "synproxy", "table",       "tcp",        "th",         "time",
    "timeout",  "tproxy",   "tunnel",   "type",        "typeof",     "udp",        "udplite",
    "undefine", "update",   "vlan",     "vmap",        "vxlan",      "xt",
};

// A name every device takes as one word, never as a number, a keyword's look-alike or an
// option: an ASCII letter, then ASCII letters, digits, '_', '.' and '-'.
bool IsPlainName(std::string_view name) noexcept {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    });
}

std::string NameProblem(const TDeviceRule& rule, std::string_view what, std::string_view option,
                        std::string_view name) {
    const std::string quoted = "„" + std::string(name) + "“";
    if (!IsPlainName(name))
        return std::string(what) + " " + quoted + " ve volbě " + std::string(option) + " formát " +
               std::string(rule.Name) +
               " nepřijme: jméno začíná písmenem bez diakritiky a dál má jen taková písmena, "
               "číslice a znaky _ . -";
    if (name.size() > rule.MaxName)
        return std::string(what) + " " + quoted + " je pro formát " + std::string(rule.Name) +
               " příliš dlouhé (nejvýše " + std::to_string(rule.MaxName) + " znaků)";
    return {};
}

// A network as devices write it: ADDRESS/LENGTH, or the address alone for a single one where
// bareHost (nftables and RouterOS show a single IPv4 address so).
struct TDeviceNetwork : TPiece {
    TShortText<Ip6TextCapacity> Address;
    std::uint32_t Length;
    bool Bare;

    TDeviceNetwork(std::uint32_t network, std::uint32_t length, bool bareHost) noexcept
        : Length(length), Bare(bareHost && length == 32) {
        const TShortText<15> dotted = DottedText(network);
        std::copy(dotted.Text, dotted.Text + dotted.Size, Address.Text);
        Address.Size = dotted.Size;
    }
    TDeviceNetwork(const TIp6Address& network, std::uint32_t length, bool bareHost) noexcept
        : Address(Ip6Text(network)), Length(length), Bare(bareHost && length == 128) {}

    static constexpr std::size_t Room() noexcept { return Ip6TextCapacity + 4; }
    char* WriteTo(char* at) const noexcept {
        at = TWriter::Place(at, Address);
        if (Bare)
            return at;
        *at++ = '/';
        return TWriter::Place(at, TDecimal{Length});
    }
};

// The wildcard form of an IPv4 access list entry: "any", "host A" or "A WILDCARD"; IPv6
// access lists take "any", "host A" or A/LENGTH.
void PutAclAddress(TWriter& w, std::uint32_t network, std::uint32_t length) {
    if (length == 0)
        w.Put("any"sv);
    else if (length == 32)
        w.Put("host "sv, DottedText(network));
    else
        w.Put(DottedText(network), ' ', DottedText(~MaskOfLength(length)));
}
void PutAclAddress(TWriter& w, const TIp6Address& network, std::uint32_t length) {
    if (length == 0)
        w.Put("any"sv);
    else if (length == 128)
        w.Put("host "sv, Ip6Text(network));
    else
        w.Put(TDeviceNetwork(network, length, false));
}

// An access list entry after its action: "ip SOURCE DESTINATION", the other side "any".
template <class TAddress>
void PutAclEntry(TWriter& w, const TDeviceCommand& command, int family, const TAddress& network,
                 std::uint32_t length) {
    w.Put(command.Deny ? "deny "sv : "permit "sv, family == 4 ? "ip "sv : "ipv6 "sv);
    if (command.Destination)
        w.Put("any "sv);
    PutAclAddress(w, network, length);
    if (!command.Destination)
        w.Put(" any"sv);
}

// The lines that begin a family's section of the formats that have one.
void PutSectionHeader(TWriter& w, const TDeviceCommand& command, int family) {
    switch (*command.Device) {
    case TDevice::IosAcl:
        if (family == 4)
            w.Put("ip access-list extended "sv, command.Name, '\n');
        else
            w.Put("ipv6 access-list "sv, command.Name, '\n');
        break;
    case TDevice::RouterOs:
        w.Put(family == 4 ? "/ip"sv : "/ipv6"sv, " firewall address-list\n"sv);
        break;
    default:
        break;
    }
}

std::string_view PrefixListKeyword(int family) noexcept {
    return family == 4 ? "ip prefix-list "sv : "ipv6 prefix-list "sv;
}

// ipset's hash:net takes prefix lengths from 1 on: the whole space is written as its halves.
constexpr std::uint32_t UpperHalf(std::uint32_t) noexcept {
    return std::uint32_t{1} << 31;
}
constexpr TIp6Address UpperHalf(const TIp6Address&) noexcept {
    return {std::uint64_t{1} << 63, 0};
}
template <class TAddress, class TEach>
void ForEachIpsetNetwork(const TAddress& network, std::uint32_t length, TEach each) {
    if (length != 0) {
        each(network, length);
        return;
    }
    each(TAddress{}, 1u);
    each(UpperHalf(network), 1u);
}

// One change's line: removed (or added) network of family.
template <class TAddress>
void PutChange(TWriter& w, const TDeviceCommand& command, int family, bool removed,
               const TAddress& network, std::uint32_t length) {
    switch (*command.Device) {
    case TDevice::Nft:
        w.Put(removed ? "delete"sv : "add"sv, " element inet "sv, command.Table, ' ', command.Name,
              FamilySuffix(family), " { "sv, TDeviceNetwork(network, length, true), " }\n"sv);
        break;
    case TDevice::Ipset:
        ForEachIpsetNetwork(network, length, [&](const TAddress& half, std::uint32_t bits) {
            w.Put(removed ? "del "sv : "add "sv, command.Name, FamilySuffix(family), ' ',
                  TDeviceNetwork(half, bits, false), '\n');
        });
        break;
    case TDevice::Ios:
        if (removed)
            w.Put("no "sv);
        w.Put(PrefixListKeyword(family), command.Name, command.Deny ? " deny "sv : " permit "sv,
              TDeviceNetwork(network, length, false), '\n');
        break;
    case TDevice::IosAcl:
        w.Put(removed ? " no "sv : " "sv);
        PutAclEntry(w, command, family, network, length);
        w.Put('\n');
        break;
    case TDevice::Junos:
        w.Put(removed ? "delete"sv : "set"sv, " policy-options prefix-list "sv, command.Name, ' ',
              TDeviceNetwork(network, length, false), '\n');
        break;
    case TDevice::RouterOs:
        if (removed)
            w.Put("remove [find list="sv, command.Name, " address="sv,
                  TDeviceNetwork(network, length, family == 4), "]\n"sv);
        else
            w.Put("add list="sv, command.Name, " address="sv,
                  TDeviceNetwork(network, length, family == 4), '\n');
        break;
    }
}

// ipset's sets hold 65,536 entries unless told; a block list may hold far more. The size is
// a bound, not memory taken, and the same for every output, so that "create -exist" of a
// later output finds the set it made before.
constexpr std::uint64_t IpsetMaxElements = std::uint64_t{1} << 24;

// Largest sequence number an IOS prefix list takes.
constexpr std::uint64_t MaxSequence = 4294967294;
constexpr std::uint64_t SequenceStep = 5;

} // namespace

std::optional<TDevice> DeviceOf(std::string_view name) noexcept {
    for (const TDeviceRule& rule : DeviceRules)
        if (rule.Name == name)
            return rule.Device;
    return std::nullopt;
}

std::string DeviceNameList() {
    std::string names;
    for (const TDeviceRule& rule : DeviceRules)
        names.append(names.empty() ? "" : ", ").append(rule.Name);
    return names;
}

std::string DeviceCommandProblem(const TDeviceCommand& command) {
    if (!command.Device) {
        if (!command.Name.empty() || !command.Table.empty() || command.Destination || command.Deny)
            return "volby --name, --table, --destination a --deny patří k --format";
        return {};
    }
    const TDeviceRule& rule = RuleOf(*command.Device);
    const TDevice device = *command.Device;
    if (command.Name.empty())
        return "formát " + std::string(rule.Name) + " potřebuje jméno: --name JMÉNO";
    if (std::string problem = NameProblem(rule, "jméno", "--name", command.Name); !problem.empty())
        return problem;
    if (device == TDevice::Nft) {
        if (command.Table.empty())
            return "formát nft potřebuje tabulku: --table TABULKA";
        if (std::string problem = NameProblem(rule, "jméno tabulky", "--table", command.Table);
            !problem.empty())
            return problem;
        if (std::find(std::begin(NftWords), std::end(NftWords), command.Table) !=
            std::end(NftWords))
            return "jméno tabulky „" + std::string(command.Table) +
                   "“ je slovo jazyka nftables, které nft jako jméno nepřečte";
    } else if (!command.Table.empty()) {
        return "volba --table patří k --format nft";
    }
    if (command.Destination && device != TDevice::IosAcl)
        return "volba --destination patří k --format ios-acl";
    if (command.Deny && device != TDevice::Ios && device != TDevice::IosAcl)
        return "volba --deny patří k --format ios a ios-acl";
    return {};
}

TDeviceWriter::TDeviceWriter(TOutput& out, const TDeviceCommand& command)
    : FOut(out), FCommand(command), FBothSets(RuleOf(*command.Device).FamilySets) {
    if (*command.Device == TDevice::Nft) {
        TWriter w(FOut);
        w.Put("table inet "sv, command.Table, " {\n"sv);
    }
}

void TDeviceWriter::Open(int family) {
    if (FFamily == family)
        return;
    if (FBothSets && family == 6 && FFamily == 0)
        Open(4); // the IPv4 set, empty, comes first
    if (FFamily == 4)
        Close();
    FFamily = family;
    FSequence = 0;
    TWriter w(FOut);
    switch (*FCommand.Device) {
    case TDevice::Nft:
        w.Put("\tset "sv, FCommand.Name, FamilySuffix(family), " {\n\t\ttype "sv,
              family == 4 ? "ipv4_addr"sv : "ipv6_addr"sv, "\n\t\tflags interval\n"sv);
        break;
    case TDevice::Ipset:
        w.Put("create "sv, FCommand.Name, FamilySuffix(family), " hash:net family "sv,
              family == 4 ? "inet"sv : "inet6"sv, " maxelem "sv, TDecimal{IpsetMaxElements},
              " -exist\nflush "sv, FCommand.Name, FamilySuffix(family), '\n');
        break;
    default:
        PutSectionHeader(w, FCommand, family);
        break;
    }
}

void TDeviceWriter::Close() {
    if (*FCommand.Device != TDevice::Nft)
        return;
    TWriter w(FOut);
    if (FElements)
        w.Put("\n\t\t}\n"sv);
    w.Put("\t}\n"sv);
    FElements = false;
}

std::uint64_t TDeviceWriter::NextSequence() {
    FSequence += SequenceStep;
    if (FSequence > MaxSequence)
        throw Exception("sitomer-cli: Seznam prefixů " + std::string(FCommand.Name) +
                        " by měl víc položek, než kolik pořadových čísel IOS má (" +
                        std::to_string(MaxSequence / SequenceStep) + ").");
    return FSequence;
}

template <class TAddress>
void TDeviceWriter::AddOf(int family, const TAddress& network, std::uint32_t length) {
    Open(family);
    switch (*FCommand.Device) {
    case TDevice::Nft: {
        TWriter w(FOut);
        w.Put(FElements ? ",\n\t\t\t"sv : "\t\telements = {\n\t\t\t"sv,
              TDeviceNetwork(network, length, true));
        FElements = true;
        break;
    }
    case TDevice::Ios: {
        const std::uint64_t sequence = NextSequence();
        TWriter w(FOut);
        w.Put(PrefixListKeyword(family), FCommand.Name, " seq "sv, TDecimal{sequence},
              FCommand.Deny ? " deny "sv : " permit "sv, TDeviceNetwork(network, length, false),
              '\n');
        break;
    }
    default: {
        TWriter w(FOut);
        PutChange(w, FCommand, family, false, network, length);
        break;
    }
    }
}

void TDeviceWriter::Add(std::uint32_t network, std::uint32_t length) {
    AddOf(4, network, length);
}
void TDeviceWriter::Add(const TIp6Address& network, std::uint32_t length) {
    AddOf(6, network, length);
}

void TDeviceWriter::End() {
    if (FBothSets)
        Open(6);
    if (FFamily != 0)
        Close();
    if (*FCommand.Device == TDevice::Nft) {
        TWriter w(FOut);
        w.Put("}\n"sv);
    }
}

namespace {

template <class TAddress>
void WriteFamilyChange(TOutput& out, const TDeviceCommand& command, int family,
                       const TNetworkChange<TAddress>& change) {
    if (change.Removed.empty() && change.Added.empty())
        return;
    const auto each = [&](const std::vector<TNetworkOf<TAddress>>& networks, bool removed) {
        for (const TNetworkOf<TAddress>& network : networks) {
            if (out.Stopped())
                return;
            TWriter w(out);
            PutChange(w, command, family, removed, network.Address, network.Length);
        }
    };
    {
        TWriter w(out);
        PutSectionHeader(w, command, family);
    }
    each(change.Removed, true);
    each(change.Added, false);
}

} // namespace

void WriteDeviceChange(TOutput& out, const TDeviceCommand& command,
                       const TNetworkChange<std::uint32_t>& change4,
                       const TNetworkChange<TIp6Address>& change6) {
    WriteFamilyChange(out, command, 4, change4);
    WriteFamilyChange(out, command, 6, change6);
}
