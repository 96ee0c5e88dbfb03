// A label sized to its text and painting its own layout gets exactly QLabel's size and
// pixels; in every state it does not reproduce, QLabel paints it. Run at scale factors 1,
// 1.5 and 2 (QT_SCALE_FACTOR), where glyphs fall on different subpixel positions.
#include <QtTest>

#include <QLabel>

#include "Labels.h"

namespace {

// Each test builds a TLabel and a plain QLabel under one parent, gives both the same text format,
// font and state, and then compares their sizes and grabbed images exactly. The table-driven test
// does this with a new pair for each row, and the row also states whether the label has to paint
// from its own layout or leave the work to QLabel. The second test keeps one pair alive and
// changes text and font between grabs, so a layout kept from an earlier state would show up as a
// pixel difference.
QFont PixelFont(const char* family, int pixels, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The label's look when it is not the plain default of the form's result labels.
enum class TState {
    Plain,
    Top,
    Bottom,
    Tall,      // taller than its text: centred with a fractional offset
    Margins,   // margin and contents margins
    Clipped,   // with a margin, and narrower than its text after sizing
    Underline, // the credit line while hovered
    Disabled,
    Selectable,
    RightAligned,
    WordWrap,
};

} // namespace

// The macro specialises a Qt template and has to stand at global scope, so the unnamed namespace
// is closed before it and opened again after it.
Q_DECLARE_METATYPE(TState)

namespace {

// Takes the QLabel base, so the label under test and the reference go through the very same calls.
// It runs before the text is set, so the state already counts when the label is sized.
void Apply(QLabel& label, TState state) {
    switch (state) {
    case TState::Plain:
        break;
    // Only the margin is set here; the narrowing has to wait until the test has compared the
    // natural sizes.
    case TState::Clipped:
        label.setMargin(4);
        break;
    case TState::Top:
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    case TState::Bottom:
        label.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        break;
    case TState::Tall:
        // A widget cannot be resized below its minimum height, so the extra space survives sizing
        // to the text.
        label.setMinimumHeight(31);
        break;
    case TState::Margins:
        label.setMargin(3);
        // The sides differ on purpose: with the margin of 3, the text area starts 5 pixels from
        // the left and 4 from the top, but ends 3 from the right and bottom.
        label.setContentsMargins(2, 1, 0, 0);
        break;
    case TState::Underline: {
        QFont font = label.font();
        font.setUnderline(true);
        label.setFont(font);
        break;
    }
    case TState::Disabled:
        label.setEnabled(false);
        break;
    case TState::Selectable:
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        break;
    case TState::RightAligned:
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case TState::WordWrap:
        label.setWordWrap(true);
        break;
    }
}

} // namespace

// Qt Test calls the private slots by name; one ending in _data only fills the table for the slot
// it is named after.
class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void sameSizeAndPixelsAsQLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<TState>("state");
        QTest::addColumn<bool>("ownLayout");

        const QFont f12 = PixelFont("Liberation Sans", 16);
        const QFont f8 = PixelFont("Liberation Sans", 11);
        const QString address = QStringLiteral("192.168.0.0");
        const QString binary = QStringLiteral("11000000 . 10101000 . 00000000 . 00000000");
        // The values are streamed in the order of the columns above, and their types have to match
        // them.
        auto row = [](const char* tag, const QString& text, const QFont& font, TState state,
                      bool own) { QTest::newRow(tag) << text << font << state << own; };
        // Painted from the label's own layout.
        row("address", address, f12, TState::Plain, true);
        row("binary", binary, f12, TState::Plain, true);
        row("host_count", QStringLiteral("4294967294"), f12, TState::Plain, true);
        row("czech_small", QStringLiteral("IP adresa nebo síť:"), f8, TState::Plain, true);
        row("bold_serif", QStringLiteral("Sitomer"), PixelFont("Liberation Serif", 27, true),
            TState::Plain, true);
        row("bold_small", QStringLiteral("??"), PixelFont("Liberation Sans", 11, true),
            TState::Plain, true);
        // These digits are not right-to-left letters, so they stay with the label's own layout,
        // unlike the Hebrew row below.
        row("arabic_indic_digits", QStringLiteral("\u0661\u0669\u0662.\u0661\u0666\u0668"), f12,
            TState::Plain, true);
        row("spaces_around", QStringLiteral("  10.0.0.1  "), f12, TState::Plain, true);
        row("top", address, f12, TState::Top, true);
        row("bottom", address, f12, TState::Bottom, true);
        row("tall", binary, f12, TState::Tall, true);
        row("margins", address, f12, TState::Margins, true);
        row("clipped", binary, f12, TState::Clipped, true);
        // Painted by QLabel.
        row("underlined", QStringLiteral("© vývojáři Sitomeru"), f8, TState::Underline, false);
        row("disabled", address, f12, TState::Disabled, false);
        row("selectable", address, f12, TState::Selectable, false);
        row("right_aligned", address, f12, TState::RightAligned, false);
        row("word_wrap", binary, f12, TState::WordWrap, false);
        row("two_lines", QStringLiteral("10.0.0.1\n10.0.0.2"), f12, TState::Plain, false);
        row("tab", QStringLiteral("10.0.0.1\t/8"), f12, TState::Plain, false);
        row("right_to_left", QStringLiteral("\u05e9\u05dc\u05d5\u05dd 10.0.0.1"), f12,
            TState::Plain, false);
        // The letters are all Latin; the invisible direction controls alone hand the painting to
        // QLabel.
        row("isolate", QStringLiteral("a\u2067b\u2069c"), f12, TState::Plain, false);
        // This right-to-left letter takes two UTF-16 units, so its direction shows only when the
        // pair is read as one character.
        row("right_to_left_beyond_bmp", QStringLiteral("10.0.0.1 \U0001E900"), f12, TState::Plain,
            false);
        row("empty", QString(), f12, TState::Plain, false);
    }
    void sameSizeAndPixelsAsQLabel() {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(TState, state);
        QFETCH(bool, ownLayout);

        // Declared before the labels, so they are destroyed first and the parent never tries to
        // delete objects on the stack.
        QWidget host;
        host.resize(700, 100);
        TLabel label(&host);
        QLabel reference(&host);
        // The cast gives the braced list a single element type. Plain text keeps QLabel from
        // guessing at rich text.
        for (QLabel* l : {static_cast<QLabel*>(&label), &reference}) {
            l->setTextFormat(Qt::PlainText);
            l->setFont(font);
            Apply(*l, state);
        }
        // SetCaption is expected to size the label by itself, whereas the reference needs
        // adjustSize().
        label.SetCaption(text);
        reference.setText(text);
        reference.adjustSize();
        QCOMPARE(label.size(), reference.size());
        if (state == TState::Clipped) {
            // Half the width cannot hold the text. The reference takes over the same size, so the
            // images stay comparable.
            label.resize(label.width() / 2, label.height());
            reference.resize(label.size());
        }
        // Equal pixels alone would not tell which of the two painted, so the path is checked
        // separately.
        QCOMPARE(label.PaintsOwnLayout(), ownLayout);
        QCOMPARE(label.grab().toImage(), reference.grab().toImage());
    }

    // A new text or font is laid out again; the old layout is never painted.
    void followsTextAndFont() {
        QWidget host;
        TLabel label(&host);
        QLabel reference(&host);
        for (QLabel* l : {static_cast<QLabel*>(&label), &reference}) {
            l->setTextFormat(Qt::PlainText);
            l->setFont(PixelFont("Liberation Sans", 16));
        }
        // The longer text is grabbed first, so that a layout for it has been used before the
        // caption changes.
        label.SetCaption(QStringLiteral("255.255.255.255"));
        (void)label.grab();
        label.SetCaption(QStringLiteral("10.0.0.0"));
        reference.setText(QStringLiteral("10.0.0.0"));
        reference.adjustSize();
        QCOMPARE(label.size(), reference.size());
        QCOMPARE(label.grab().toImage(), reference.grab().toImage());

        // Text and font set through QLabel, without resizing: painted as QLabel would.
        label.setText(QStringLiteral("172.16.0.0"));
        reference.setText(QStringLiteral("172.16.0.0"));
        QVERIFY(label.PaintsOwnLayout());
        QCOMPARE(label.grab().toImage(), reference.grab().toImage());
        for (QLabel* l : {static_cast<QLabel*>(&label), &reference})
            l->setFont(PixelFont("Liberation Serif", 20, true));
        QCOMPARE(label.grab().toImage(), reference.grab().toImage());
    }
};

// Fonts and widgets need the application object first. The exit code is qExec's result, which is 0
// when every test passes.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    LabelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LabelTest.moc"
