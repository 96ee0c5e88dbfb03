// The window among desktop conventions and hostile text, on the offscreen platform: Qt's own
// texts in Czech, the window icon, the separators at every scale (run once per scale
// factor), pasted line breaks, bidirectional text in messages and error boxes held to the
// screen. Every modal box is closed as soon as it is up, remembering what it showed.
#include <stdexcept>

#include <QClipboard>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QtTest>

#include "Events.h"
#include "FormFixture.h"
#include "Forms.h"
#include "MessageBoxes.h"
#include "Startup.h"
#include "SysUtils.h"
#include "Unit1.h"

namespace {

const QString Title = QStringLiteral("Sitomer 1.2");

struct SeenBox {
    QString Title;
    QString Text;
    QStringList Buttons;
    QRect Frame;
    QRect Screen;
    bool TextWhole = false; // the label shows its whole text
};

// What a modal window showed; a window that is no message box says so in its text.
SeenBox SeenOf(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        SeenBox seen;
        seen.Title = modal->windowTitle();
        seen.Text = QStringLiteral("<not a message box>");
        return seen;
    }
    SeenBox seen{box->windowTitle(),
                 box->text(),
                 {},
                 box->frameGeometry(),
                 box->screen()->availableGeometry()};
    for (QAbstractButton* button : box->buttons())
        seen.Buttons.append(button->text());
    const QLabel* label = MessageLabel(*box);
    seen.TextWhole = label != nullptr && label->isVisible() &&
                     label->heightForWidth(label->width()) <= label->height();
    return seen;
}

// True when the characters of Part, found in Text, are shown from left to right in their
// own order and to the right of everything before them, in a left-to-right paragraph.
bool ShownInOrder(const QString& text, const QString& part) {
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const int start = static_cast<int>(text.indexOf(part));
    if (start < 0)
        return false;
    qreal previous = -1;
    for (int i = 0; i < start; ++i)
        previous = std::max(previous, line.cursorToX(i));
    for (int i = start; i < start + part.size(); ++i) {
        const qreal x = line.cursorToX(i);
        if (x < previous)
            return false;
        previous = x;
    }
    return true;
}

} // namespace

class DesktopTest : public QObject, TFormFixture<SeenBox> {
    Q_OBJECT

public:
    DesktopTest() : TFormFixture(SeenOf) {}

private:
    QString ErrorFor(const QString& address) {
        Find<QLineEdit>("Edit1")->setText(address);
        QTest::mouseClick(Find("Button1"), Qt::LeftButton);
        const QList<SeenBox> boxes = Closer.Take();
        return boxes.size() == 1 ? boxes[0].Text : QStringLiteral("<%1 boxes>").arg(boxes.size());
    }

private slots:
    void init() { ShowForm(); }
    void cleanup() {
        Form.reset();
        const QList<SeenBox> unexpected = Closer.Take();
        QVERIFY2(unexpected.isEmpty(), qPrintable(QStringLiteral("unexpected box: ") +
                                                  unexpected.value(0).Text.left(80)));
    }

    // Qt's own menu of an input speaks Czech, like the rest of the window.
    void inputMenuIsCzech() {
        auto* edit = Find<QLineEdit>("Edit1");
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        QMenu* menu = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m != nullptr && m->isVisible())
                menu = m;
        QVERIFY(menu != nullptr);
        QStringList items;
        for (QAction* a : menu->actions())
            items.append(a->text().section(QLatin1Char('\t'), 0, 0));
        menu->close();
        QCOMPARE(items, (QStringList{"&Zpět", "&Znovu", "", "&Vyjmout", "&Kopírovat", "&Vložit",
                                     "Smazat", "", "Vybrat vše"}));
    }

    // The catalogue leaves the program's own texts alone: titles, messages and "OK".
    void fixedTextsStay() {
        QCOMPARE(ErrorFor(QStringLiteral("abc")),
                 QStringLiteral("The string abc does not translate into a valid IP."));
        SafeCall([] { throw Exception("x"); });
        const QList<SeenBox> boxes = Closer.Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Title, Title);
        QCOMPARE(boxes[0].Buttons, QStringList{"OK"});
        // Found as the box's label holding its text (the box's fit to the screen needs it).
        QVERIFY2(boxes[0].TextWhole, "the box's text is in no label of its own, or not whole");
        QCOMPARE(Find<QPushButton>("Button1")->text(), QStringLiteral("Vypočítat"));
    }

    // Every icon file the program carries, at its own size and with its own pixels.
    void windowIconHasEverySize() {
        QMap<int, QImage> files; // by width
        QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QImage image(it.next());
            QVERIFY2(!image.isNull(), qPrintable(it.filePath()));
            files.insert(image.width(), image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        QVERIFY(!files.isEmpty());
        const QIcon icon = QApplication::windowIcon();
        QList<QSize> sizes;
        for (const QImage& image : files)
            sizes.append(image.size());
        QCOMPARE(icon.availableSizes(), sizes);
        for (const QImage& image : files)
            QCOMPARE(icon.pixmap(image.size(), 1.0)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     image);
        // A size between two files is drawn from the larger one, scaled down.
        QCOMPARE(icon.pixmap(QSize(20, 20), 1.0).size(), QSize(20, 20));
    }

    // Run at scale factors 1, 1.5 and 2: each separator is one solid line in the shadow
    // colour over every device pixel row it touches, with the window colour all around.
    void separatorsAreSolidLines() {
        const QImage image = Form->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRgb line = Form->palette().color(QPalette::Dark).rgb();
        const QRgb window = Form->palette().color(QPalette::Window).rgb();
        QVERIFY(line != window);
        for (const char* name : {"Bevel1", "Bevel2"}) {
            const QRect r = Find(name)->geometry();
            QCOMPARE(r.size(), QSize(601, 1));
            const int top = qFloor(r.top() * ratio), bottom = qCeil((r.bottom() + 1) * ratio) - 1;
            const int left = qFloor(r.left() * ratio), right = qCeil((r.right() + 1) * ratio) - 1;
            for (int x = left - 1; x <= right + 1; ++x) {
                for (int y = top - 1; y <= bottom + 1; ++y) {
                    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                    const bool edge = x == left || x == right; // may be shared at a fraction
                    if (edge && !inside)
                        continue;
                    const QRgb expected = inside ? line : window;
                    if (image.pixel(x, y) != expected)
                        QFAIL(qPrintable(QStringLiteral("%1 at ratio %2: pixel %3,%4 is %5")
                                             .arg(name)
                                             .arg(ratio)
                                             .arg(x)
                                             .arg(y)
                                             .arg(image.pixel(x, y), 0, 16)));
                }
            }
        }
    }

    void pastedLineBreaks_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("trailing_line_break") << "" << 0 << "10.0.0.1\n"
                                             << "10.0.0.1" << 8;
        QTest::newRow("several_lines_crlf") << "" << 0 << "10.0.0.1\r\n255.0.0.0\r\n"
                                            << "10.0.0.1" << 8;
        QTest::newRow("into_the_middle") << "1234" << 2 << "ab\ncd"
                                         << "12ab34" << 4;
        QTest::newRow("paragraph_separator")
            << "" << 0 << QString::fromUtf8("10.1\u20290.0") << "10.1" << 4;
        QTest::newRow("line_separator_and_nel")
            << "x" << 1 << QString::fromUtf8("y\u2028z\u0085w") << "xy" << 2;
        QTest::newRow("empty_first_line") << "12" << 2 << "\n10.0.0.1"
                                          << "12" << 2;
        QString hundred;
        for (int i = 0; i < 100; ++i)
            hundred += QStringLiteral("10.0.0.%1\n").arg(i);
        QTest::newRow("hundred_lines") << "" << 0 << hundred << "10.0.0.0" << 8;
    }
    void pastedLineBreaks() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        auto* edit = Find<QLineEdit>("Edit1");
        // Pasted by the keyboard and inserted as a drop does: the same outcome.
        for (const bool byKey : {true, false}) {
            edit->setText(before);
            edit->setCursorPosition(cursor);
            if (byKey) {
                QApplication::clipboard()->setText(pasted);
                QTest::keySequence(edit, QKeySequence::Paste);
            } else {
                edit->insert(pasted);
            }
            QCOMPARE(edit->text(), after);
            QCOMPARE(edit->cursorPosition(), cursorAfter);
        }
    }

    // A copied address with its line break computes instead of being refused.
    void pastedAddressComputes() {
        auto* edit = Find<QLineEdit>("Edit1");
        edit->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("10.0.0.1\n"));
        QTest::keySequence(edit, QKeySequence::Paste);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(Find<QLabel>("Label11")->text(), QStringLiteral("10.0.0.1"));
    }

    void bidiInputIsIsolated_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown"); // the address as the message shows it
        const QString fsi = QString(QChar(0x2068)), pdi = QString(QChar(0x2069));
        const QString rlo = QString(QChar(0x202E)), lri = QString(QChar(0x2066));
        QTest::newRow("right_to_left_override")
            << rlo + "IP is valid" << fsi + rlo + "IP is valid" + pdi;
        QTest::newRow("hebrew_letters")
            << QString::fromUtf8("10.0.0.א 1") << fsi + QString::fromUtf8("10.0.0.א 1") + pdi;
        QTest::newRow("arabic_letters")
            << QString::fromUtf8("10.0.0.ب 1") << fsi + QString::fromUtf8("10.0.0.ب 1") + pdi;
        QTest::newRow("override_behind_a_stray_close")
            << pdi + rlo + "x" << fsi + lri + pdi + rlo + "x" + pdi;
        QTest::newRow("unclosed_isolate")
            << QChar(0x2067) + QStringLiteral("x") << fsi + QChar(0x2067) + "x" + pdi + pdi;
        QTest::newRow("plain_text_unchanged") << "abc"
                                              << "abc";
        QTest::newRow("weak_digits_unchanged")
            << QString::fromUtf8("1.2.3.٤") << QString::fromUtf8("1.2.3.٤");
    }
    void bidiInputIsIsolated() {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        const QString text = ErrorFor(address);
        QCOMPARE(text, "The string " + shown + " does not translate into a valid IP.");
        QVERIFY(ShownInOrder(text, QStringLiteral(" does not translate into a valid IP.")));
        // Quoted as typed, an override mirrors the sentence: the check above would see it.
        if (address.contains(QChar(0x202E)))
            QVERIFY(!ShownInOrder("The string " + address + " does not translate into a valid IP.",
                                  QStringLiteral(" does not translate into a valid IP.")));
    }

    // The prefix length's message quotes the input too.
    void bidiPrefixIsIsolated() {
        QTest::mouseClick(Find("RadioButton2"), Qt::LeftButton);
        Find<QLineEdit>("Edit3")->setText(QChar(0x202E) + QStringLiteral("24"));
        QTest::mouseClick(Find("Button1"), Qt::LeftButton);
        const QList<SeenBox> boxes = Closer.Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Text, QString(QChar(0x27)) + QChar(0x2068) + QChar(0x202E) + "24" +
                                    QChar(0x2069) + "' is not a valid integer value.");
        QVERIFY(ShownInOrder(boxes[0].Text, QStringLiteral("' is not a valid integer value.")));
    }

    // Two inputs whose texts start the same: the message quotes the longer, and it is
    // isolated whole, whichever input holds it.
    void longerQuotationIsolatedWhole_data() {
        QTest::addColumn<bool>("prefixMode");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("message");
        const QString shorter = QString::fromUtf8("א"), longer = QString::fromUtf8("אב");
        const QString isolated = QChar(0x2068) + longer + QChar(0x2069);
        QTest::newRow("longer_in_the_address")
            << false << longer << shorter
            << "The string " + isolated + " does not translate into a valid IP.";
        QTest::newRow("longer_in_the_prefix")
            << true << shorter << longer << "'" + isolated + "' is not a valid integer value.";
    }
    void longerQuotationIsolatedWhole() {
        QFETCH(bool, prefixMode);
        QFETCH(QString, address);
        QFETCH(QString, prefix);
        QFETCH(QString, message);
        if (prefixMode)
            QTest::mouseClick(Find("RadioButton2"), Qt::LeftButton);
        Find<QLineEdit>("Edit1")->setText(address);
        Find<QLineEdit>("Edit3")->setText(prefix);
        QTest::mouseClick(Find("Button1"), Qt::LeftButton);
        const QList<SeenBox> boxes = Closer.Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Text, message);
    }

    // However much of a message is kept, a character outside the basic plane is never cut
    // in two, at the head or at the tail, and no more than its other half is left out.
    void shorteningKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        const QString wide = QString::fromUtf8("😀").repeated(8);
        QTest::newRow("wide_characters_only") << wide;
        QTest::newRow("one_unit_before") << "a" + wide;
        QTest::newRow("one_unit_after") << wide + "a";
    }
    void shorteningKeepsWholeCharacters() {
        QFETCH(QString, text);
        for (qsizetype keep = 0; 2 * keep + 1 < text.size(); ++keep) {
            const QString shown = ElideMiddle(text, keep);
            const qsizetype cut = shown.indexOf(QChar(0x2026));
            QVERIFY(cut >= 0);
            const QString head = shown.left(cut), tail = shown.mid(cut + 1);
            QVERIFY2(shown.isValidUtf16(), qPrintable(QStringLiteral("keep %1").arg(keep)));
            QVERIFY(text.startsWith(head) && text.endsWith(tail));
            QVERIFY(head.size() == keep || head.size() == keep - 1);
            QVERIFY(tail.size() == keep || tail.size() == keep - 1);
        }
        QCOMPARE(ElideMiddle(text, text.size() / 2), text);
    }

    void errorBoxFitsTheScreen_data() {
        QTest::addColumn<QString>("message");
        QString lines;
        for (int i = 0; i < 100; ++i)
            lines += QStringLiteral("10.0.0.%1\n").arg(i);
        QTest::newRow("hundred_lines") << "The string " + lines + " does not translate.";
        QTest::newRow("one_long_word") << "The string " + QString(32767, QChar('7')) + " does not.";
        QString words;
        for (int i = 0; i < 4000; ++i)
            words += QStringLiteral("word ");
        QTest::newRow("many_words") << "The string " + words + "does not translate.";
        QTest::newRow("wide_characters")
            << "The string " + QString::fromUtf8("😀").repeated(3000) + " does not.";
    }
    void errorBoxFitsTheScreen() {
        QFETCH(QString, message);
        SafeCall([&] { throw Exception(message.toStdString()); });
        const QList<SeenBox> boxes = Closer.Take();
        QCOMPARE(boxes.size(), 1);
        const SeenBox& box = boxes[0];
        QVERIFY2(box.Frame.width() <= box.Screen.width() &&
                     box.Frame.height() <= box.Screen.height(),
                 qPrintable(QStringLiteral("box %1x%2 on %3x%4")
                                .arg(box.Frame.width())
                                .arg(box.Frame.height())
                                .arg(box.Screen.width())
                                .arg(box.Screen.height())));
        QVERIFY(box.Screen.contains(box.Frame));
        QVERIFY(box.TextWhole);
        // Shortened in the middle: both ends of the message stay, whole characters only.
        const QString full = QString::fromStdString(ErrorBoxText(message.toStdString()));
        const qsizetype cut = box.Text.indexOf(QChar(0x2026));
        QVERIFY(cut > 11);
        const QString head = box.Text.left(cut), tail = box.Text.mid(cut + 1);
        QVERIFY(full.startsWith(head));
        QVERIFY(full.endsWith(tail));
        QVERIFY(tail.size() >= 10);
        QVERIFY(!box.Text.toUcs4().contains(0xFFFD));
    }
};

// The program's own start-up before its window, then the tests.
int main(int argc, char* argv[]) {
    const std::unique_ptr<TApplication> app = StartApplication(argc, argv);
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DesktopTest.moc"
