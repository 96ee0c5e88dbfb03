// What the window's program answers without opening a window: --help and --version, on
// standard output, before the application object exists, so neither needs a display.
#pragma once

#include <optional>

/// When an argument asks for the help (-h, --help) or the version (-V, --version), writes it
/// to standard output and returns the exit status: 0, or 1 when it could not be written (a
/// line on standard error says why). nullopt otherwise: the window is to be started.
std::optional<int> AnswerInformation(int argc, char** argv);
