// sitomer-cli: the window's subnet computation for scripts and terminals.
//
//   sitomer-cli [--json] ADDRESS MASK      MASK: dotted mask, or /N with N in 1..30
//
// The inputs go through the same ComputeSubnet, with the two calculators set up as the
// window's form sets them up, so results and messages match the window exactly. A refused
// input prints the text of the window's error box or dialog to standard error (exit 1);
// a usage error prints a short usage (exit 2).
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Dialogs.h"
#include "SubnetComputation.h"
#include "SysUtils.h"

namespace {

constexpr std::string_view ProgramName = "sitomer-cli";
constexpr std::string_view VersionText = "Sitomer " SITOMER_VERSION "\n";

constexpr std::string_view UsageLine = "Usage: sitomer-cli [--json] ADDRESS MASK\n";

constexpr std::string_view HelpText =
    "Computes an IPv4 subnet as Sitomer's window does: the address, the mask and its\n"
    "prefix length, the network, the broadcast, the first and the last host and the\n"
    "number of hosts, each address also in binary.\n"
    "\n"
    "  ADDRESS      address or network, dotted decimal (192.168.0.10)\n"
    "  MASK         dotted mask, 0.0.0.0 to 255.255.255.255, contiguous (255.255.255.0)\n"
    "               or /N, a prefix length N from 1 to 30 (/24)\n"
    "  --json       print one JSON object with English keys instead of the table\n"
    "  --           end of options (for an ADDRESS that begins with '-')\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Options may stand before or after ADDRESS and MASK.\n"
    "Exit status: 0 computed; 1 input refused (the message goes to standard error)\n"
    "or output not written; 2 usage error.\n";

constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Standard output is where the results go: a failed write must not look like success.
int FinishStdout(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Write(stderr, "sitomer-cli: cannot write the output\n");
        return ExitRefused;
    }
    return status;
}

int UsageError(std::string_view reason) {
    std::string text(ProgramName);
    text.append(": ").append(reason).append("\n");
    text.append(UsageLine);
    text.append("Try 'sitomer-cli --help' for more information.\n");
    Write(stderr, text);
    return ExitUsage;
}

// Terminal columns of UTF-8 text: one per code point (the captions are precomposed Latin).
std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++width;
    }
    return width;
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out.append(text);
    const std::size_t shown = DisplayWidth(text);
    if (shown < width)
        out.append(width - shown, ' ');
}

// Rows in the window's order and with its captions; the mask carries its prefix length
// as "255.255.255.0/24". Values and binaries start in aligned columns.
std::string FormatTable(const TSubnetResults& r) {
    struct Row {
        std::string_view Caption;
        std::string Value;
        std::string_view Binary;
    };
    const Row rows[] = {
        {"IP adresa:", r.Address, r.AddressBinary},
        {"Maska:", r.Mask + "/" + r.MaskLength, r.MaskBinary},
        {"Síť:", r.Network, r.NetworkBinary},
        {"Broadcast:", r.Broadcast, r.BroadcastBinary},
        {"První IP:", r.First, r.FirstBinary},
        {"Poslední IP:", r.Last, r.LastBinary},
        {"Počet IP:", r.HostCount, {}},
    };
    std::size_t captionWidth = 0, valueWidth = 0;
    for (const Row& row : rows) {
        captionWidth = std::max(captionWidth, DisplayWidth(row.Caption));
        if (!row.Binary.empty())
            valueWidth = std::max(valueWidth, DisplayWidth(row.Value));
    }
    std::string out;
    out.reserve(512);
    for (const Row& row : rows) {
        AppendPadded(out, row.Caption, captionWidth + 1);
        if (row.Binary.empty()) {
            out.append(row.Value);
        } else {
            AppendPadded(out, row.Value, valueWidth + 1);
            out.append(row.Binary);
        }
        out.push_back('\n');
    }
    return out;
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            out.append("\\u00").push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// The 32 binary digits of a grouped binary text ("11000000 . 10101000 . ...").
std::string Ungrouped(std::string_view grouped) {
    std::string digits;
    digits.reserve(32);
    for (const char c : grouped) {
        if (c == '0' || c == '1')
            digits.push_back(c);
    }
    return digits;
}

// One line: {"address":"192.168.0.0","address_binary":"1100...",...,"hosts":254}.
// Binary values are the plain 32 digits; prefix and hosts are numbers.
std::string FormatJson(const TSubnetResults& r) {
    std::string out;
    out.reserve(640);
    const auto address = [&out](std::string_view key, std::string_view dotted,
                                std::string_view grouped) {
        out.append(out.empty() ? "{\"" : ",\"").append(key).append("\":");
        AppendJsonString(out, dotted);
        out.append(",\"").append(key).append("_binary\":");
        AppendJsonString(out, Ungrouped(grouped));
    };
    address("address", r.Address, r.AddressBinary);
    address("mask", r.Mask, r.MaskBinary);
    // Both are decimal digits as the computation writes them, so valid JSON numbers.
    out.append(",\"prefix\":").append(r.MaskLength);
    address("network", r.Network, r.NetworkBinary);
    address("broadcast", r.Broadcast, r.BroadcastBinary);
    address("first", r.First, r.FirstBinary);
    address("last", r.Last, r.LastBinary);
    out.append(",\"hosts\":").append(r.HostCount).append("}\n");
    return out;
}

} // namespace

int main(int argc, char** argv) {
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string_view> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "-h" || arg == "--help") {
            Write(stdout, UsageLine);
            Write(stdout, HelpText);
            return FinishStdout(0);
        } else if (arg == "--version") {
            Write(stdout, VersionText);
            return FinishStdout(0);
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (operands.size() != 2)
        return UsageError("expected ADDRESS and MASK");

    TSubnetForm form;
    form.Inputs.Address = operands[0];
    if (operands[1].starts_with('/')) {
        form.Inputs.DottedMaskMode = false;
        form.Inputs.MaskLength = operands[1].substr(1);
    } else {
        form.Inputs.Mask = operands[1];
    }

    // The form's stored settings of the window's two calculators.
    TIdNetworkCalculator NetCalc(nullptr);
    NetCalc.NetworkMask().SetAsString("255.255.0.0");
    NetCalc.SetNetworkMaskLength(16);
    TIdNetworkCalculator NetCalc2(nullptr);
    NetCalc2.NetworkMask().SetAsString("255.255.255.255");

    std::string dialogText;
    SetMessagePresenter(
        [&dialogText](const std::string& Msg, TMsgDlgType, TMsgDlgBtn) { dialogText = Msg; });
    try {
        if (!ComputeSubnet(form, NetCalc, NetCalc2)) {
            Write(stderr, dialogText + "\n");
            return ExitRefused;
        }
    } catch (const Exception& e) {
        Write(stderr, ErrorBoxText(e.Message()) + "\n");
        return ExitRefused;
    }
    SetMessagePresenter(nullptr);

    Write(stdout, json ? FormatJson(form.Results) : FormatTable(form.Results));
    return FinishStdout(0);
}
