// What a text does to the direction of the text shown around it.
#pragma once

#include <QString>

/// True when Text can change the order in which text is shown: it holds a right-to-left
/// letter or an explicit direction control (embedding, override, isolate, or their end).
bool ChangesDirection(const QString& Text);
