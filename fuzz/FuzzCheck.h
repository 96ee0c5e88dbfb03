// What every fuzz target does with a result: compare it, and when it differs print what
// differed and abort, which libFuzzer reports with the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "Raised.h"

/// text with every byte outside printable ASCII (and the backslash) as \xHH.
inline std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            out.push_back(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out.append(escaped);
        }
    }
    return out;
}

[[noreturn]] inline void Fail(const char* what, std::string_view text,
                              std::string_view detail = {}) {
    std::fprintf(stderr, "broken: %s\n  text: \"%s\"\n", what, Printable(text).c_str());
    if (!detail.empty())
        std::fprintf(stderr, "  detail: %s\n", Printable(detail).c_str());
    std::abort();
}

inline void Check(bool condition, const char* what, std::string_view text,
                  std::string_view detail = {}) {
    if (!condition)
        Fail(what, text, detail);
}

inline std::string Describe(const Raised& raised) {
    std::ostringstream text;
    text << raised;
    return text.str();
}

/// Runs operation and reports what it raised; an exception that is not one of the program's
/// error kinds is a failure.
template <class F> Raised Run(F&& operation, std::string_view text) {
    const Raised raised = Capture(std::forward<F>(operation));
    if (raised.kind == Kind::Other)
        Fail("an exception of no error kind of the program", text, raised.message);
    return raised;
}
