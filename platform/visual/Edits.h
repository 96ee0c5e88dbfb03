// Single-line inputs and text with line breaks.
#pragma once

#include <QLineEdit>

/// Makes Edit take a text with line breaks as single-line inputs on desktops do: of a text
/// pasted, dropped or otherwise inserted, only its first line goes in, at the cursor, and
/// the text after the cursor stays. (A line edit would otherwise keep the breaks inside its
/// one line.) Line breaks are CR, LF, VT, FF, NEL and the Unicode line and paragraph
/// separators. Replaces any validator Edit has.
void TakeFirstLineOnly(QLineEdit* Edit);
