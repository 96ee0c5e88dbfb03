#include "Labels.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QtMath>

#include "TextDirection.h"

namespace {

constexpr Qt::TextInteractionFlags DocumentFlags =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;

// Text that QPainter::drawText lays out as it stands, on one line and left to right: no
// control characters (line breaks, tabs, the length-variant separator U+009C), no line or
// paragraph separators, and nothing that changes the direction of display.
bool OneLeftToRightLine(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x9c || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return !text.isEmpty() && !ChangesDirection(text);
}

// A label whose size is its text's one-line layout plus its margins: plain text, not
// wrapped, not a text document, no frame or indent, no mnemonic, aligned left.
bool SizedByOneLine(const QLabel& label) {
    return label.textFormat() == Qt::PlainText && !label.wordWrap() &&
           !(label.textInteractionFlags() & DocumentFlags) && label.frameWidth() == 0 &&
           label.indent() <= 0 && label.buddy() == nullptr &&
           (QStyle::visualAlignment(Qt::LeftToRight, label.alignment()) & Qt::AlignLeft) &&
           OneLeftToRightLine(label.text());
}

// A label whose text can be selected lays it out as a text document, which puts the line's
// leading into its height and so may draw the text up to a pixel higher than a plain label
// does. A top margin of that difference keeps the text exactly where a plain label draws it
// (a plain label centres ascent + descent in its rounded-up height).
void KeepPlainBaseline(QLabel& label) {
    const QFontMetricsF metrics(label.font());
    const qreal height = metrics.ascent() + metrics.descent();
    const qreal plainBaseline = (qCeil(height) - height) / 2 + metrics.ascent();
    label.setContentsMargins(0, qRound(plainBaseline) - qRound(metrics.ascent()), 0, 0);
}

} // namespace

void TLabel::TakeFlagsOnEnter() {
    if (FFlagsOnEnter == Qt::NoTextInteraction || textInteractionFlags() == FFlagsOnEnter)
        return;
    setTextInteractionFlags(FFlagsOnEnter);
    KeepPlainBaseline(*this);
    adjustSize();
}

void TLabel::enterEvent(QEnterEvent* Event) {
    QLabel::enterEvent(Event);
    if (!isEnabled())
        return;
    if (FPainted)
        TakeFlagsOnEnter();
    else
        FEnteredBeforePaint = true;
}

void TLabel::SetCaption(const QString& Text) {
    setText(Text);
    FitToText();
}

void TLabel::FitToText() {
    ensurePolished();
    if (!SizedByOneLine(*this)) {
        adjustSize();
        return;
    }
    // QLabel::sizeHint: the text's bounding box, rounded out to whole pixels, plus margins.
    const QTextLine line = Layout().lineAt(0);
    const QSize text = QRectF(0, 0, line.naturalTextWidth(), line.ascent() + line.descent())
                           .toAlignedRect()
                           .size();
    const QMargins m = contentsMargins();
    const int extra = 2 * margin();
    resize((text + QSize(extra + m.left() + m.right(), extra + m.top() + m.bottom()))
               .expandedTo(minimumSize()));
}

bool TLabel::PaintsOwnLayout() const {
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    const QFont f = font();
    // The Fusion style draws a label's text with the palette's brush and nothing else;
    // other styles may add to it (an etched disabled text, mnemonics), so they draw it.
    return SizedByOneLine(*this) && isEnabled() && !f.underline() && !f.overline() &&
           !f.strikeOut() &&
           (vertical == Qt::AlignTop || vertical == Qt::AlignVCenter ||
            vertical == Qt::AlignBottom) &&
           style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

const QTextLayout& TLabel::Layout() {
    const QString text = this->text();
    const QFont font = this->font();
    if (FLaidOut && text == FLaidOutText && font == FLaidOutFont)
        return FLayout;
    if (!FWatchesFonts) {
        // Fonts installed while the program runs may change what a font resolves to.
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
            FLaidOut = false;
            update();
        });
        FWatchesFonts = true;
    }
    // As QPainter::drawText lays out a text: the painter's font for this widget, left to
    // right, one line as wide as the text, the shaped glyphs kept for drawing.
    FLayout.setText(text);
    FLayout.setFont(QFont(font, this));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    FLayout.setTextOption(option);
    FLayout.setCacheEnabled(true);
    FLayout.beginLayout();
    QTextLine line = FLayout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    FLayout.endLayout();
    FLaidOutText = text;
    FLaidOutFont = font;
    FLaidOut = true;
    return FLayout;
}

void TLabel::paintEvent(QPaintEvent* Event) {
    if (!FPainted) {
        FPainted = true;
        // Once this paint has been completed and shown.
        if (FEnteredBeforePaint)
            QTimer::singleShot(0, this, &TLabel::TakeFlagsOnEnter);
    }
    if (!PaintsOwnLayout()) {
        QLabel::paintEvent(Event);
        return;
    }
    const QTextLine line = Layout().lineAt(0);
    QPainter painter(this);
    // Where QLabel has the style draw its text, and how QPainter::drawText places one line
    // in that rectangle: vertically by the line's unrounded height, clipped only when the
    // text does not fit.
    const int mg = margin();
    const QRectF r = contentsRect().adjusted(mg, mg, -mg, -mg);
    const qreal height = line.ascent() + line.descent();
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    const qreal y = vertical == Qt::AlignBottom    ? r.height() - height
                    : vertical == Qt::AlignVCenter ? (r.height() - height) / 2
                                                   : 0;
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    if (!r.contains(QRectF(r.x(), r.y() + y, line.naturalTextWidth(), height)))
        painter.setClipRect(r, Qt::IntersectClip);
    line.draw(&painter, QPointF(r.x(), r.y() + y));
}
