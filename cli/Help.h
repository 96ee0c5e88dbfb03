// The texts sitomer-cli shows of itself: its version, its usage (first in --help) and the
// rest of its help, in Czech as the window's interface is.
#pragma once

#include <string_view>

extern const std::string_view VersionText;
/// "Použití: ..." and the options, a line each form.
extern const std::string_view UsageText;
/// What --help writes after UsageText: every operand, option and rule, then examples.
extern const std::string_view HelpText;
