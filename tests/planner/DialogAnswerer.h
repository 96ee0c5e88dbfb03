// Test fixture: answers each modal dialog as soon as it is up, from a queue of answers (a
// message box's button by its text, an input dialog's text), and keeps what each said. A
// dialog nobody expected is closed and marked, so a test fails fast instead of hanging.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class TDialogAnswerer : public QObject {
public:
    TDialogAnswerer() {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start();
    }

    /// The next message box is answered with the button whose text (without '&') is Button.
    void Click(const QString& Button) { FAnswers.append({Button, {}}); }
    /// The next input dialog gets Text, or the next file dialog chooses the file Text, and is
    /// accepted.
    void Type(const QString& Text) { FAnswers.append({{}, Text}); }

    /// The texts of the dialogs seen since the last call.
    QStringList Take() { return std::exchange(FSeen, {}); }
    /// A dialog came that no answer was queued for, or a queued answer did not fit it.
    bool Unexpected() const noexcept { return FUnexpected; }
    bool AllAnswered() const noexcept { return FAnswers.isEmpty(); }

private:
    struct TAnswer {
        QString Button, Text;
    };

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* input = qobject_cast<QInputDialog*>(modal);
        auto* file = qobject_cast<QFileDialog*>(modal);
        FSeen.append(box ? box->text() : input ? input->labelText() : modal->windowTitle());
        if (FAnswers.isEmpty()) {
            FUnexpected = true;
            modal->close();
            return;
        }
        const TAnswer answer = FAnswers.takeFirst();
        if (box != nullptr && !answer.Button.isEmpty()) {
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == answer.Button) {
                    button->click();
                    return;
                }
        } else if (input != nullptr && answer.Button.isEmpty()) {
            input->setTextValue(answer.Text);
            input->accept();
            return;
        } else if (file != nullptr && answer.Button.isEmpty()) {
            file->selectFile(answer.Text);
            static_cast<QDialog*>(file)->accept(); // QFileDialog::accept is protected
            return;
        }
        FUnexpected = true;
        modal->close();
    }

    QTimer FTimer;
    QList<TAnswer> FAnswers;
    QStringList FSeen;
    bool FUnexpected = false;
};
