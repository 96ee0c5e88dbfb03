#include "Command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Format.h"
#include "Operands.h"
#include "Output.h"
#include "SubnetComputation.h"
#include "SubnetOperations.h"
#include "SysUtils.h"
#include "TextEscape.h"

namespace {

constexpr std::string_view VersionText = "Sitomer " SITOMER_VERSION "\n";

constexpr std::string_view UsageText = "Usage: sitomer-cli [--json] ADDRESS MASK\n"
                                       "       sitomer-cli [--json] ADDRESS/MASK\n"
                                       "       sitomer-cli [--json] --split N NETWORK\n"
                                       "       sitomer-cli [--json] --plan R1,R2,... NETWORK\n"
                                       "       sitomer-cli [--json] -\n";

constexpr std::string_view HelpText =
    "Computes IPv4 subnets as Sitomer's window does: the address, the mask and its prefix\n"
    "length, the network, the broadcast, the first and the last host and the number of\n"
    "hosts, each address also in binary; then the address's kind, class, hexadecimal form\n"
    "and reverse-DNS name. Computes IPv6 networks too: the address in short and full form,\n"
    "the network, its last address and exact number of addresses, the kind, the ip6.arpa\n"
    "name and the IPv4 address it carries (IPv6 has no broadcast and no host range).\n"
    "\n"
    "  ADDRESS      address or network: IPv4 dotted decimal (192.168.0.10), or IPv6 in any\n"
    "               RFC 4291 form (2001:db8::1, ::ffff:192.0.2.1); an IPv6 zone (%eth0)\n"
    "               is refused: a network is computed without it\n"
    "  MASK         IPv4: dotted mask, 0.0.0.0 to 255.255.255.255, contiguous\n"
    "               (255.255.255.0), or /N, a prefix length N from 1 to 30 (/24)\n"
    "               IPv6: only /N, a prefix length N from 0 to 128 (/64)\n"
    "  NETWORK      ADDRESS/MASK as one operand (192.168.0.0/24, 10.0.0.0/255.0.0.0,\n"
    "               2001:db8::/48) or ADDRESS MASK as two\n"
    "  --split N    list every subnet /N (IPv4: N from 1 to 30; IPv6: 0 to 128) of\n"
    "               NETWORK's network in address order, one a line\n"
    "  --plan R1,R2,...\n"
    "               give each request a subnet, largest first, from the start of NETWORK's\n"
    "               network; then the free rest. A request is a host count Hi (IPv4: the\n"
    "               smallest subnet that holds Hi hosts) or /N, a subnet of prefix length N\n"
    "               (the only form for IPv6)\n"
    "  -            read one NETWORK a line from standard input, IPv4 and IPv6 mixed (blank\n"
    "               lines and lines starting with '#' are skipped); write one result a line\n"
    "  --json       JSON with English keys instead of the table: one object a line, its\n"
    "               \"version\" 4 or 6\n"
    "  --           end of options (for an ADDRESS that begins with '-')\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Examples:\n"
    "  sitomer-cli 192.168.1.5 255.255.255.0\n"
    "  sitomer-cli 192.168.1.5/24\n"
    "  sitomer-cli --json 10.1.2.3 /8\n"
    "  sitomer-cli 2001:db8::1/64\n"
    "  sitomer-cli --json 2001:db8::1 /64\n"
    "  sitomer-cli --split 26 192.168.1.0/24\n"
    "  sitomer-cli --split 64 2001:db8::/62\n"
    "  sitomer-cli --plan 100,50,20 192.168.1.0/24\n"
    "  sitomer-cli --plan /64,/56,/60 2001:db8::/48\n"
    "  printf '10.0.0.1/8\\n192.168.1.5 255.255.255.0\\n2001:db8::/32\\n' | sitomer-cli --json -\n"
    "\n"
    "Options may stand before or after the operands. Control characters and invalid UTF-8\n"
    "in echoed text are shown escaped (\\x1b, \\u202e).\n"
    "Exit status: 0 computed; 1 input refused (the message goes to standard error; in a\n"
    "stream, any line refused) or output not written; 2 usage error.\n";

constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// A refusal's message on standard error, its user text made harmless.
int Refuse(std::string_view message) {
    Write(stderr, TerminalText(message) + "\n");
    return ExitRefused;
}

int UsageError(std::string_view reason) {
    std::string text = "sitomer-cli: ";
    text.append(TerminalText(reason)).append("\n");
    text.append(UsageText);
    text.append("Try 'sitomer-cli --help' for more information.\n");
    Write(stderr, text);
    return ExitUsage;
}

// The output is the result: a failed write must not look like success. A reader that went
// away asked for no more, so that ends the run quietly with the status it had.
int Finish(TOutput& out, int status) {
    out.Flush();
    if (out.Failed()) {
        Write(stderr, "sitomer-cli: cannot write the output\n");
        return ExitRefused;
    }
    return status;
}

struct TCommand {
    bool Json = false;
    enum { Compute, Split, Plan, Stream } Operation = Compute;
    std::string_view Argument; ///< N of --split, the list of --plan
    std::vector<std::string_view> Operands;
};

// NETWORK as one operand or two; a single operand without a '/' raises its message.
TNetworkText NetworkOf(const std::vector<std::string_view>& operands) {
    if (operands.size() == 2)
        return NetworkOperands(operands[0], operands[1]);
    const std::optional<TNetworkText> network = NetworkOperand(operands[0]);
    if (!network)
        throw Exception(NetworkFormMessage(operands[0]));
    return *network;
}

// The IPv4 network of text as the window computes it; a refusal raises the text the window
// shows for it.
TSubnetValues NetworkValues(const TNetworkText& text) {
    TSubnetValues values;
    std::string refusal;
    if (!ComputeSubnetValues(text, values, refusal))
        throw Exception(std::move(refusal));
    return values;
}

// The IPv6 network of text; a refusal raises its message.
TIp6Network Ip6NetworkOf(const TNetworkText& text) {
    TIp6Network network;
    std::string refusal;
    if (!ReadIp6Network(text, network, refusal))
        throw Exception(std::move(refusal));
    return network;
}

int RunIp6Compute(const TCommand& command, const TIp6Network& network, TOutput& out) {
    if (command.Json)
        WriteSubnetJson(out, network);
    else
        WriteTable(out, network);
    return Finish(out, 0);
}

int RunCompute(const TCommand& command, TOutput& out) {
    const TNetworkText text = NetworkOf(command.Operands);
    if (IsIp6Network(text))
        return RunIp6Compute(command, Ip6NetworkOf(text), out);
    TSubnetForm form;
    form.Inputs = text.Inputs();
    TFormCalculators calc;
    std::string refusal;
    if (!ComputeAsWindow(form, calc, refusal))
        return Refuse(refusal);

    const TIdNetworkCalculator& net = calc.NetCalc;
    if (command.Json)
        WriteSubnetJson(out,
                        TSubnetValues{net.NetworkAddress().AsDoubleWord(),
                                      net.NetworkMask().AsDoubleWord(), net.NetworkMaskLength()});
    else
        WriteTable(out, form.Results, net.NetworkAddress().AsDoubleWord());
    return Finish(out, 0);
}

// Every subnet from First to Last, one at a time: 2^128 of them take no more memory than one.
int RunIp6Split(const TCommand& command, const TIp6Network& network, TOutput& out) {
    const std::uint32_t length = ReadIp6SplitLength(command.Argument);
    const std::optional<TIp6Split> split = SplitIp6Network(network, length);
    if (!split)
        return Refuse(SplitTooShortMessage(network, length));
    if (!command.Json)
        WriteIp6SplitHeader(out);
    for (TIp6Address subnet = split->First; !out.Stopped(); subnet = split->Next(subnet)) {
        if (command.Json)
            WriteSubnetJson(out, TIp6Network{subnet, length});
        else
            WriteSplitRow(out, TIp6Network{subnet, length});
        if (subnet == split->Last)
            break;
    }
    return Finish(out, 0);
}

int RunSplit(const TCommand& command, TOutput& out) {
    const TNetworkText text = NetworkOf(command.Operands);
    if (IsIp6Network(text))
        return RunIp6Split(command, Ip6NetworkOf(text), out);
    const TSubnetValues network = NetworkValues(text);
    const std::uint32_t length = ReadSplitLength(command.Argument);
    const std::optional<TSplit> split = SplitNetwork(network, length);
    if (!split)
        return Refuse(SplitTooShortMessage(network, length));
    if (!command.Json)
        WriteSplitHeader(out);
    for (std::uint64_t i = 0; i < split->Count && !out.Stopped(); ++i) {
        if (command.Json)
            WriteSubnetJson(out, split->At(i));
        else
            WriteSplitRow(out, split->At(i));
    }
    return Finish(out, 0);
}

int RunIp6Plan(const TCommand& command, const TIp6Network& network, TOutput& out) {
    const std::vector<std::uint32_t> lengths = ParseIp6PlanLengths(command.Argument);
    // The whole plan is made before anything is printed: a refusal prints nothing.
    const TIp6Plan plan = PlanIp6Subnets(network, lengths);
    if (plan.Unplaced)
        return Refuse(UnplacedRequestMessage(network, lengths, *plan.Unplaced));
    if (!command.Json)
        WriteIp6PlanHeader(out);
    for (const TIp6PlanEntry& entry : plan.Entries) {
        if (command.Json)
            WritePlanJson(out, entry);
        else
            WritePlanRow(out, entry);
    }
    return Finish(out, 0);
}

int RunPlan(const TCommand& command, TOutput& out) {
    const TNetworkText text = NetworkOf(command.Operands);
    if (IsIp6Network(text))
        return RunIp6Plan(command, Ip6NetworkOf(text), out);
    const TSubnetValues network = NetworkValues(text);
    const std::vector<TPlanRequest> requests = ParsePlanRequests(command.Argument);
    // The whole plan is made before anything is printed: a refusal prints nothing.
    const TPlan plan = PlanSubnets(network, requests);
    if (plan.Unplaced)
        return Refuse(UnplacedRequestMessage(network, requests, *plan.Unplaced));
    if (!command.Json)
        WritePlanHeader(out);
    for (const TPlanEntry& entry : plan.Entries) {
        if (command.Json)
            WritePlanJson(out, entry);
        else
            WritePlanRow(out, entry);
    }
    return Finish(out, 0);
}

// Lines of any length and any bytes, through one reused buffer; a line longer than half of
// it is gathered in a string of its own.
int RunStream(const TCommand& command, TOutput& out) {
    constexpr std::size_t Capacity = std::size_t{1} << 20;
    std::unique_ptr<char[]> buffer(new char[Capacity]);
    std::size_t begin = 0, end = 0;
    std::string longLine;
    bool gathering = false;
    bool anyRefused = false;
    TStreamLine line;

    const auto process = [&](std::string_view text) {
        ReadStreamLine(text, line);
        if (line.Kind == TLineKind::Skipped)
            return;
        anyRefused |= line.Kind == TLineKind::Refused;
        if (command.Json)
            WriteStreamJson(out, line);
        else
            WriteStreamRow(out, line);
    };

    while (!out.Stopped()) {
        const ssize_t n = read(STDIN_FILENO, buffer.get() + end, Capacity - end);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Finish(out, 0);
            Write(stderr, "sitomer-cli: cannot read the input\n");
            return ExitRefused;
        }
        if (n == 0) { // the end: a last line without its line break still counts
            if (gathering) {
                longLine.append(buffer.get() + begin, end - begin);
                process(longLine);
            } else if (begin < end) {
                process({buffer.get() + begin, end - begin});
            }
            break;
        }
        end += static_cast<std::size_t>(n);
        while (!out.Stopped()) {
            const char* data = buffer.get();
            const void* found = std::memchr(data + begin, '\n', end - begin);
            if (!found)
                break;
            const auto stop = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            if (gathering) {
                longLine.append(data + begin, stop - begin);
                process(longLine);
                longLine.clear();
                gathering = false;
            } else {
                process({data + begin, stop - begin});
            }
            begin = stop + 1;
        }
        // Keep the unfinished line: move it to the front, or gather it when it is long.
        if (gathering || end - begin > Capacity / 2) {
            longLine.append(buffer.get() + begin, end - begin);
            gathering = true;
        } else {
            std::memmove(buffer.get(), buffer.get() + begin, end - begin);
            end -= begin;
            begin = 0;
            continue;
        }
        begin = end = 0;
    }
    return Finish(out, anyRefused ? ExitRefused : 0);
}

} // namespace

int RunCommandLine(std::span<const char* const> arguments) {
    TCommand command;
    bool optionsEnded = false;
    bool operationGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            command.Operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--json") {
            command.Json = true;
        } else if (arg == "-h" || arg == "--help") {
            TOutput out(STDOUT_FILENO);
            out.Append(UsageText);
            out.Append(HelpText);
            return Finish(out, 0);
        } else if (arg == "--version") {
            TOutput out(STDOUT_FILENO);
            out.Append(VersionText);
            return Finish(out, 0);
        } else if (arg.starts_with("--split") || arg.starts_with("--plan")) {
            const bool split = arg.starts_with("--split");
            const std::string_view name = split ? "--split" : "--plan";
            std::string_view value;
            if (arg.size() > name.size() && arg[name.size()] == '=') {
                value = arg.substr(name.size() + 1);
            } else if (arg.size() != name.size()) {
                return UsageError("unknown option '" + std::string(arg) + "'");
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return UsageError("option '" + std::string(name) + "' needs a value");
            }
            if (operationGiven)
                return UsageError("give only one of --split and --plan");
            operationGiven = true;
            command.Operation = split ? TCommand::Split : TCommand::Plan;
            command.Argument = value;
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    const bool stream = command.Operands.size() == 1 && command.Operands[0] == "-";
    if (stream) {
        if (operationGiven)
            return UsageError("'-' reads networks to compute; it takes no --split or --plan");
        command.Operation = TCommand::Stream;
    } else if (command.Operands.empty() || command.Operands.size() > 2) {
        return UsageError("expected NETWORK: ADDRESS/MASK, or ADDRESS and MASK");
    }

    TOutput out(STDOUT_FILENO);
    try {
        switch (command.Operation) {
        case TCommand::Compute:
            return RunCompute(command, out);
        case TCommand::Split:
            return RunSplit(command, out);
        case TCommand::Plan:
            return RunPlan(command, out);
        case TCommand::Stream:
            return RunStream(command, out);
        }
    } catch (const Exception& e) {
        return Refuse(e.Message());
    }
    return ExitRefused;
}
