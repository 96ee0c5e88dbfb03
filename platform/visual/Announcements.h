// Telling a screen reader of a change it would not notice by itself.
#pragma once

#include <QString>
#include <QWidget>

/// Has assistive technology present Message politely (after what it is saying), without
/// moving the focus and without anything visible changing in Window. Where Qt has no
/// announcements (before 6.8), Window gets a notification seen by assistive technology alone:
/// an empty child without size, focus or input, shown anew with each message. Does nothing
/// while no assistive technology is active.
void Announce(QWidget* Window, const QString& Message);
