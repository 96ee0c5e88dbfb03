#include "Command.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "AddressList.h"
#include "AddressSets.h"
#include "Fields.h"
#include "Format.h"
#include "InputFile.h"
#include "Operands.h"
#include "Output.h"
#include "Questions.h"
#include "SetOperation.h"
#include "SubnetComputation.h"
#include "SubnetOperations.h"
#include "SysUtils.h"
#include "TextEscape.h"

namespace {

constexpr std::string_view VersionText = "Sitomer " SITOMER_VERSION "\n";

constexpr std::string_view UsageText =
    "Použití: sitomer-cli [VOLBY] ADRESA MASKA\n"
    "         sitomer-cli [VOLBY] ADRESA/MASKA\n"
    "         sitomer-cli [VOLBY] PRVNÍ-POSLEDNÍ\n"
    "         sitomer-cli [VOLBY] --split N SÍŤ\n"
    "         sitomer-cli [VOLBY] --plan P1,P2,... SÍŤ [--exclude SOUBOR]\n"
    "         sitomer-cli [VOLBY] --plan-file SOUBOR SÍŤ [--exclude SOUBOR]\n"
    "         sitomer-cli [VOLBY] --merge [SOUBOR...] [--exclude SOUBOR] [--intersect SOUBOR]\n"
    "         sitomer-cli [VOLBY] --diff STARÝ NOVÝ\n"
    "         sitomer-cli [VOLBY] --overlaps [SOUBOR...]\n"
    "         sitomer-cli [VOLBY] -\n"
    "VOLBY: --json, --fields KLÍČ,..., --check, --count, --ranges, --addresses\n";

constexpr std::string_view HelpText =
    "\n"
    "Počítá podsítě IPv4 jako okno programu Sitomer: adresu, masku s délkou prefixu,\n"
    "wildcard masku, síť, broadcast, první a poslední IP a počet IP, každou adresu\n"
    "i dvojkově; pak druh adresy, třídu, šestnáctkový zápis a jméno pro reverzní DNS.\n"
    "Počítá i sítě IPv6: adresu ve zkráceném a úplném zápisu, síť, její poslední adresu\n"
    "a přesný počet adres, druh, jméno v ip6.arpa a adresu IPv4, kterou adresa nese (IPv6\n"
    "nemá broadcast ani rozsah hostitelů). Slučuje, odečítá a protíná seznamy adres.\n"
    "\n"
    "  ADRESA       adresa nebo síť: IPv4 s tečkami (192.168.0.10), nebo IPv6 v kterémkoli\n"
    "               tvaru RFC 4291 (2001:db8::1, ::ffff:192.0.2.1); zónu IPv6 (%eth0)\n"
    "               odmítne: síť se počítá bez ní\n"
    "  MASKA        IPv4: maska s tečkami od 0.0.0.0 do 255.255.255.255, souvislá\n"
    "               (255.255.255.0), nebo /N, délka prefixu N od 1 do 30 (/24)\n"
    "               IPv6: jen /N, délka prefixu N od 0 do 128 (/64)\n"
    "  SÍŤ          ADRESA/MASKA jako jeden operand (192.168.0.0/24, 10.0.0.0/255.0.0.0,\n"
    "               2001:db8::/48), nebo ADRESA MASKA jako dva\n"
    "  PRVNÍ-POSLEDNÍ\n"
    "               rozsah adres jedné rodiny: nejméně sítí, které ho přesně pokryjí,\n"
    "               v pořadí adres, jedna na řádek (s --json objekt každé sítě)\n"
    "  --split N    vypíše každou podsíť /N sítě SÍŤ v pořadí adres, jednu na řádek (IPv4:\n"
    "               N od 1 do 30, nebo maska s tečkami; IPv6: N od 0 do 128)\n"
    "  --plan P1,P2,...\n"
    "               dá každému požadavku podsíť, největší první, od začátku sítě SÍŤ;\n"
    "               pak vypíše volný zbytek. Požadavek je počet hostitelů H (IPv4:\n"
    "               nejmenší podsíť pro H hostitelů) nebo /N, podsíť s délkou prefixu N\n"
    "               (jediný tvar pro IPv6)\n"
    "  --plan-file SOUBOR\n"
    "               jako --plan, požadavky ze SOUBORU ('-': standardní vstup) oddělené\n"
    "               čárkami nebo konci řádků; '#' začíná komentář do konce řádku\n"
    "  --merge [SOUBOR...]\n"
    "               sloučí seznamy (bez SOUBORU nebo '-': standardní vstup) a vypíše\n"
    "               nejméně sítí, které přesně pokryjí jejich sjednocení: IPv4, pak IPv6,\n"
    "               v pořadí adres. Řádek seznamu je síť (ADRESA/MASKA, ADRESA MASKA;\n"
    "               adresa s bity hostitele znamená svou síť; IPv4 /0 až /32), rozsah\n"
    "               PRVNÍ-POSLEDNÍ nebo samotná adresa; prázdné řádky a řádky začínající\n"
    "               '#' se přeskočí. Odmítnutý řádek odmítne celý příkaz.\n"
    "  --exclude SOUBOR\n"
    "               odebere z výsledku vše, co pokrývá seznam SOUBOR (opakovatelná)\n"
    "  --intersect SOUBOR\n"
    "               ponechá z výsledku jen to, co pokrývá seznam SOUBOR (opakovatelná);\n"
    "               bez --merge slučují --exclude a --intersect standardní vstup\n"
    "  -            čte SÍŤ nebo rozsah po řádcích ze standardního vstupu, IPv4 i IPv6\n"
    "               (prázdné řádky a řádky začínající '#' se přeskočí); ke každému vypíše\n"
    "               výsledek na řádek (rozsahu řádek pro každou jeho síť), hned jak je hotov\n"
    "  --json       JSON s anglickými klíči místo tabulky: jeden objekt na řádek, jeho\n"
    "               \"version\" 4 nebo 6\n"
    "  --fields KLÍČ,...\n"
    "               jen hodnoty jmenovaných klíčů JSON, bez uvozovek, oddělené tabulátorem,\n"
    "               jeden výsledek na řádek; klíč, který objekt nemá, a null dají prázdné\n"
    "               pole (nahrazuje --json)\n"
    "  --check      nevypíše nic; jen návratový kód řekne, zda byl vstup přijat (0), nebo\n"
    "               odmítnut (1)\n"
    "  --           konec voleb (pro ADRESU začínající '-')\n"
    "  -h, --help   vypíše tuto nápovědu a skončí\n"
    "  --version    vypíše verzi a skončí\n"
    "\n"
    "Příklady:\n"
    "  sitomer-cli 192.168.1.5 255.255.255.0\n"
    "  sitomer-cli 192.168.1.5/24\n"
    "  sitomer-cli --json 10.1.2.3 /8\n"
    "  sitomer-cli --fields network,wildcard 10.1.2.3/255.255.0.0\n"
    "  sitomer-cli 2001:db8::1/64\n"
    "  sitomer-cli 10.0.0.5-10.0.0.20\n"
    "  sitomer-cli --split 26 192.168.1.0/24\n"
    "  sitomer-cli --split 255.255.255.192 192.168.1.0/24\n"
    "  sitomer-cli --split 64 2001:db8::/62\n"
    "  sitomer-cli --plan 100,50,20 192.168.1.0/24\n"
    "  sitomer-cli --plan /64,/56,/60 2001:db8::/48\n"
    "  sitomer-cli --plan-file pozadavky.txt 10.0.0.0/8\n"
    "  sitomer-cli --merge blokovane.txt dalsi.txt\n"
    "  sitomer-cli --merge zakaznici.txt --exclude rezervovane.txt\n"
    "  sitomer-cli --intersect povolene.txt < pozadovane.txt\n"
    "  if sitomer-cli --check \"$sit\"; then echo platná; fi\n"
    "  printf '10.0.0.1/8\\n192.168.1.5 255.255.255.0\\n2001:db8::/32\\n' | sitomer-cli --json -\n"
    "\n"
    "Texty příkazové řádky jsou české jako rozhraní programu Sitomer, v každém locale\n"
    "stejné; zprávy, které ukazuje i okno programu, jsou přesně jeho (některé anglické).\n"
    "Skript ať se řídí návratovým kódem a anglickými klíči JSON. Volby mohou stát před\n"
    "operandy i za nimi. Řídicí a neviditelné znaky a neplatné UTF-8 v opakovaném textu\n"
    "se zobrazí jako escape (\\x1b, \\u200b). Řádek proudu delší než 65536 bajtů se odmítne\n"
    "a ukáže se jen jeho začátek.\n"
    "Návratový kód: 0 spočítáno; 1 vstup odmítnut (zpráva jde na standardní chybový\n"
    "výstup; v proudu odmítnut některý řádek) nebo výstup nelze zapsat; 2 chyba použití\n"
    "(neznámá volba, chybějící hodnota volby, chybějící nebo nadbytečné operandy).\n";

constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

/// The longest line a stream computes, its line break not counted: far above any network's
/// text, and it bounds the memory a line takes. A longer one is refused, its first
/// ShownBytes shown.
constexpr std::size_t LongestStreamLine = std::size_t{1} << 16;
constexpr std::size_t ShownBytes = 64;

// --check: refusals are not printed either.
bool QuietRefusals = false;

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// A refusal's message on standard error, its user text made harmless.
int Refuse(std::string_view message) {
    if (!QuietRefusals)
        Write(stderr, TerminalText(message) + "\n");
    return ExitRefused;
}

int UsageError(std::string_view reason) {
    std::string text = "sitomer-cli: ";
    text.append(TerminalText(reason)).append("\n");
    text.append(UsageText);
    text.append("Nápověda: sitomer-cli --help\n");
    Write(stderr, text);
    return ExitUsage;
}

// The output is the result: a failed write must not look like success. A reader that went
// away asked for no more, so that ends the run quietly with the status it had.
int Finish(TOutput& out, int status) {
    out.Flush();
    if (out.Failed()) {
        return Refuse(fmt::format(FMT_COMPILE("sitomer-cli: Výstup nelze zapsat: {}."),
                                  std::strerror(out.Error())));
    }
    return status;
}

struct TCommand {
    bool Json = false;
    bool Check = false; ///< nothing is written: the exit status alone answers
    std::optional<TFieldList> Fields;
    enum { Compute, Split, Plan, Stream, Sets, Diff, Overlaps } Operation = Compute;
    TAnswerForm Answer;        ///< --count, --ranges, --addresses, and the form of the result
    std::string_view Argument; ///< N of --split, the list of --plan
    std::string_view PlanFile; ///< the file of --plan-file, or empty
    std::vector<std::string_view> Operands;
    TListSources Lists; ///< of --merge, --exclude, --intersect
};

// Where the results go: the table, JSON objects, or their chosen fields (made from the
// objects, written first to a scratch text).
class TResults {
public:
    TResults(const TCommand& command, TOutput& out)
        : FOut(out), FFields(command.Fields ? &*command.Fields : nullptr),
          FTable(!command.Json && !command.Fields) {
        if (FFields)
            FScratch = std::make_unique<TOutput>();
    }

    bool Table() const noexcept { return FTable; }
    TOutput& Out() noexcept { return FOut; }

    /// write(TOutput&) writes JSON objects: to the output, or as the fields of each.
    template <class TWrite> void Objects(TWrite&& write, const TStreamLine* line = nullptr) {
        if (!FFields) {
            write(FOut);
            return;
        }
        write(*FScratch);
        const bool refused = line && line->Kind == TLineKind::Refused;
        const std::string_view message = refused ? line->Message : std::string_view();
        WriteFields(FOut, *FFields, FScratch->Text(), line ? &line->Input : nullptr,
                    refused ? &message : nullptr);
        FScratch->Clear();
    }

private:
    TOutput& FOut;
    const TFieldList* FFields;
    bool FTable;
    std::unique_ptr<TOutput> FScratch;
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

int RunIp6Compute(const TCommand& command, const TIp6Network& network, TResults& results) {
    if (command.Check)
        return 0;
    if (results.Table())
        WriteTable(results.Out(), network);
    else
        results.Objects([&](TOutput& out) { WriteSubnetJson(out, network); });
    return Finish(results.Out(), 0);
}

// A single operand FIRST-LAST: the fewest networks that cover it, or their sizes.
int RunRange(const TCommand& command, TResults& results) {
    TAddressSets range;
    TIp4Range range4;
    TIp6Range range6;
    if (ReadRange(command.Operands[0], range4, range6) == TRangeFamily::Ipv6)
        range.Ipv6.push_back(range6);
    else
        range.Ipv4.push_back(range4);
    if (command.Check)
        return 0;
    WriteSetResult(results.Out(), command.Answer, range);
    return Finish(results.Out(), 0);
}

// A single operand with a '-' and no '/' is a range FIRST-LAST.
bool IsRangeOperand(const std::vector<std::string_view>& operands) noexcept {
    return operands.size() == 1 && operands[0].find('-') != std::string_view::npos &&
           operands[0].find('/') == std::string_view::npos;
}

int RunCompute(const TCommand& command, TResults& results) {
    if (IsRangeOperand(command.Operands))
        return RunRange(command, results);
    const TNetworkText text = NetworkOf(command.Operands);
    if (IsIp6Network(text))
        return RunIp6Compute(command, Ip6NetworkOf(text), results);
    TSubnetForm form;
    form.Inputs = text.Inputs();
    TFormCalculators calc;
    std::string refusal;
    if (!ComputeAsWindow(form, calc, refusal))
        return Refuse(refusal);
    if (command.Check)
        return 0;

    const TIdNetworkCalculator& net = calc.NetCalc;
    const std::uint32_t address = net.NetworkAddress().AsDoubleWord();
    const std::uint32_t mask = net.NetworkMask().AsDoubleWord();
    if (results.Table())
        WriteTable(results.Out(), form.Results, address, mask);
    else
        results.Objects([&](TOutput& out) {
            WriteSubnetJson(out, TSubnetValues{address, mask, net.NetworkMaskLength()});
        });
    return Finish(results.Out(), 0);
}

// Every subnet from First to Last, one at a time: 2^128 of them take no more memory than one.
int RunIp6Split(const TCommand& command, const TIp6Network& network, TResults& results) {
    const std::uint32_t length = ReadIp6SplitLength(command.Argument);
    const std::optional<TIp6Split> split = SplitIp6Network(network, length);
    if (!split)
        return Refuse(SplitTooShortMessage(network, length));
    if (command.Check)
        return 0;
    TOutput& out = results.Out();
    if (results.Table())
        WriteIp6SplitHeader(out);
    for (TIp6Address subnet = split->First; !out.Stopped(); subnet = split->Next(subnet)) {
        if (results.Table())
            WriteSplitRow(out, TIp6Network{subnet, length});
        else
            results.Objects([&](TOutput& o) { WriteSubnetJson(o, TIp6Network{subnet, length}); });
        if (subnet == split->Last)
            break;
    }
    return Finish(out, 0);
}

int RunSplit(const TCommand& command, TResults& results) {
    const TNetworkText text = NetworkOf(command.Operands);
    if (IsIp6Network(text))
        return RunIp6Split(command, Ip6NetworkOf(text), results);
    const TSubnetValues network = NetworkValues(text);
    const std::uint32_t length = ReadSplitLength(command.Argument);
    // A /31 or /32 network holds no subnet of 1..30 either.
    const std::optional<TSplit> split = SplitNetwork(network, length);
    if (!split)
        return Refuse(SplitTooShortMessage(network, length));
    if (command.Check)
        return 0;
    TOutput& out = results.Out();
    if (results.Table())
        WriteSplitHeader(out);
    for (std::uint64_t i = 0; i < split->Count && !out.Stopped(); ++i) {
        if (results.Table())
            WriteSplitRow(out, split->At(i));
        else
            results.Objects([&](TOutput& o) { WriteSubnetJson(o, split->At(i)); });
    }
    return Finish(out, 0);
}

// A plan is made whole before anything is printed, so a refusal prints nothing: the request
// that found no room, or the plan's entries (after its header in the table).
template <class TNetwork, class TRequest, class TPlanOf>
int ShowPlan(const TCommand& command, TResults& results, const TNetwork& network,
             const std::vector<TRequest>& requests, const TPlanOf& plan,
             void (*writeHeader)(TOutput&)) {
    if (plan.Unplaced)
        return Refuse(UnplacedRequestMessage(network, requests, *plan.Unplaced));
    if (command.Check)
        return 0;
    if (results.Table())
        writeHeader(results.Out());
    for (const auto& entry : plan.Entries) {
        if (results.Table())
            WritePlanRow(results.Out(), entry);
        else
            results.Objects([&](TOutput& out) { WritePlanJson(out, entry); });
    }
    return Finish(results.Out(), 0);
}

// The addresses a plan leaves out: the lists of --exclude, merged.
TAddressSets UsedAddresses(const TCommand& command) {
    if (command.Lists.Excluded.empty())
        return {};
    TListSources used;
    used.Lists = command.Lists.Excluded;
    return CombineLists(used);
}

int RunIp6Plan(const TCommand& command, std::string_view list, const TIp6Network& network,
               TResults& results) {
    const std::vector<std::uint32_t> lengths = ParseIp6PlanLengths(list);
    const TAddressSets used = UsedAddresses(command);
    return ShowPlan(command, results, network, lengths, PlanIp6Subnets(network, lengths, used.Ipv6),
                    WriteIp6PlanHeader);
}

// The whole of what fd holds.
std::string ReadWhole(int fd, std::string_view name) {
    std::string text;
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            throw Exception(
                fmt::format(FMT_COMPILE("{}: Soubor nelze číst: {}."), name, std::strerror(errno)));
        }
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The requests of --plan-file as one list.
std::string PlanFileList(std::string_view name) {
    const TInputFile file(name, "Soubor");
    return PlanListOfFile(ReadWhole(file.Fd(), name), name);
}

int RunPlan(const TCommand& command, TResults& results) {
    const TNetworkText text = NetworkOf(command.Operands);
    const std::string fileList =
        command.PlanFile.empty() ? std::string() : PlanFileList(command.PlanFile);
    const std::string_view list = command.PlanFile.empty() ? command.Argument : fileList;
    if (IsIp6Network(text))
        return RunIp6Plan(command, list, Ip6NetworkOf(text), results);
    const TSubnetValues network = NetworkValues(text);
    const std::vector<TPlanRequest> requests = ParsePlanRequests(list);
    const TAddressSets used = UsedAddresses(command);
    return ShowPlan(command, results, network, requests, PlanSubnets(network, requests, used.Ipv4),
                    WritePlanHeader);
}

int RunSets(const TCommand& command, TResults& results) {
    const TAddressSets sets = CombineLists(command.Lists);
    if (command.Check)
        return 0;
    WriteSetResult(results.Out(), command.Answer, sets);
    return Finish(results.Out(), 0);
}

// True when standard input holds something to read now (or its end): a read would not wait.
bool InputReady() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) != 0;
}

// Lines through one reused buffer. A line longer than LongestStreamLine is refused as it is
// found, its first bytes kept for the row and the rest passed over, so no line takes more
// memory than the buffer. What is written waits in the output's buffer while more input is
// at hand (a file: always), and is written out before a read that would wait, so a row
// appears as soon as its line has come.
int RunStream(const TCommand& command, TResults& results) {
    constexpr std::size_t Capacity = std::size_t{1} << 20;
    static_assert(Capacity > 2 * LongestStreamLine);
    std::unique_ptr<char[]> buffer(new char[Capacity]);
    std::size_t begin = 0, end = 0;
    bool anyRefused = false;
    TStreamLine line;
    TOutput& out = results.Out();

    struct stat input = {};
    const bool file = fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode);

    const auto process = [&](const TStreamLine& result) {
        if (result.Kind == TLineKind::Skipped)
            return;
        anyRefused |= result.Kind == TLineKind::Refused;
        if (command.Check)
            return;
        if (results.Table())
            WriteStreamRow(out, result);
        else
            results.Objects([&](TOutput& o) { WriteStreamJson(o, result); }, &result);
    };
    const auto processText = [&](std::string_view text) {
        ReadStreamLine(text, line);
        process(line);
    };

    // The line too long, and whether its rest is being passed over.
    bool passing = false;
    TStreamLine tooLong;
    tooLong.Kind = TLineKind::Refused;
    tooLong.Message =
        fmt::format(FMT_COMPILE("Řádek je delší než {} bajtů; ukázáno je jen prvních {} bajtů."),
                    LongestStreamLine, ShownBytes);
    std::string shown;
    shown.reserve(ShownBytes + 3);
    const auto beginTooLong = [&](const char* text) {
        shown.assign(text, ShownBytes).append("…");
        tooLong.Input = shown;
    };

    while (!out.Stopped()) {
        if (!file && out.Pending() && !InputReady())
            out.Flush();
        const ssize_t n = read(STDIN_FILENO, buffer.get() + end, Capacity - end);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            Finish(out, 0);
            return Refuse(fmt::format(FMT_COMPILE("sitomer-cli: Vstup nelze číst: {}."),
                                      std::strerror(error)));
        }
        if (n == 0) { // the end: a last line without its line break still counts
            if (passing)
                process(tooLong);
            else if (begin < end)
                processText({buffer.get() + begin, end - begin});
            break;
        }
        end += static_cast<std::size_t>(n);
        while (!out.Stopped()) {
            const char* data = buffer.get();
            const void* found = std::memchr(data + begin, '\n', end - begin);
            if (!found)
                break;
            const auto stop = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            if (passing) {
                passing = false;
                process(tooLong);
            } else if (stop - begin > LongestStreamLine) {
                beginTooLong(data + begin);
                process(tooLong);
            } else {
                processText({data + begin, stop - begin});
            }
            begin = stop + 1;
        }
        // The unfinished line: moved to the front, or passed over when it is too long.
        if (!passing && end - begin > LongestStreamLine) {
            beginTooLong(buffer.get() + begin);
            passing = true;
        }
        if (passing) {
            begin = end = 0;
        } else {
            std::memmove(buffer.get(), buffer.get() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
    }
    return Finish(out, anyRefused ? ExitRefused : 0);
}

// --diff and --overlaps answer by their exit status: trouble is ExitTrouble, never the
// status of an answer.
int RunQuestion(const TCommand& command, TOutput& out) {
    const int status = command.Operation == TCommand::Diff
                           ? WriteChange(out, command.Answer, command.Operands[0],
                                         command.Operands[1], command.Check)
                           : WriteOverlaps(out, command.Json, command.Operands, command.Check);
    return Finish(out, status) == status ? status : ExitTrouble;
}

int Run(const TCommand& command) {
    TOutput out(STDOUT_FILENO);
    TResults results(command, out);
    const bool question =
        command.Operation == TCommand::Diff || command.Operation == TCommand::Overlaps;
    try {
        switch (command.Operation) {
        case TCommand::Compute:
            return RunCompute(command, results);
        case TCommand::Split:
            return RunSplit(command, results);
        case TCommand::Plan:
            return RunPlan(command, results);
        case TCommand::Stream:
            return RunStream(command, results);
        case TCommand::Sets:
            return RunSets(command, results);
        case TCommand::Diff:
        case TCommand::Overlaps:
            return RunQuestion(command, out);
        }
    } catch (const Exception& e) {
        Refuse(e.Message());
        return question ? ExitTrouble : ExitRefused;
    }
    return ExitRefused;
}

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

// The forms of an answer that fit the operation: --count of a set result, a range or a
// --diff; --ranges or --addresses of a set result or a --diff, alone; no --fields of
// --overlaps, whose objects nest. Returns the usage error's status, or 0.
int CheckAnswerForm(TCommand& command, bool sets, bool ranges, bool addresses) {
    const bool diff = command.Operation == TCommand::Diff;
    if (command.Answer.Count && !sets && !diff &&
        !(command.Operation == TCommand::Compute && IsRangeOperand(command.Operands)))
        return UsageError("volba --count počítá výsledek --merge, --exclude, --intersect, "
                          "--diff nebo rozsahu");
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
    command.Answer.Json = command.Json;
    command.Answer.Fields = command.Fields ? &*command.Fields : nullptr;
    return 0;
}

int ParseAndRun(std::span<const char* const> arguments) {
    TCommand command;
    bool optionsEnded = false;
    bool merge = false;
    bool ranges = false, addresses = false;
    int operations = 0; // --split, --plan, --plan-file, --merge, --diff, --overlaps given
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
            constexpr std::string_view Named[] = {"--split",   "--plan-file", "--plan",
                                                  "--exclude", "--intersect", "--fields"};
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
            } else if (name == "--exclude") {
                command.Lists.Excluded.push_back(value);
            } else if (name == "--intersect") {
                command.Lists.Intersected.push_back(value);
            } else {
                std::string unknown;
                command.Fields = ReadFieldList(value, unknown);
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
                          "--diff a --overlaps");
    if (plan && !command.Lists.Intersected.empty())
        return UsageError("volbu --intersect nelze spojit s --plan");
    if (const int status = CheckAnswerForm(command, sets, ranges, addresses))
        return status;
    if (command.Operation == TCommand::Diff || command.Operation == TCommand::Overlaps) {
        if (command.Operation == TCommand::Diff && command.Operands.size() != 2)
            return UsageError("volba --diff potřebuje dva seznamy: STARÝ a NOVÝ");
        if (std::count(command.Operands.begin(), command.Operands.end(), "-") > 1)
            return UsageError("standardní vstup lze jako seznam číst jen jednou");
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
    QuietRefusals = command.Check;
    return Run(command);
}

} // namespace

int RunCommandLine(std::span<const char* const> arguments) {
    QuietRefusals = false;
    // Memory runs out only for a list of many millions of entries or a huge plan file: the
    // command is refused with a message, never aborted.
    try {
        return ParseAndRun(arguments);
    } catch (const std::bad_alloc&) {
        return Refuse("sitomer-cli: Nedostatek paměti.");
    }
}
