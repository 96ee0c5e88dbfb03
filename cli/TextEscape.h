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
/// UTF-8 becomes \xHH; a C1 control, a format character (bidirectional controls, zero-width
/// characters such as U+200B and U+FEFF, tags, ...), the line and paragraph separators
/// U+2028 and U+2029 and the other characters that display as nothing become \uHHHH
/// ("\u202e"; above U+FFFF as the surrogate pair "\udb40\udc01"); hex is lower case.
/// Everything else, backslashes included, is copied as it is.
std::size_t PutForTerminal(TWriter& out, std::string_view text);

/// Writes the contents of a JSON string for text (without the quotes) to out. '"' and '\'
/// are escaped with a backslash; C0 controls, DEL and every character PutForTerminal escapes
/// become \u00XX / \uXXXX, so the JSON is also safe on a terminal and holds no Unicode line
/// break (U+2028, U+2029) for a JSON Lines reader to split at; a byte that is not part of
/// valid UTF-8 becomes \ufffd.
void PutJsonContents(TWriter& out, std::string_view text);

/// PutForTerminal's text as a string.
std::string TerminalText(std::string_view text);

/// PutJsonContents' text as a string.
std::string JsonContents(std::string_view text);

/// True when PutForTerminal leaves text as it is.
bool IsTerminalSafe(std::string_view text) noexcept;
