#include "Dialogs.h"

#include <cstdio>
#include <utility>

namespace {

TMessagePresenter& Presenter() {
    static TMessagePresenter presenter;
    return presenter;
}

} // namespace

void MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgBtn Button) {
    // A copy, so a presenter that installs another while it runs stays alive until it returns.
    if (const TMessagePresenter presenter = Presenter()) {
        presenter(Msg, DlgType, Button);
        return;
    }
    std::fprintf(stderr, "%s: ", MessageDlgCaption(DlgType));
    std::fwrite(Msg.data(), 1, Msg.size(), stderr);
    std::fputc('\n', stderr);
}

TMessagePresenter SetMessagePresenter(TMessagePresenter presenter) {
    return std::exchange(Presenter(), std::move(presenter));
}

const char* MessageDlgCaption(TMsgDlgType DlgType) noexcept {
    return DlgType == TMsgDlgType::mtError ? "Error" : "Information";
}
