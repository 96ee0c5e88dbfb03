// Untrusted text made safe to show: a terminal must never interpret what a user typed or a
// file held, and JSON strings must be valid JSON. Ordinary text, Czech letters included,
// passes unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Output.h"

/// The most bytes the escapes below make of one byte of input.
inline constexpr std::size_t EscapedBytesPerByte = 6;

/// Writes text to out for a terminal and returns the columns it takes there (one a code
/// point). A C0 control byte or DEL becomes \xHH ("\x1b"), a byte that is not part of valid
/// UTF-8 becomes \xHH, a C1 control or a bidirectional formatting character (U+061C, U+200E,
/// U+200F, U+202A..U+202E, U+2066..U+2069) becomes \uHHHH ("\u202e"); hex is lower case.
/// Everything else, backslashes included, is copied as it is.
std::size_t PutForTerminal(TWriter& out, std::string_view text);

/// Writes the contents of a JSON string for text (without the quotes) to out. '"' and '\'
/// are escaped with a backslash; C0 controls, DEL, C1 controls and bidirectional formatting
/// characters become \u00XX / \uXXXX, so the JSON is also safe on a terminal; a byte that is
/// not part of valid UTF-8 becomes \ufffd.
void PutJsonContents(TWriter& out, std::string_view text);

/// PutForTerminal's text as a string.
std::string TerminalText(std::string_view text);

/// PutJsonContents' text as a string.
std::string JsonContents(std::string_view text);

/// True when PutForTerminal leaves text as it is.
bool IsTerminalSafe(std::string_view text) noexcept;
