#include "MessageBoxes.h"

#include "Dialogs.h"

void ShowMessageBox(QMessageBox::Icon Icon, const QString& Title, const QString& Text) {
    QMessageBox box(Icon, Title, Text, QMessageBox::Ok);
    // Messages quote what the user typed; "<b>" in an address must stay text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void InstallMessagePresenter() {
    SetMessagePresenter([](const std::string& Msg, TMsgDlgType DlgType, TMsgDlgBtn) {
        const auto icon =
            DlgType == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::Information;
        ShowMessageBox(icon, QString::fromLatin1(MessageDlgCaption(DlgType)),
                       QString::fromUtf8(Msg.data(), static_cast<qsizetype>(Msg.size())));
    });
}
