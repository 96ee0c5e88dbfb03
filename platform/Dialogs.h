// The modal message dialog, reached through a presenter: the window installs one that shows
// Qt's message box (platform/visual). The core shows no dialog; it returns its refusals.
#pragma once

#include <functional>
#include <string>

enum class TMsgDlgType { mtError, mtInformation };

enum class TMsgDlgBtn { mbOK };

/// Shows a modal message: mtError captioned "Error", mtInformation "Information",
/// with the given single button. Returns when the user has closed it.
using TMessagePresenter =
    std::function<void(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgBtn Button)>;

/// Shows Msg through the installed presenter; with none installed, writes
/// "<caption>: <Msg>" to standard error.
void MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgBtn Button);

/// Installs the presenter MessageDlg uses; returns the one it replaces (null for the default).
TMessagePresenter SetMessagePresenter(TMessagePresenter presenter);

/// The caption of a message dialog of this kind: "Error" or "Information".
const char* MessageDlgCaption(TMsgDlgType DlgType) noexcept;
