#include "Options.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AddressText.h"
#include "Help.h"
#include "Output.h"
#include "Report.h"
#include "ReverseOutput.h"

namespace {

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
        const std::string_view candidate = std::invoke(name, entry);
        const std::size_t distance = EditDistance(typed, candidate);
        if (distance < nearestDistance && distance * 3 < candidate.size()) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest.empty() ? std::string() : "; myslíte " + std::string(nearest) + "?";
}

struct TOptionName;

// The command line as its options are read: the command, and what the rules look at beyond it.
struct TReading {
    explicit TReading(TCommand& command) : Command(command) {}

    TCommand& Command;
    std::vector<const TOptionName*> Given; ///< every option, in the order given
    int Operations = 0;                    ///< options that each make an operation
    bool Merge = false;
    bool Ranges = false, Addresses = false;
    bool Reserve = false; ///< --reserve given
    enum { None, Help, Version, FieldNames } Answer = None;
    std::string Refusal; ///< why an option's value is refused
    // Of the options all read:
    bool Plan = false; ///< --plan or --plan-file
    bool Sets = false; ///< --merge, or lists to --exclude or --intersect without a plan

    TCommand::TOperation Operation() const noexcept { return Command.Operation; }
    /// One computation, or a stream of them.
    bool Computes() const noexcept {
        return Operation() == TCommand::Compute || Operation() == TCommand::Stream;
    }
    void StartHelper(TIp6Command::THelper helper) noexcept {
        Command.Operation = TCommand::Ip6Helper;
        Command.Ip6.Helper = helper;
    }
};

// What an option sets; a value it refuses leaves the reason in TReading::Refusal.
using TApply = void (*)(TReading&, std::string_view value);

// An option's name, its letter (grep's where grep has the option), whether it takes a value,
// whether it makes an operation (of which one only is given), and the option it belongs to
// (empty: none). Options with a value have no letter, so letters can be bundled ("-cH").
struct TOptionName {
    std::string_view Name;
    char Letter;
    bool TakesValue;
    bool Operation;
    std::string_view Owner = {};
};
constexpr bool Value = true, NoValue = false;
constexpr bool Operation = true, Modifier = false;

// Every option, and what it sets. The operations stand in the order the refusal of two of
// them lists them.
struct TOptionEntry {
    TOptionName Option;
    TApply Apply;
};
constexpr TOptionEntry OptionTable[] = {
    {{"--json", 0, NoValue, Modifier}, [](TReading& r, auto) { r.Command.Json = true; }},
    {{"--fields", 0, Value, Modifier},
     [](TReading& r, std::string_view value) {
         if (value == "help") { // the keys it takes
             r.Answer = TReading::FieldNames;
             return;
         }
         std::string unknown;
         r.Command.Fields = TFieldList::Read(value, unknown);
         if (!r.Command.Fields && unknown.empty())
             r.Refusal = "prázdné jméno pole ve volbě --fields „" + std::string(value) + "“";
         else if (!r.Command.Fields && !TFieldList::RefusalOf(unknown).empty())
             r.Refusal = TFieldList::RefusalOf(unknown);
         else if (!r.Command.Fields)
             r.Refusal = "neznámé pole „" + unknown + "“ ve volbě --fields" +
                         Suggestion(unknown, KeyNames, &TKeyName::Name);
     }},
    {{"--check", 'q', NoValue, Modifier}, [](TReading& r, auto) { r.Command.Check = true; }},
    {{"--split", 0, Value, Operation},
     [](TReading& r, std::string_view value) {
         r.Command.Operation = TCommand::Split;
         r.Command.Argument = value;
     }},
    {{"--plan", 0, Value, Operation},
     [](TReading& r, std::string_view value) {
         r.Command.Operation = TCommand::Plan;
         r.Command.Argument = value;
     }},
    {{"--plan-file", 0, Value, Operation},
     [](TReading& r, std::string_view value) {
         r.Command.Operation = TCommand::Plan;
         r.Command.PlanFile = value;
         if (value.empty())
             r.Refusal = "volba --plan-file potřebuje jméno souboru";
     }},
    {{"--merge", 0, NoValue, Operation}, [](TReading& r, auto) { r.Merge = true; }},
    {{"--exclude", 0, Value, Modifier},
     [](TReading& r, std::string_view value) { r.Command.Lists.Excluded.push_back(value); }},
    {{"--intersect", 0, Value, Modifier},
     [](TReading& r, std::string_view value) { r.Command.Lists.Intersected.push_back(value); }},
    {{"--grep", 0, Value, Operation},
     [](TReading& r, std::string_view value) {
         r.Command.Operation = TCommand::Grep;
         r.Command.GrepOptions.List = value;
     }},
    {{"--invert", 'v', NoValue, Modifier, "--grep"},
     [](TReading& r, auto) { r.Command.GrepOptions.Invert = true; }},
    {{"--no-filename", 0, NoValue, Modifier, "--grep"},
     [](TReading& r, auto) { r.Command.GrepOptions.Names = TGrepOptions::Never; }},
    {{"--with-filename", 'H', NoValue, Modifier, "--grep"},
     [](TReading& r, auto) { r.Command.GrepOptions.Names = TGrepOptions::Always; }},
    {{"--diff", 0, NoValue, Operation},
     [](TReading& r, auto) { r.Command.Operation = TCommand::Diff; }},
    {{"--overlaps", 0, NoValue, Operation},
     [](TReading& r, auto) { r.Command.Operation = TCommand::Overlaps; }},
    {{"--lookup", 0, Value, Operation},
     [](TReading& r, std::string_view value) {
         r.Command.Operation = TCommand::Lookup;
         r.Command.LookupList = value;
     }},
    {{"--ptr", 0, Value, Operation},
     [](TReading& r, std::string_view value) {
         r.Command.Operation = TCommand::Ptr;
         r.Command.PtrTemplate = value;
     }},
    {{"--count", 'c', NoValue, Modifier}, [](TReading& r, auto) { r.Command.Answer.Count = true; }},
    {{"--ranges", 0, NoValue, Modifier}, [](TReading& r, auto) { r.Ranges = true; }},
    {{"--addresses", 0, NoValue, Modifier}, [](TReading& r, auto) { r.Addresses = true; }},
    {{"--help", 'h', NoValue, Modifier}, [](TReading& r, auto) { r.Answer = TReading::Help; }},
    {{"--version", 'V', NoValue, Modifier},
     [](TReading& r, auto) { r.Answer = TReading::Version; }},
    {{"--reserve", 0, Value, Modifier},
     [](TReading& r, std::string_view value) {
         const auto reserve = ReservationOfName(value);
         if (!reserve) {
             r.Refusal = "neznámé pravidlo rezervace „" + std::string(value) +
                         "“ (známá: " + std::string(ReservationNames()) + ")";
             return;
         }
         r.Command.Reserve = *reserve;
         r.Reserve = true;
     }},
    {{"--nat64", 0, NoValue, Operation},
     [](TReading& r, auto) { r.StartHelper(TIp6Command::Nat64); }},
    {{"--nat64-prefix", 0, Value, Modifier, "--nat64"},
     [](TReading& r, std::string_view value) { r.Command.Ip6.Nat64Prefix = value; }},
    {{"--6to4", 0, NoValue, Operation},
     [](TReading& r, auto) { r.StartHelper(TIp6Command::SixToFour); }},
    {{"--mapped", 0, NoValue, Operation},
     [](TReading& r, auto) { r.StartHelper(TIp6Command::Mapped); }},
    {{"--teredo", 0, NoValue, Operation},
     [](TReading& r, auto) { r.StartHelper(TIp6Command::Teredo); }},
    {{"--eui64", 0, NoValue, Operation},
     [](TReading& r, auto) { r.StartHelper(TIp6Command::Eui64); }},
    {{"--ula", 0, NoValue, Operation},
     [](TReading& r, auto) { r.StartHelper(TIp6Command::UniqueLocal); }},
    {{"--ula-time", 0, Value, Modifier, "--ula"},
     [](TReading& r, std::string_view value) { r.Command.Ip6.UlaTime = value; }},
    {{"--ula-id", 0, Value, Modifier, "--ula"},
     [](TReading& r, std::string_view value) { r.Command.Ip6.UlaId = value; }},
    {{"--random", 0, Value, Operation},
     [](TReading& r, std::string_view value) {
         r.StartHelper(TIp6Command::Random);
         r.Command.Ip6.RandomCount = value;
     }},
    {{"--length", 0, Value, Modifier, "--random"},
     [](TReading& r, std::string_view value) { r.Command.Ip6.RandomLength = value; }},
    {{"--distinct", 0, NoValue, Modifier, "--random"},
     [](TReading& r, auto) { r.Command.Ip6.Distinct = true; }},
    {{"--private", 0, NoValue, Modifier, "--random"},
     [](TReading& r, auto) { r.Command.Ip6.Private = true; }},
    {{"--label", 0, NoValue, Modifier, "--grep"},
     [](TReading& r, auto) { r.Command.GrepOptions.Label = true; }},
    {{"--format", 0, Value, Modifier},
     [](TReading& r, std::string_view value) {
         r.Command.Device.Device = DeviceOf(value);
         if (!r.Command.Device.Device)
             r.Refusal = "neznámý formát „" + std::string(value) +
                         "“ ve volbě --format (známé: " + DeviceNameList() + ")";
     }},
    {{"--name", 0, Value, Modifier},
     [](TReading& r, std::string_view value) { r.Command.Device.Name = value; }},
    {{"--table", 0, Value, Modifier},
     [](TReading& r, std::string_view value) { r.Command.Device.Table = value; }},
    {{"--destination", 0, NoValue, Modifier},
     [](TReading& r, auto) { r.Command.Device.Destination = true; }},
    {{"--deny", 0, NoValue, Modifier}, [](TReading& r, auto) { r.Command.Device.Deny = true; }},
    {{"--reverse-zones", 0, NoValue, Modifier},
     [](TReading& r, auto) { r.Command.ReverseZones = true; }},
};

constexpr std::string_view OptionNameOf(const TOptionEntry& entry) noexcept {
    return entry.Option.Name;
}

// One option given: its entry and its value.
struct TGiven {
    const TOptionEntry* Entry;
    std::string_view Value;
};

// Lexes arguments[i]: an operand (every argument after "--", and "-" alone) to operands, or
// the options it gives to given (a bundle of letters gives several) with the value of one
// that takes a value: after '=' in the same argument, or the next argument (i then moves on).
// Returns the reason of a usage error, or nothing.
std::string LexArgument(std::span<const char* const> arguments, std::size_t& i, bool& optionsEnded,
                        std::vector<std::string_view>& operands, std::vector<TGiven>& given) {
    const std::string_view arg = arguments[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
        operands.push_back(arg);
        return {};
    }
    if (arg == "--") {
        optionsEnded = true;
        return {};
    }
    if (!arg.starts_with("--")) {
        for (std::size_t at = 1; at < arg.size(); ++at) {
            const char letter = arg[at];
            const auto option =
                std::find_if(std::begin(OptionTable), std::end(OptionTable),
                             [&](const TOptionEntry& s) { return s.Option.Letter == letter; });
            if (option == std::end(OptionTable) && at > 1)
                return "neznámá volba „-" + std::string(1, letter) + "“ v „" + std::string(arg) +
                       "“";
            if (option == std::end(OptionTable)) {
                // An operand that begins with '-' ("-1.0.0.0") is one after "--"; a long
                // option with one '-' ("-json") is told its name.
                const bool operand =
                    arg[1] == '.' || arg[1] == ':' || (arg[1] >= '0' && arg[1] <= '9');
                return "neznámá volba „" + std::string(arg) + "“" +
                       (operand ? "; operand, který začíná „-“, zadejte až za --"
                                : Suggestion(arg, OptionTable, OptionNameOf));
            }
            given.push_back({&*option, {}});
        }
        return {};
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const auto option = std::find_if(std::begin(OptionTable), std::end(OptionTable),
                                     [&](const TOptionEntry& s) { return s.Option.Name == name; });
    if (option == std::end(OptionTable))
        return "neznámá volba „" + std::string(name) + "“" +
               Suggestion(name, OptionTable, OptionNameOf);
    if (!option->Option.TakesValue && equals != std::string_view::npos)
        return "volba " + std::string(name) + " nebere hodnotu";
    std::string_view value;
    if (option->Option.TakesValue) {
        if (equals != std::string_view::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            return "volba " + std::string(name) + " potřebuje hodnotu";
    }
    given.push_back({&*option, value});
    return {};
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

// The first option given whose owner was not given ("--invert" without "--grep"), or null.
const TOptionName* Stray(const TReading& r) noexcept {
    for (const TOptionName* option : r.Given) {
        if (option->Owner.empty())
            continue;
        if (std::none_of(r.Given.begin(), r.Given.end(),
                         [&](const TOptionName* o) { return o->Name == option->Owner; }))
            return option;
    }
    return nullptr;
}

// "zadejte jen jednu z voleb --split, ..., --ula a --random": the options that make an
// operation, as the table lists them.
std::string OneOperationMessage(const TReading&) {
    std::vector<std::string_view> names;
    for (const TOptionEntry& entry : OptionTable)
        if (entry.Option.Operation)
            names.push_back(entry.Option.Name);
    std::string message = "zadejte jen jednu z voleb ";
    for (std::size_t i = 0; i < names.size(); ++i)
        message.append(i == 0 ? "" : i + 1 == names.size() ? " a " : ", ").append(names[i]);
    return message;
}

std::size_t StandardInputs(std::span<const std::string_view> names) noexcept {
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), "-"));
}

// How many times the command reads standard input ("-"): the files of --grep and --lookup
// read it once however often they name it, a list every time.
std::size_t StandardInputReaders(const TCommand& c) noexcept {
    const std::size_t files = c.Operands.empty() || StandardInputs(c.Operands) ? 1 : 0;
    switch (c.Operation) {
    case TCommand::Grep:
        return (c.GrepOptions.List == "-") + files;
    case TCommand::Lookup:
        return (c.LookupList == "-") + files;
    case TCommand::Diff:
    case TCommand::Overlaps:
        return StandardInputs(c.Operands);
    case TCommand::Sets:
        // Without a list named, the union reads standard input.
        return (c.Operands.empty() ? 1 : StandardInputs(c.Operands)) +
               StandardInputs(c.Lists.Excluded) + StandardInputs(c.Lists.Intersected);
    case TCommand::Compute:
    case TCommand::Split:
    case TCommand::Plan:
        return (c.PlanFile == "-") + StandardInputs(c.Lists.Excluded);
    case TCommand::Stream:
    case TCommand::Ptr:
    case TCommand::Ip6Helper:
        break;
    }
    return 0;
}

bool IsStream(const TCommand& c) noexcept {
    return c.Operands.size() == 1 && c.Operands[0] == "-";
}

std::string PtrTemplateProblem(const TReading& r) {
    TPtrTemplate names;
    const std::string problem = names.Read(r.Command.PtrTemplate);
    return problem.empty() ? problem : "volba --ptr: " + problem;
}

// A rule of the command line: when it is broken, and its refusal.
struct TRule {
    bool (*Broken)(const TReading&);
    std::string_view Message;                         ///< the refusal, or empty: Detail's
    std::string (*Detail)(const TReading&) = nullptr; ///< a refusal that names what was given
};

// The rules, checked in order once the options are read: the first broken one is refused.
// What an operation writes (--count, --ranges, --addresses, --fields, --format,
// --reverse-zones) and what it reads (its operands, standard input once) are rules of their
// own.
constexpr TRule Rules[] = {
    {[](const TReading& r) {
         return r.Operations > 1 || (r.Sets && r.Operations == 1 && !r.Merge);
     },
     {},
     OneOperationMessage},
    {[](const TReading& r) { return Stray(r) != nullptr; },
     {},
     [](const TReading& r) {
         const TOptionName& stray = *Stray(r);
         return "volba " + std::string(stray.Name) + " patří k " + std::string(stray.Owner);
     }},
    {[](const TReading& r) { return r.Plan && !r.Command.Lists.Intersected.empty(); },
     "volbu --intersect nelze spojit s --plan"},
    {[](const TReading& r) {
         return r.Reserve && (r.Sets || (!r.Computes() && r.Operation() != TCommand::Plan));
     },
     "volba --reserve patří jen k výpočtu sítě a k --plan a --plan-file"},
    // --count of the lines of --grep, or of a set result, a network, a range or a --diff.
    {[](const TReading& r) {
         return r.Command.Answer.Count && !r.Sets && r.Operation() != TCommand::Diff &&
                !r.Computes() && r.Operation() != TCommand::Grep;
     },
     "volba --count počítá řádky --grep, nebo výsledek --merge, --exclude, --intersect, --diff, "
     "rozsahu nebo sítě"},
    // --ranges or --addresses of a set result or a --diff, alone.
    {[](const TReading& r) {
         return (r.Ranges || r.Addresses) && !r.Sets && r.Operation() != TCommand::Diff;
     },
     "volby --ranges a --addresses mění jen výsledek --merge, --exclude, --intersect a --diff"},
    {[](const TReading& r) {
         const TCommand& c = r.Command;
         return (r.Ranges || r.Addresses) &&
                ((r.Ranges && r.Addresses) || c.Json || c.Fields || c.Answer.Count);
     },
     "volby --ranges a --addresses nelze spojit spolu ani s --json, --fields a --count"},
    {[](const TReading& r) {
         const TGrepOptions& grep = r.Command.GrepOptions;
         return r.Operation() == TCommand::Grep && grep.Label &&
                (grep.Invert || r.Command.Answer.Count);
     },
     "volbu --label nelze spojit s --invert ani --count"},
    {[](const TReading& r) {
         return r.Operation() == TCommand::Diff && r.Command.Operands.size() != 2;
     },
     "volba --diff potřebuje dva seznamy: STARÝ a NOVÝ"},
    {[](const TReading& r) {
         const TCommand& c = r.Command;
         return r.Operation() == TCommand::Lookup &&
                (c.Answer.Count || r.Ranges || r.Addresses || c.Device.Device || c.ReverseZones);
     },
     "volbu --lookup lze spojit jen s --json, --fields a --check"},
    {[](const TReading& r) { return r.Operation() == TCommand::Ptr && r.Command.Operands.empty(); },
     "volba --ptr potřebuje síť IPv4 nebo adresy IPv6"},
    {[](const TReading& r) {
         return (r.Operation() == TCommand::Split || r.Operation() == TCommand::Plan) &&
                IsStream(r.Command);
     },
     "'-' čte sítě ke spočítání; nelze ji spojit s --split ani --plan"},
    {[](const TReading& r) {
         return r.Operation() == TCommand::Plan && r.Command.PlanFile.empty() &&
                AreSpacedRequests(r.Command.Operands);
     },
     {},
     [](const TReading& r) { return PlanCommasHint(r.Command.Argument, r.Command.Operands); }},
    // One NETWORK, as one operand or two: of a computation, --split, --plan and --random
    // (--random --private picks among the private networks itself).
    {[](const TReading& r) {
         const TCommand& c = r.Command;
         const bool random = r.Operation() == TCommand::Ip6Helper &&
                             c.Ip6.Helper == TIp6Command::Random && !c.Ip6.Private;
         return (r.Operation() == TCommand::Compute || r.Operation() == TCommand::Split ||
                 r.Operation() == TCommand::Plan || random) &&
                (c.Operands.empty() || c.Operands.size() > 2);
     },
     "očekávána SÍŤ: ADRESA/MASKA, nebo ADRESA a MASKA"},
    {[](const TReading& r) { return StandardInputReaders(r.Command) > 1; },
     "standardní vstup lze číst jen jednou"},
    // --format writes the networks of one result, as no other form.
    {[](const TReading& r) { return !DeviceCommandProblem(r.Command.Device).empty(); },
     {},
     [](const TReading& r) { return DeviceCommandProblem(r.Command.Device); }},
    {[](const TReading& r) {
         const TCommand::TOperation o = r.Operation();
         return r.Command.Device.Device && (o == TCommand::Stream || o == TCommand::Grep ||
                                            o == TCommand::Overlaps || o == TCommand::Ip6Helper);
     },
     "volba --format píše výsledek --merge, --exclude, --intersect, --diff, --split, --plan, "
     "rozsahu nebo sítě"},
    {[](const TReading& r) {
         const TCommand& c = r.Command;
         return c.Device.Device &&
                (c.Json || c.Fields || c.Answer.Count || r.Ranges || r.Addresses);
     },
     "volbu --format nelze spojit s --json, --fields, --count, --ranges ani --addresses"},
    // --reverse-zones writes the zones of a network, a range or a list result; --ptr a zone
    // file.
    {[](const TReading& r) {
         return r.Command.ReverseZones && r.Operation() != TCommand::Compute &&
                r.Operation() != TCommand::Sets;
     },
     "volba --reverse-zones píše zóny sítě, rozsahu nebo výsledku --merge, --exclude a "
     "--intersect"},
    {[](const TReading& r) {
         const TCommand& c = r.Command;
         const bool ptr = r.Operation() == TCommand::Ptr;
         return (c.ReverseZones || ptr) && (c.Answer.Count || r.Ranges || r.Addresses ||
                                            c.Device.Device || (ptr && (c.Json || c.Fields)));
     },
     {},
     [](const TReading& r) {
         return std::string(r.Operation() == TCommand::Ptr
                                ? "volbu --ptr nelze spojit s --json, --fields, --count, "
                                  "--ranges, --addresses ani --format"
                                : "volbu --reverse-zones nelze spojit s --count, --ranges, "
                                  "--addresses ani --format");
     }},
    {[](const TReading& r) {
         return r.Operation() == TCommand::Ptr && !PtrTemplateProblem(r).empty();
     },
     {},
     PtrTemplateProblem},
};

// The operation the options make where they name none: the sets of lists, a stream or one
// computation.
void ResolveOperation(TReading& r) {
    TCommand& c = r.Command;
    r.Plan = c.Operation == TCommand::Plan;
    const bool lists = !c.Lists.Excluded.empty() || !c.Lists.Intersected.empty();
    r.Sets = r.Merge || (lists && !r.Plan);
    if (c.Operation == TCommand::Compute && r.Sets)
        c.Operation = TCommand::Sets;
    else if (c.Operation == TCommand::Compute && IsStream(c))
        c.Operation = TCommand::Stream;
}

// What the runs take from the options once they are accepted.
void CompleteCommand(TReading& r) {
    TCommand& c = r.Command;
    if (r.Ranges || r.Addresses)
        c.Answer.Shape = r.Ranges ? TSetShape::Ranges : TSetShape::Addresses;
    if (c.Operation == TCommand::Sets)
        c.Lists.Lists = c.Operands;
}

} // namespace

TCommandReading ReadCommandLine(std::span<const char* const> arguments, TCommand& command) {
    TReading reading(command);
    bool optionsEnded = false;
    std::vector<TGiven> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        given.clear();
        if (std::string problem = LexArgument(arguments, i, optionsEnded, command.Operands, given);
            !problem.empty())
            return {TCommandReading::Refused, std::move(problem)};
        for (const TGiven& option : given) {
            option.Entry->Apply(reading, option.Value);
            if (!reading.Refusal.empty())
                return {TCommandReading::Refused, std::move(reading.Refusal)};
            if (reading.Answer != TReading::None)
                return {reading.Answer == TReading::Help      ? TCommandReading::Help
                        : reading.Answer == TReading::Version ? TCommandReading::Version
                                                              : TCommandReading::FieldNames,
                        {}};
            reading.Given.push_back(&option.Entry->Option);
            reading.Operations += option.Entry->Option.Operation;
        }
    }
    ResolveOperation(reading);
    for (const TRule& rule : Rules)
        if (rule.Broken(reading))
            return {TCommandReading::Refused,
                    rule.Detail ? rule.Detail(reading) : std::string(rule.Message)};
    CompleteCommand(reading);
    return {TCommandReading::Run, {}};
}

std::optional<int> ReadCommand(std::span<const char* const> arguments, TCommand& command) {
    const TCommandReading reading = ReadCommandLine(arguments, command);
    switch (reading.Outcome) {
    case TCommandReading::Run:
        return std::nullopt;
    case TCommandReading::Refused:
        return UsageError(reading.Reason);
    case TCommandReading::Help:
    case TCommandReading::Version:
    case TCommandReading::FieldNames:
        break;
    }
    TOutput out(STDOUT_FILENO);
    if (reading.Outcome == TCommandReading::Help) {
        out.Append(UsageText);
        out.Append(HelpText);
    } else if (reading.Outcome == TCommandReading::Version) {
        out.Append(VersionText);
    } else {
        for (const std::string& name : TFieldList::Names())
            TWriter(out).Put(std::string_view(name), '\n');
    }
    return Finish(out, 0);
}
