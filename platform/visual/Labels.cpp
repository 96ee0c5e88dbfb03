#include "Labels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtMath>

#include "Events.h"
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

// A label whose text lies on the pixels of its one-line layout, from the left of its
// contents: plain text on one line, not wrapped, no indent, aligned left. (Selectable text
// stays on those pixels too.)
bool LaidOutAsOneLine(const QLabel& label) {
    return label.textFormat() == Qt::PlainText && !label.wordWrap() && label.indent() <= 0 &&
           (QStyle::visualAlignment(Qt::LeftToRight, label.alignment()) & Qt::AlignLeft) &&
           OneLeftToRightLine(label.text());
}

// A label whose size is its text's one-line layout plus its margins: laid out as one line,
// not a text document, no frame, no mnemonic.
bool SizedByOneLine(const QLabel& label) {
    return !(label.textInteractionFlags() & DocumentFlags) && label.frameWidth() == 0 &&
           label.buddy() == nullptr && LaidOutAsOneLine(label);
}

// The text a label shows, as plain text.
QString ShownText(const QLabel& label) {
    const QString text = label.text();
    if (label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

// What assistive technology reads of a TLabel: a static text with a text interface over what
// the label shows, named by its accessible caption and its text.
class TLabelAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TLabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type != QAccessible::Name || !label()->accessibleName().isEmpty())
            return QAccessibleWidget::text(type);
        const QString caption = label()->accessibleCaption();
        const QString shown = ShownText(*label());
        if (caption.isEmpty() || shown.isEmpty())
            return caption + shown;
        return caption + QLatin1Char(' ') + shown;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = Selectable();
        return state;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy() != nullptr)
            if (QAccessibleInterface* buddy =
                    QAccessible::queryAccessibleInterface(label()->buddy()))
                relations.append({buddy, QAccessible::Labelled});
        return relations;
    }

    // The text interface. A label has no caret: the cursor is at the end of the selection.
    QString text(int startOffset, int endOffset) const override {
        return ShownText(*label()).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(ShownText(*label()).size()); }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !label()->hasSelectedText())
            return;
        *startOffset = label()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(label()->selectedText().size());
    }
    int selectionCount() const override { return label()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0 && label()->hasSelectedText())
            label()->setSelection(0, 0);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0 || !Selectable())
            return;
        const int count = characterCount();
        startOffset = qBound(0, startOffset, count);
        endOffset = endOffset < 0 ? count : qBound(startOffset, endOffset, count);
        label()->TakeFlagsOnEnter(); // a label selects only once it has its flags
        label()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override {
        int start = 0, end = 0;
        selection(0, &start, &end);
        return end;
    }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override {
        const QRect rect = label()->CharacterRect(offset);
        return rect.isEmpty() ? QRect() : QRect(label()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return label()->OffsetAt(label()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    TLabel* label() const { return static_cast<TLabel*>(widget()); }
    bool Selectable() const {
        return ((label()->textInteractionFlags() | label()->textInteractionFlagsOnEnter()) &
                Qt::TextSelectableByMouse) != 0;
    }
};

QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TLabel") && object->isWidgetType())
        return new TLabelAccessible(static_cast<TLabel*>(object));
    return nullptr;
}

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&CreateAccessible);
        return true;
    }();
    (void)installed;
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

TLabel::TLabel(QWidget* Parent, Qt::WindowFlags Flags) : QLabel(Parent, Flags) {
    InstallAccessibleFactory();
}

TLabel::TLabel(const QString& Text, QWidget* Parent, Qt::WindowFlags Flags)
    : QLabel(Parent, Flags) {
    // The text only now: setting it tells assistive technology, which must meet a TLabel.
    InstallAccessibleFactory();
    setText(Text);
}

void TLabel::setAccessibleCaption(const QString& Caption) {
    if (Caption == FAccessibleCaption)
        return;
    FAccessibleCaption = Caption;
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::TakeFlagsOnEnter() {
    if (FFlagsOnEnter == Qt::NoTextInteraction || textInteractionFlags() == FFlagsOnEnter)
        return;
    setTextInteractionFlags(FFlagsOnEnter);
    KeepPlainBaseline(*this);
    adjustSize();
}

void TLabel::SetMenuCaptions(const QString& Copy, const QString& SelectAll) {
    FCopyCaption = Copy;
    FSelectAllCaption = SelectAll;
}

void TLabel::contextMenuEvent(QContextMenuEvent* Event) {
    if (FCopyCaption.isEmpty()) {
        QLabel::contextMenuEvent(Event);
        return;
    }
    SafeCall([&] {
        TakeFlagsOnEnter(); // selecting all needs the selection
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* copy = menu->addAction(FCopyCaption, this, [this] {
            QGuiApplication::clipboard()->setText(hasSelectedText() ? selectedText() : text());
        });
        copy->setObjectName(QStringLiteral("edit-copy"));
        // Shown as a hint; the label handles Ctrl+C.
        copy->setShortcut(QKeySequence::Copy);
        copy->setShortcutContext(Qt::WidgetShortcut);
        QAction* all = menu->addAction(
            FSelectAllCaption, this, [this] { setSelection(0, static_cast<int>(text().size())); });
        all->setObjectName(QStringLiteral("select-all"));
        menu->popup(Event->globalPos());
    });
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
    const QString old = text();
    setText(Text); // tells assistive technology of the new name
    FitToText();
    if (Text != old && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, Text);
        QAccessible::updateAccessibility(&event);
    }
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

QRect TLabel::CharacterRect(int Offset) {
    const QString text = ShownText(*this);
    if (Offset < 0 || Offset >= text.size())
        return {};
    const QRect contents = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (!LaidOutAsOneLine(*this))
        return contents;
    const QTextLine line = Layout().lineAt(0);
    const qreal left = line.cursorToX(Offset);
    const qreal right = line.cursorToX(Offset + 1);
    return QRect(contents.left() + qFloor(left), contents.top(), qCeil(right) - qFloor(left),
                 contents.height());
}

int TLabel::OffsetAt(QPoint Point) {
    const int count = static_cast<int>(ShownText(*this).size());
    const QRect contents = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (count == 0 || !contents.contains(Point))
        return -1;
    if (!LaidOutAsOneLine(*this))
        return 0;
    const QTextLine line = Layout().lineAt(0);
    const qreal x = Point.x() - contents.left();
    if (x >= line.naturalTextWidth())
        return -1;
    return qMin(line.xToCursor(x, QTextLine::CursorOnCharacter), count - 1);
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
