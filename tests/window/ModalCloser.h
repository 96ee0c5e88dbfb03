// Test fixture: closes every modal window as soon as it is up and keeps what Describe made of
// it, so a test sees each box a step raised and never hangs on one. A message box is answered
// with its OK button (or its first), any other modal window is closed.
#pragma once

#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

template <class TSeen> class TModalCloser : public QObject {
public:
    explicit TModalCloser(std::function<TSeen(QWidget*)> Describe)
        : FDescribe(std::move(Describe)) {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start();
    }

    /// What was seen since the last call, oldest first.
    QList<TSeen> Take() { return std::exchange(FSeen, {}); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        FSeen.append(FDescribe(modal));
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            (ok != nullptr ? ok : box->buttons().value(0))->click();
        } else {
            modal->close();
        }
    }

    std::function<TSeen(QWidget*)> FDescribe;
    QTimer FTimer;
    QList<TSeen> FSeen;
};
