#include "Options.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "AddressText.h"
#include "Help.h"
#include "Output.h"
#include "Report.h"
#include "ReverseRun.h"

namespace {

enum class TOption {
    Json,
    Check,
    Invert,
    NoFilename,
    WithFilename,
    Merge,
    Diff,
    Overlaps,
    Count,
    Ranges,
    Addresses,
    Help,
    Version,
    Split,
    Plan,
    PlanFile,
    Exclude,
    Intersect,
    Fields,
    Grep,
    Reserve,
    Nat64,
    SixToFour,
    Mapped,
    Teredo,
    Eui64,
    UniqueLocal,
    Random,
    Nat64Prefix,
    UlaTime,
    UlaId,
    Length,
    Distinct,
    Private,
    Label,
    Lookup,
    Format,
    DeviceName,
    Table,
    Destination,
    Deny,
    ReverseZones,
    Ptr,
};

// Every option: its name, its letter (grep's where grep has the option), and whether it takes
// a value. Options with a value have no letter, so letters can be bundled ("-cH").
struct TOptionEntry {
    std::string_view Name;
    char Letter;
    bool TakesValue;
    TOption Option;
};
constexpr TOptionEntry OptionTable[] = {
    {"--json", 0, false, TOption::Json},
    {"--fields", 0, true, TOption::Fields},
    {"--check", 'q', false, TOption::Check},
    {"--split", 0, true, TOption::Split},
    {"--plan", 0, true, TOption::Plan},
    {"--plan-file", 0, true, TOption::PlanFile},
    {"--merge", 0, false, TOption::Merge},
    {"--exclude", 0, true, TOption::Exclude},
    {"--intersect", 0, true, TOption::Intersect},
    {"--grep", 0, true, TOption::Grep},
    {"--invert", 'v', false, TOption::Invert},
    {"--no-filename", 0, false, TOption::NoFilename},
    {"--with-filename", 'H', false, TOption::WithFilename},
    {"--diff", 0, false, TOption::Diff},
    {"--overlaps", 0, false, TOption::Overlaps},
    {"--count", 'c', false, TOption::Count},
    {"--ranges", 0, false, TOption::Ranges},
    {"--addresses", 0, false, TOption::Addresses},
    {"--help", 'h', false, TOption::Help},
    {"--version", 'V', false, TOption::Version},
    {"--reserve", 0, true, TOption::Reserve},
    {"--nat64", 0, false, TOption::Nat64},
    {"--nat64-prefix", 0, true, TOption::Nat64Prefix},
    {"--6to4", 0, false, TOption::SixToFour},
    {"--mapped", 0, false, TOption::Mapped},
    {"--teredo", 0, false, TOption::Teredo},
    {"--eui64", 0, false, TOption::Eui64},
    {"--ula", 0, false, TOption::UniqueLocal},
    {"--ula-time", 0, true, TOption::UlaTime},
    {"--ula-id", 0, true, TOption::UlaId},
    {"--random", 0, true, TOption::Random},
    {"--length", 0, true, TOption::Length},
    {"--distinct", 0, false, TOption::Distinct},
    {"--private", 0, false, TOption::Private},
    {"--label", 0, false, TOption::Label},
    {"--lookup", 0, true, TOption::Lookup},
    {"--format", 0, true, TOption::Format},
    {"--name", 0, true, TOption::DeviceName},
    {"--table", 0, true, TOption::Table},
    {"--destination", 0, false, TOption::Destination},
    {"--deny", 0, false, TOption::Deny},
    {"--reverse-zones", 0, false, TOption::ReverseZones},
    {"--ptr", 0, true, TOption::Ptr},
};

// The IPv6 helper each option without a value of its own starts, and the helper that each
// of the helpers' options belongs to.
struct TIp6Option {
    TOption Option;
    TIp6Command::THelper Helper;
    bool Starts; ///< the option is the helper itself, not one of its options
};
constexpr TIp6Option Ip6Options[] = {
    {TOption::Nat64, TIp6Command::Nat64, true},
    {TOption::SixToFour, TIp6Command::SixToFour, true},
    {TOption::Mapped, TIp6Command::Mapped, true},
    {TOption::Teredo, TIp6Command::Teredo, true},
    {TOption::Eui64, TIp6Command::Eui64, true},
    {TOption::UniqueLocal, TIp6Command::UniqueLocal, true},
    {TOption::Random, TIp6Command::Random, true},
    {TOption::Nat64Prefix, TIp6Command::Nat64, false},
    {TOption::UlaTime, TIp6Command::UniqueLocal, false},
    {TOption::UlaId, TIp6Command::UniqueLocal, false},
    {TOption::Length, TIp6Command::Random, false},
    {TOption::Distinct, TIp6Command::Random, false},
    {TOption::Private, TIp6Command::Random, false},
};

// The name of the option of table that starts helper.
std::string_view HelperName(TIp6Command::THelper helper) noexcept {
    for (const TIp6Option& ip6 : Ip6Options)
        if (ip6.Starts && ip6.Helper == helper)
            for (const TOptionEntry& entry : OptionTable)
                if (entry.Option == ip6.Option)
                    return entry.Name;
    return {};
}

// The edit distance of a and b: insertions, deletions, substitutions and swaps of two
// neighbours ("mrege" is one swap from "merge"), each counting one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

// "; myslíte NAME?" for the name of table nearest to typed, or nothing when none is near.
template <class TTable, class TName>
std::string Suggestion(std::string_view typed, const TTable& table, TName name) {
    // Near enough to be a slip of the fingers: at most two edits, and fewer than a third of
    // the name, so that a short name is not offered for anything short.
    std::string_view nearest;
    std::size_t nearestDistance = 3;
    for (const auto& entry : table) {
        const std::string_view candidate = entry.*name;
        const std::size_t distance = EditDistance(typed, candidate);
        if (distance < nearestDistance && distance * 3 < candidate.size()) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest.empty() ? std::string() : "; myslíte " + std::string(nearest) + "?";
}

// Reads the option at arguments[i] into given (a letter bundle gives several) and the value
// of an option that takes one: after '=' in the same argument, or the next argument (i then
// moves on). Returns the usage error's status, or 0.
int ReadOption(std::span<const char* const> arguments, std::size_t& i,
               std::vector<const TOptionEntry*>& given, std::string_view& value) {
    const std::string_view arg = arguments[i];
    if (!arg.starts_with("--")) {
        for (std::size_t at = 1; at < arg.size(); ++at) {
            const char letter = arg[at];
            const auto option =
                std::find_if(std::begin(OptionTable), std::end(OptionTable),
                             [&](const TOptionEntry& s) { return s.Letter == letter; });
            if (option == std::end(OptionTable) && at > 1)
                return UsageError("neznámá volba „-" + std::string(1, letter) + "“ v „" +
                                  std::string(arg) + "“");
            if (option == std::end(OptionTable)) {
                // An operand that begins with '-' ("-1.0.0.0") is one after "--"; a long
                // option with one '-' ("-json") is told its name.
                const bool operand =
                    arg[1] == '.' || arg[1] == ':' || (arg[1] >= '0' && arg[1] <= '9');
                return UsageError("neznámá volba „" + std::string(arg) + "“" +
                                  (operand ? "; operand, který začíná „-“, zadejte až za --"
                                           : Suggestion(arg, OptionTable, &TOptionEntry::Name)));
            }
            given.push_back(&*option);
        }
        return 0;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const auto option = std::find_if(std::begin(OptionTable), std::end(OptionTable),
                                     [&](const TOptionEntry& s) { return s.Name == name; });
    if (option == std::end(OptionTable)) {
        return UsageError("neznámá volba „" + std::string(name) + "“" +
                          Suggestion(name, OptionTable, &TOptionEntry::Name));
    }
    if (!option->TakesValue && equals != std::string_view::npos)
        return UsageError("volba " + std::string(name) + " nebere hodnotu");
    if (option->TakesValue) {
        if (equals != std::string_view::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            return UsageError("volba " + std::string(name) + " potřebuje hodnotu");
    }
    given.push_back(&*option);
    return 0;
}

// True when text reads as a request of --plan ("20", "/26", "kancelar:20"), never as an
// ADDRESS.
bool LooksLikeRequest(std::string_view text) {
    text = text.substr(text.find(':') + 1);
    if (text.starts_with('/'))
        text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True when the operands after --plan's list are more requests and then NETWORK, as in
// "--plan 50 20 10 10.0.0.0/8": requests separated by blanks instead of commas.
bool AreSpacedRequests(const std::vector<std::string_view>& operands) {
    return operands.size() >= 2 &&
           std::all_of(operands.begin(), operands.end() - 1,
                       [](std::string_view item) { return LooksLikeRequest(TrimBlanks(item)); });
}

// The hint for requests separated by blanks: the list they meant, joined by commas.
std::string PlanCommasHint(std::string_view list, const std::vector<std::string_view>& operands) {
    std::string requests(list);
    for (std::size_t i = 0; i + 1 < operands.size(); ++i)
        requests.append(",").append(operands[i]);
    return "požadavky volby --plan se oddělují čárkami, ne mezerami: --plan " + requests + " " +
           std::string(operands.back());
}

// The forms of an answer that fit the operation: --count of the lines of --grep, or of a set
// result, a network, a range or a --diff; --ranges or --addresses of a set result or a
// --diff, alone. Returns the usage error's status, or 0.
int CheckAnswerForm(TCommand& command, bool sets, bool ranges, bool addresses) {
    const bool diff = command.Operation == TCommand::Diff;
    if (command.Answer.Count && !sets && !diff && command.Operation != TCommand::Compute &&
        command.Operation != TCommand::LineFilter)
        return UsageError("volba --count počítá řádky --grep, nebo výsledek --merge, "
                          "--exclude, --intersect, --diff, rozsahu nebo sítě");
    if (ranges || addresses) {
        if (!sets && !diff)
            return UsageError("volby --ranges a --addresses mění jen výsledek --merge, "
                              "--exclude, --intersect a --diff");
        if ((ranges && addresses) || command.Json || command.Fields || command.Answer.Count)
            return UsageError("volby --ranges a --addresses nelze spojit spolu ani s --json, "
                              "--fields a --count");
        command.Answer.Shape = ranges ? TSetShape::Ranges : TSetShape::Addresses;
    }
    return 0;
}

// --format writes the networks of one result, as no other form. Returns the usage error's
// status, or 0.
int CheckDeviceForm(const TCommand& command, bool ranges, bool addresses) {
    if (const std::string problem = DeviceCommandProblem(command.Device); !problem.empty())
        return UsageError(problem);
    if (!command.Device.Device)
        return 0;
    if (command.Operation == TCommand::Stream || command.Operation == TCommand::LineFilter ||
        command.Operation == TCommand::Overlaps || command.Operation == TCommand::Ip6Helper)
        return UsageError("volba --format píše výsledek --merge, --exclude, --intersect, --diff, "
                          "--split, --plan, rozsahu nebo sítě");
    if (command.Json || command.Fields || command.Answer.Count || ranges || addresses)
        return UsageError("volbu --format nelze spojit s --json, --fields, --count, --ranges "
                          "ani --addresses");
    return 0;
}

// --reverse-zones writes the zones of a network, a range or a list result; --ptr a zone file.
// Returns the usage error's status, or 0.
int CheckReverseForm(const TCommand& command, bool ranges, bool addresses) {
    const bool ptr = command.Operation == TCommand::Ptr;
    if (!command.ReverseZones && !ptr)
        return 0;
    if (command.ReverseZones && command.Operation != TCommand::Compute &&
        command.Operation != TCommand::Sets)
        return UsageError("volba --reverse-zones píše zóny sítě, rozsahu nebo výsledku --merge, "
                          "--exclude a --intersect");
    if (command.Answer.Count || ranges || addresses || command.Device.Device ||
        (ptr && (command.Json || command.Fields)))
        return UsageError(ptr ? "volbu --ptr nelze spojit s --json, --fields, --count, --ranges, "
                                "--addresses ani --format"
                              : "volbu --reverse-zones nelze spojit s --count, --ranges, "
                                "--addresses ani --format");
    if (ptr) {
        TPtrTemplate names;
        if (const std::string problem = names.Read(command.PtrTemplate); !problem.empty())
            return UsageError("volba --ptr: " + problem);
    }
    return 0;
}

} // namespace

std::optional<int> ReadCommand(std::span<const char* const> arguments, TCommand& command) {
    bool optionsEnded = false;
    bool merge = false;
    bool grep = false;
    std::string_view grepOption; // the first option given that only --grep takes
    // The first option given that only one IPv6 helper takes, and that helper.
    std::string_view ip6Option;
    TIp6Command::THelper ip6Owner = TIp6Command::None;
    bool ranges = false, addresses = false;
    bool reserveGiven = false;
    // --split, --plan, --plan-file, --merge, --grep, --diff, --overlaps, --lookup, --ptr and
    // the IPv6 helpers
    int operations = 0;
    std::vector<const TOptionEntry*> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            command.Operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        given.clear();
        std::string_view value;
        if (const int status = ReadOption(arguments, i, given, value))
            return status;
        for (const TOptionEntry* option : given) {
            switch (option->Option) {
            case TOption::Json:
                command.Json = true;
                break;
            case TOption::Check:
                command.Check = true;
                break;
            case TOption::Invert:
            case TOption::NoFilename:
            case TOption::WithFilename:
            case TOption::Label:
                if (grepOption.empty())
                    grepOption = option->Name;
                if (option->Option == TOption::Invert)
                    command.Grep.Invert = true;
                else if (option->Option == TOption::Label)
                    command.Grep.Label = true;
                else
                    command.Grep.Names = option->Option == TOption::NoFilename
                                             ? TGrepCommand::Never
                                             : TGrepCommand::Always;
                break;
            case TOption::Merge:
                merge = true;
                ++operations;
                break;
            case TOption::Diff:
            case TOption::Overlaps:
                command.Operation =
                    option->Option == TOption::Diff ? TCommand::Diff : TCommand::Overlaps;
                ++operations;
                break;
            case TOption::Count:
                command.Answer.Count = true;
                break;
            case TOption::Ranges:
                ranges = true;
                break;
            case TOption::Addresses:
                addresses = true;
                break;
            case TOption::ReverseZones:
                command.ReverseZones = true;
                break;
            case TOption::Destination:
                command.Device.Destination = true;
                break;
            case TOption::Deny:
                command.Device.Deny = true;
                break;
            case TOption::Help: {
                TOutput out(STDOUT_FILENO);
                out.Append(UsageText);
                out.Append(HelpText);
                return Finish(out, 0);
            }
            case TOption::Version: {
                TOutput out(STDOUT_FILENO);
                out.Append(VersionText);
                return Finish(out, 0);
            }
            case TOption::Split:
            case TOption::Plan:
            case TOption::PlanFile:
                ++operations;
                command.Operation =
                    option->Option == TOption::Split ? TCommand::Split : TCommand::Plan;
                (option->Option == TOption::PlanFile ? command.PlanFile : command.Argument) = value;
                if (option->Option == TOption::PlanFile && value.empty())
                    return UsageError("volba --plan-file potřebuje jméno souboru");
                break;
            case TOption::Grep:
                grep = true;
                ++operations;
                command.Grep.List = value;
                break;
            case TOption::Reserve: {
                const auto reserve = ReservationOfName(value);
                if (!reserve)
                    return UsageError("neznámé pravidlo rezervace „" + std::string(value) +
                                      "“ (známá: " + std::string(ReservationNames()) + ")");
                command.Reserve = *reserve;
                reserveGiven = true;
                break;
            }
            case TOption::Exclude:
                command.Lists.Excluded.push_back(value);
                break;
            case TOption::Intersect:
                command.Lists.Intersected.push_back(value);
                break;
            case TOption::Format:
                command.Device.Device = DeviceOf(value);
                if (!command.Device.Device)
                    return UsageError("neznámý formát „" + std::string(value) +
                                      "“ ve volbě --format (známé: " + DeviceNameList() + ")");
                break;
            case TOption::DeviceName:
                command.Device.Name = value;
                break;
            case TOption::Table:
                command.Device.Table = value;
                break;
            case TOption::Lookup:
                ++operations;
                command.Operation = TCommand::Lookup;
                command.LookupList = value;
                break;
            case TOption::Ptr:
                ++operations;
                command.Operation = TCommand::Ptr;
                command.PtrTemplate = value;
                break;
            case TOption::Nat64:
            case TOption::SixToFour:
            case TOption::Mapped:
            case TOption::Teredo:
            case TOption::Eui64:
            case TOption::UniqueLocal:
            case TOption::Random:
            case TOption::Nat64Prefix:
            case TOption::UlaTime:
            case TOption::UlaId:
            case TOption::Length:
            case TOption::Distinct:
            case TOption::Private: {
                const TIp6Option& ip6 =
                    *std::find_if(std::begin(Ip6Options), std::end(Ip6Options),
                                  [&](const TIp6Option& o) { return o.Option == option->Option; });
                if (ip6.Starts) {
                    ++operations;
                    command.Operation = TCommand::Ip6Helper;
                    command.Ip6.Helper = ip6.Helper;
                } else if (ip6Option.empty() || ip6Owner == command.Ip6.Helper) {
                    ip6Option = option->Name;
                    ip6Owner = ip6.Helper;
                }
                switch (option->Option) {
                case TOption::Random:
                    command.Ip6.RandomCount = value;
                    break;
                case TOption::Nat64Prefix:
                    command.Ip6.Nat64Prefix = value;
                    break;
                case TOption::UlaTime:
                    command.Ip6.UlaTime = value;
                    break;
                case TOption::UlaId:
                    command.Ip6.UlaId = value;
                    break;
                case TOption::Length:
                    command.Ip6.RandomLength = value;
                    break;
                case TOption::Distinct:
                    command.Ip6.Distinct = true;
                    break;
                case TOption::Private:
                    command.Ip6.Private = true;
                    break;
                default:
                    break;
                }
                break;
            }
            case TOption::Fields: {
                if (value == "help") { // the keys it takes, a line each
                    TOutput out(STDOUT_FILENO);
                    for (const std::string& name : TFieldList::Names())
                        TWriter(out).Put(std::string_view(name), '\n');
                    return Finish(out, 0);
                }
                std::string unknown;
                command.Fields = TFieldList::Read(value, unknown);
                if (!command.Fields && unknown.empty())
                    return UsageError("prázdné jméno pole ve volbě --fields „" +
                                      std::string(value) + "“");
                if (const std::string refusal = TFieldList::RefusalOf(unknown);
                    !command.Fields && !refusal.empty())
                    return UsageError(refusal);
                if (!command.Fields)
                    return UsageError("neznámé pole „" + unknown + "“ ve volbě --fields" +
                                      Suggestion(unknown, KeyNames, &TKeyName::Name));
                break;
            }
            }
        }
    }
    const bool plan = command.Operation == TCommand::Plan;
    const bool lists = !command.Lists.Excluded.empty() || !command.Lists.Intersected.empty();
    const bool sets = merge || (lists && !plan);
    if (operations > 1 || (sets && operations == 1 && !merge))
        return UsageError("zadejte jen jednu z voleb --split, --plan, --plan-file, --merge, "
                          "--grep, --diff, --overlaps, --lookup, --ptr, --nat64, --6to4, "
                          "--mapped, --teredo, --eui64, --ula a --random");
    if (!ip6Option.empty() && ip6Owner != command.Ip6.Helper)
        return UsageError("volba " + std::string(ip6Option) + " patří k " +
                          std::string(HelperName(ip6Owner)));
    if (!grep && !grepOption.empty())
        return UsageError("volba " + std::string(grepOption) + " patří k --grep");
    if (plan && !command.Lists.Intersected.empty())
        return UsageError("volbu --intersect nelze spojit s --plan");
    if (grep)
        command.Operation = TCommand::LineFilter;
    if (reserveGiven && (sets || (command.Operation != TCommand::Compute && !plan)))
        return UsageError("volba --reserve patří jen k výpočtu sítě a k --plan a --plan-file");
    if (const int status = CheckAnswerForm(command, sets, ranges, addresses))
        return status;
    if (grep) {
        command.Grep.Files = command.Operands;
        command.Grep.Json = command.Json;
        command.Grep.Check = command.Check;
        command.Grep.Count = command.Answer.Count;
        if (command.Grep.Label && (command.Grep.Invert || command.Grep.Count))
            return UsageError("volbu --label nelze spojit s --invert ani --count");
        const bool fileIsInput = command.Operands.empty() ||
                                 std::count(command.Operands.begin(), command.Operands.end(), "-");
        if (command.Grep.List == "-" && fileIsInput)
            return UsageError("standardní vstup lze číst jen jednou");
    } else if (command.Operation == TCommand::Diff || command.Operation == TCommand::Overlaps) {
        if (command.Operation == TCommand::Diff && command.Operands.size() != 2)
            return UsageError("volba --diff potřebuje dva seznamy: STARÝ a NOVÝ");
        if (std::count(command.Operands.begin(), command.Operands.end(), "-") > 1)
            return UsageError("standardní vstup lze jako seznam číst jen jednou");
    } else if (command.Operation == TCommand::Lookup) {
        if (command.Answer.Count || ranges || addresses || command.Device.Device ||
            command.ReverseZones)
            return UsageError("volbu --lookup lze spojit jen s --json, --fields a --check");
        const bool fileIsInput = command.Operands.empty() ||
                                 std::count(command.Operands.begin(), command.Operands.end(), "-");
        if (command.LookupList == "-" && fileIsInput)
            return UsageError("standardní vstup lze číst jen jednou");
    } else if (command.Operation == TCommand::Ptr) {
        if (command.Operands.empty())
            return UsageError("volba --ptr potřebuje síť IPv4 nebo adresy IPv6");
    } else if (sets) {
        command.Operation = TCommand::Sets;
        command.Lists.Lists = command.Operands;
        // Standard input holds one list: it cannot be read a second time.
        std::size_t standardInputs = command.Operands.empty() ? 1 : 0;
        for (const auto* names :
             {&command.Operands, &command.Lists.Excluded, &command.Lists.Intersected})
            standardInputs +=
                static_cast<std::size_t>(std::count(names->begin(), names->end(), "-"));
        if (standardInputs > 1)
            return UsageError("standardní vstup lze jako seznam číst jen jednou");
    } else if (command.Operation == TCommand::Ip6Helper) {
        // Each helper counts its operands itself.
    } else if (command.Operands.size() == 1 && command.Operands[0] == "-") {
        if (operations > 0)
            return UsageError("'-' čte sítě ke spočítání; nelze ji spojit s --split ani --plan");
        command.Operation = TCommand::Stream;
    } else if (plan && command.PlanFile.empty() && AreSpacedRequests(command.Operands)) {
        return UsageError(PlanCommasHint(command.Argument, command.Operands));
    } else if (command.Operands.empty() || command.Operands.size() > 2) {
        return UsageError("očekávána SÍŤ: ADRESA/MASKA, nebo ADRESA a MASKA");
    } else if ((command.PlanFile == "-") +
                   std::count(command.Lists.Excluded.begin(), command.Lists.Excluded.end(), "-") +
                   (command.PlanFile == "-" && command.Operands.size() == 2 &&
                    command.Operands[1] == "-") >
               1) {
        return UsageError("standardní vstup lze číst jen jednou");
    }
    if (const int status = CheckDeviceForm(command, ranges, addresses))
        return status;
    if (const int status = CheckReverseForm(command, ranges, addresses))
        return status;
    return std::nullopt;
}
