// Modal message boxes on Qt: the presenter behind MessageDlg and the error box share them.
#pragma once

#include <QMessageBox>
#include <QString>

/// Shows a modal box with Icon, Title, plain Text (never read as rich text) and one OK
/// button; returns when the user has closed it. The box has no parent, so it is centred
/// on the screen and takes no style from the window.
void ShowMessageBox(QMessageBox::Icon Icon, const QString& Title, const QString& Text);

/// Makes MessageDlg show ShowMessageBox: mtError with the critical icon, mtInformation with
/// the information icon, captioned by MessageDlgCaption.
void InstallMessagePresenter();
