// Modal message boxes on Qt: the presenter behind MessageDlg and the error box share them.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QStringList>

/// Shows a modal box with Icon, Title, plain Text (never read as rich text) and one OK
/// button; returns when the user has closed it. The box has no parent, so it is centred
/// on the screen and takes no style from the window.
/// UserTexts are the texts of the user's that Text may quote (what the inputs held). Where
/// Text quotes one that holds a right-to-left letter or a direction control, the quotation is
/// shown as a directional isolate (U+2068 ... U+2069), so it cannot reorder the message
/// around it; of two quotations that start at the same place, the longer is isolated whole.
/// Other texts are shown unchanged. A text that would make the box larger than nine tenths
/// of the screen is shortened in the middle (ElideMiddle) just enough to fit.
void ShowMessageBox(QMessageBox::Icon Icon, const QString& Title, const QString& Text,
                    const QStringList& UserTexts = {});

/// The first and the last Keep UTF-16 units of Text with "…" between them, a character
/// outside the basic plane never cut in two (its unit at either edge is left out with it);
/// Text itself when it is no longer than that.
QString ElideMiddle(const QString& Text, qsizetype Keep);

/// The label that shows Box's text: its QLabel holding that text and no picture (the icon
/// is another label), or null if it has none.
QLabel* MessageLabel(const QMessageBox& Box);

/// Makes MessageDlg show ShowMessageBox: mtError with the critical icon, mtInformation with
/// the information icon, captioned by MessageDlgCaption.
void InstallMessagePresenter();
