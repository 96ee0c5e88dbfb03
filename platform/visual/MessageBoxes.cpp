#include "MessageBoxes.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "Dialogs.h"
#include "TextDirection.h"

namespace {

constexpr QChar LRI(0x2066), FSI(0x2068), PDI(0x2069), Ellipsis(0x2026);

// The text as a directional isolate: shown in its own direction, it cannot move the words
// around it, and whatever embedding or override it opens ends with it. Closing marks it
// lacks are added; each closing mark it has too many is matched by an opening mark first,
// so it cannot close the isolate early.
QString Isolated(const QString& text) {
    int open = 0, unmatched = 0;
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI)
            ++open;
        else if (d == QChar::DirPDI)
            open > 0 ? --open : ++unmatched;
    }
    return FSI + QString(unmatched, LRI) + text + QString(open, PDI) + PDI;
}

// The user's own texts that a message may quote: what the inputs hold, as the program
// read them (through UTF-8, which reads an unpaired surrogate as U+FFFD).
QStringList DirectionalInputTexts() {
    QStringList texts;
    for (QWidget* w : QApplication::allWidgets())
        if (const auto* edit = qobject_cast<QLineEdit*>(w))
            if (const QString t = QString::fromStdString(edit->text().toStdString());
                ChangesDirection(t) && !texts.contains(t))
                texts.append(t);
    return texts;
}

// The message with each quoted input that could reorder it isolated; any other message is
// returned unchanged.
QString IsolateInputs(const QString& message) {
    const QStringList inputs = DirectionalInputTexts();
    if (inputs.isEmpty())
        return message;
    QString shown;
    qsizetype from = 0;
    for (;;) {
        // The earliest quotation next, the longer input first where two start together.
        qsizetype at = -1;
        QString input;
        for (const QString& t : inputs) {
            const qsizetype i = message.indexOf(t, from);
            if (i >= 0 && (at < 0 || i < at || (i == at && t.size() > input.size()))) {
                at = i;
                input = t;
            }
        }
        if (at < 0)
            break;
        shown += message.mid(from, at - from);
        shown += Isolated(input);
        from = at + input.size();
    }
    return shown + message.mid(from);
}

// The first and the last Keep characters of Text with an ellipsis between them; a
// character outside the basic plane is never cut in two.
QString Elided(const QString& text, qsizetype keep) {
    if (2 * keep + 1 >= text.size())
        return text;
    qsizetype head = keep, tail = text.size() - keep;
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (tail < text.size() && text[tail].isLowSurrogate())
        ++tail;
    return text.left(head) + Ellipsis + text.mid(tail);
}

// A message box that, when its text would make it larger than nine tenths of the screen's
// free area, shows the text shortened in the middle, as much as it must.
class TScreenBoundBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box to its text
        if (Fits())
            return;
        const QString full = text();
        qsizetype low = 0, high = full.size() / 2;
        while (low < high) {
            const qsizetype keep = (low + high + 1) / 2;
            setText(Elided(full, keep));
            if (Fits())
                low = keep;
            else
                high = keep - 1;
        }
        setText(Elided(full, low));
        const QRect area = screen()->availableGeometry();
        move(area.center() - rect().center());
    }

private:
    bool Fits() const {
        const QSize limit = screen()->availableGeometry().size() * 0.9;
        const QLabel* label = MessageLabel(*this);
        // The text must also be wholly shown: a box held to its widest can clip a long word.
        const bool textShown =
            label == nullptr || (label->heightForWidth(label->width()) <= label->height() &&
                                 label->minimumSizeHint().width() <= std::max(label->width(), 1));
        return width() <= limit.width() && height() <= limit.height() && textShown;
    }
};

} // namespace

QLabel* MessageLabel(const QMessageBox& Box) {
    const QString text = Box.text();
    for (QLabel* label : Box.findChildren<QLabel*>())
        if (label->text() == text && label->pixmap().isNull())
            return label;
    return nullptr;
}

void ShowMessageBox(QMessageBox::Icon Icon, const QString& Title, const QString& Text) {
    TScreenBoundBox box(Icon, Title, IsolateInputs(Text), QMessageBox::Ok);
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
