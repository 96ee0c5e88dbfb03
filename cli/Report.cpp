#include "Report.h"

#include <cstdio>
#include <string>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "SysUtils.h"
#include "SystemError.h"
#include "TextEscape.h"

namespace {

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

void TReporter::Report(std::string_view message) {
    FTrouble = true;
    if (!FQuiet)
        Write(stderr, TerminalText(message) + "\n");
}

int UsageError(std::string_view reason) {
    std::string text = "sitomer-cli: ";
    text.append(TerminalText(reason)).append(" (nápověda: sitomer-cli --help)\n");
    Write(stderr, text);
    return ExitUsage;
}

void WriteOut(TOutput& out) {
    out.Flush();
    if (out.Failed()) {
        throw Exception(fmt::format(FMT_COMPILE("sitomer-cli: Výstup nelze zapsat: {}."),
                                    SystemErrorText(out.Error())));
    }
}

int Finish(TOutput& out, int status) {
    WriteOut(out);
    return status;
}
