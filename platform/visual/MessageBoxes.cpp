#include "MessageBoxes.h"

#include <algorithm>

#include <QLabel>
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

// The message with each quotation of a user's text that could reorder it isolated; any
// other message is returned unchanged.
QString IsolateUserTexts(const QString& message, const QStringList& userTexts) {
    QStringList directional;
    for (const QString& t : userTexts)
        if (ChangesDirection(t) && !directional.contains(t))
            directional.append(t);
    if (directional.isEmpty())
        return message;
    QString shown;
    qsizetype from = 0;
    for (;;) {
        // The earliest quotation next, the longer text first where two start together.
        qsizetype at = -1;
        QString quoted;
        for (const QString& t : directional) {
            const qsizetype i = message.indexOf(t, from);
            if (i >= 0 && (at < 0 || i < at || (i == at && t.size() > quoted.size()))) {
                at = i;
                quoted = t;
            }
        }
        if (at < 0)
            break;
        shown += message.mid(from, at - from);
        shown += Isolated(quoted);
        from = at + quoted.size();
    }
    return shown + message.mid(from);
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
            setText(ElideMiddle(full, keep));
            if (Fits())
                low = keep;
            else
                high = keep - 1;
        }
        setText(ElideMiddle(full, low));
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

QString ElideMiddle(const QString& Text, qsizetype Keep) {
    if (2 * Keep + 1 >= Text.size())
        return Text;
    qsizetype head = Keep, tail = Text.size() - Keep;
    if (head > 0 && Text[head - 1].isHighSurrogate())
        --head;
    if (tail < Text.size() && Text[tail].isLowSurrogate())
        ++tail;
    return Text.left(head) + Ellipsis + Text.mid(tail);
}

QLabel* MessageLabel(const QMessageBox& Box) {
    const QString text = Box.text();
    for (QLabel* label : Box.findChildren<QLabel*>())
        if (label->text() == text && label->pixmap().isNull())
            return label;
    return nullptr;
}

void ShowMessageBox(QMessageBox::Icon Icon, const QString& Title, const QString& Text,
                    const QStringList& UserTexts) {
    TScreenBoundBox box(Icon, Title, IsolateUserTexts(Text, UserTexts), QMessageBox::Ok);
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
