#include "Options.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "Help.h"
#include "Output.h"
#include "Report.h"
#include "ReverseRun.h"

namespace {

// An option's value: after '=' in the same argument, or the next argument. Returns false
// when it has none (arg is then an option of another name, or lacks its value).
enum class TValue { Found, Missing, OtherName };

TValue OptionValue(std::span<const char* const> arguments, std::size_t& i, std::string_view name,
                   std::string_view& value) {
    const std::string_view arg = arguments[i];
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return TValue::Found;
    }
    if (arg.size() != name.size())
        return TValue::OtherName;
    if (i + 1 >= arguments.size())
        return TValue::Missing;
    value = arguments[++i];
    return TValue::Found;
}

// The forms of an answer that fit the operation: --count of the lines of --grep, or of a set
// result, a network, a range or a --diff; --ranges or --addresses of a set result or a
// --diff, alone; no --fields of --overlaps, whose objects nest. Returns the usage error's
// status, or 0.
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
    if (command.Fields && command.Operation == TCommand::Overlaps)
        return UsageError("volbu --fields nelze spojit s --overlaps");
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
        command.Operation == TCommand::Overlaps)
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
    if (command.Fields || command.Answer.Count || ranges || addresses || command.Device.Device ||
        (ptr && command.Json))
        return UsageError(std::string(ptr ? "volbu --ptr" : "volbu --reverse-zones") +
                          " nelze spojit s --fields, --count, --ranges, --addresses ani --format" +
                          (ptr ? " (ani s --json)" : ""));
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
    bool ranges = false, addresses = false;
    int operations = 0; // --split, --plan, --plan-file, --merge, --grep, --diff, --overlaps
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            command.Operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--json") {
            command.Json = true;
        } else if (arg == "--check") {
            command.Check = true;
        } else if (arg == "--invert" || arg == "--no-filename" || arg == "--with-filename" ||
                   arg == "--label") {
            if (grepOption.empty())
                grepOption = arg;
            if (arg == "--invert")
                command.Grep.Invert = true;
            else if (arg == "--label")
                command.Grep.Label = true;
            else
                command.Grep.Names =
                    arg == "--no-filename" ? TGrepCommand::Never : TGrepCommand::Always;
        } else if (arg == "--merge") {
            merge = true;
            ++operations;
        } else if (arg == "--diff" || arg == "--overlaps") {
            command.Operation = arg == "--diff" ? TCommand::Diff : TCommand::Overlaps;
            ++operations;
        } else if (arg == "--count") {
            command.Answer.Count = true;
        } else if (arg == "--ranges") {
            ranges = true;
        } else if (arg == "--addresses") {
            addresses = true;
        } else if (arg == "--reverse-zones") {
            command.ReverseZones = true;
        } else if (arg == "--destination") {
            command.Device.Destination = true;
        } else if (arg == "--deny") {
            command.Device.Deny = true;
        } else if (arg == "-h" || arg == "--help") {
            TOutput out(STDOUT_FILENO);
            out.Append(UsageText);
            out.Append(HelpText);
            return Finish(out, 0);
        } else if (arg == "--version") {
            TOutput out(STDOUT_FILENO);
            out.Append(VersionText);
            return Finish(out, 0);
        } else {
            // The options with a value; a name before another that begins with it.
            constexpr std::string_view Named[] = {
                "--split", "--plan-file", "--plan", "--exclude", "--intersect", "--fields",
                "--grep",  "--format",    "--name", "--table",   "--ptr",       "--lookup",
            };
            std::string_view name, value;
            for (const std::string_view option : Named) {
                if (!arg.starts_with(option))
                    continue;
                const TValue found = OptionValue(arguments, i, option, value);
                if (found == TValue::OtherName)
                    continue;
                if (found == TValue::Missing)
                    return UsageError("volba " + std::string(option) + " potřebuje hodnotu");
                name = option;
                break;
            }
            if (name.empty())
                return UsageError("neznámá volba „" + std::string(arg) + "“");
            if (name == "--split" || name == "--plan" || name == "--plan-file") {
                ++operations;
                command.Operation = name == "--split" ? TCommand::Split : TCommand::Plan;
                (name == "--plan-file" ? command.PlanFile : command.Argument) = value;
                if (name == "--plan-file" && value.empty())
                    return UsageError("volba --plan-file potřebuje jméno souboru");
            } else if (name == "--grep") {
                grep = true;
                ++operations;
                command.Grep.List = value;
            } else if (name == "--exclude") {
                command.Lists.Excluded.push_back(value);
            } else if (name == "--intersect") {
                command.Lists.Intersected.push_back(value);
            } else if (name == "--format") {
                command.Device.Device = DeviceOf(value);
                if (!command.Device.Device)
                    return UsageError("neznámý formát „" + std::string(value) +
                                      "“ ve volbě --format (známé: " + DeviceNameList() + ")");
            } else if (name == "--lookup") {
                ++operations;
                command.Operation = TCommand::Lookup;
                command.LookupList = value;
            } else if (name == "--ptr") {
                ++operations;
                command.Operation = TCommand::Ptr;
                command.PtrTemplate = value;
            } else if (name == "--name" || name == "--table") {
                (name == "--name" ? command.Device.Name : command.Device.Table) = value;
            } else {
                std::string unknown;
                command.Fields = TFieldList::Read(value, unknown);
                if (!command.Fields && unknown.empty())
                    return UsageError("prázdné jméno pole ve volbě --fields „" +
                                      std::string(value) + "“");
                if (!command.Fields)
                    return UsageError("neznámé pole „" + unknown + "“ ve volbě --fields");
            }
        }
    }
    const bool plan = command.Operation == TCommand::Plan;
    const bool lists = !command.Lists.Excluded.empty() || !command.Lists.Intersected.empty();
    const bool sets = merge || (lists && !plan);
    if (operations > 1 || (sets && operations == 1 && !merge))
        return UsageError("zadejte jen jednu z voleb --split, --plan, --plan-file, --merge, "
                          "--grep, --diff a --overlaps");
    if (!grep && !grepOption.empty())
        return UsageError("volba " + std::string(grepOption) + " patří k --grep");
    if (plan && !command.Lists.Intersected.empty())
        return UsageError("volbu --intersect nelze spojit s --plan");
    if (grep)
        command.Operation = TCommand::LineFilter;
    if (const int status = CheckAnswerForm(command, sets, ranges, addresses))
        return status;
    if (grep) {
        if (command.Fields)
            return UsageError("volbu --fields nelze spojit s --grep");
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
        if (command.Fields || command.Answer.Count || ranges || addresses ||
            command.Device.Device || command.ReverseZones)
            return UsageError("volbu --lookup lze spojit jen s --json a --check");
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
    } else if (command.Operands.size() == 1 && command.Operands[0] == "-") {
        if (operations > 0)
            return UsageError("'-' čte sítě ke spočítání; nelze ji spojit s --split ani --plan");
        command.Operation = TCommand::Stream;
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
