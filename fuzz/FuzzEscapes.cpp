// Fuzz target of the escapes of untrusted text: whatever the bytes, no control byte comes
// out, the text is valid UTF-8 without bidirectional controls, a text already safe passes
// unchanged, and the columns the terminal escape reports are the code points it wrote.
#include <fcntl.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "TextEscape.h"

namespace {

std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// One output for every input, to /dev/null: the writer's columns are what is checked.
TOutput& Discarded() {
    static TOutput output(open("/dev/null", O_WRONLY));
    return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string terminal = TerminalText(text);
    for (const std::string& escaped : {terminal, JsonContents(text)}) {
        for (const char c : escaped) {
            const auto b = static_cast<unsigned char>(c);
            Check(b >= 0x20 && b != 0x7F, "a control byte survived escaping", text, escaped);
        }
        Check(IsTerminalSafe(escaped), "escaped text is not safe", text, escaped);
        Check(escaped.size() <= text.size() * EscapedBytesPerByte, "escaped text grew too much",
              text, escaped);
    }
    if (IsTerminalSafe(text))
        Check(terminal == text, "safe text was changed", text, terminal);
    TWriter out(Discarded());
    Check(PutForTerminal(out, text) == CodePoints(terminal), "terminal columns", text, terminal);
    return 0;
}
