// Modal message boxes on Qt: the presenter behind MessageDlg and the error box share them.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QString>

/// Shows a modal box with Icon, Title, plain Text (never read as rich text) and one OK
/// button; returns when the user has closed it. The box has no parent, so it is centred
/// on the screen and takes no style from the window.
/// Where Text quotes what an input holds and that text holds a right-to-left letter or a
/// direction control, the quotation is shown as a directional isolate (U+2068 ... U+2069),
/// so it cannot reorder the message around it; other texts are shown unchanged. A text
/// that would make the box larger than nine tenths of the screen is shortened in the
/// middle (with "…") just enough to fit.
void ShowMessageBox(QMessageBox::Icon Icon, const QString& Title, const QString& Text);

/// The label that shows Box's text: its QLabel holding that text and no picture (the icon
/// is another label), or null if it has none.
QLabel* MessageLabel(const QMessageBox& Box);

/// Makes MessageDlg show ShowMessageBox: mtError with the critical icon, mtInformation with
/// the information icon, captioned by MessageDlgCaption.
void InstallMessagePresenter();
