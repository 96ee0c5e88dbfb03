// The main window driven through its real widgets on the offscreen platform. Every modal
// box is found and closed by the fixture (FormFixture.h), so a test never hangs on one; a box
// nobody expected fails the test that raised it.
#include <cmath>
#include <stdexcept>

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include "Events.h"
#include "FormFixture.h"
#include "Forms.h"
#include "Labels.h"
#include "Startup.h"
#include "SubnetComputation.h"
#include "Unit1.h"

namespace {

// The window's caption, and also the title of the boxes that report a raised error. Two boxes
// differ: a prefix length out of range is titled "Error", and the credit line's box "Information".
const QString Title = QStringLiteral("Sitomer 1.2");

// Whether a label's whole text fits the room its geometry leaves inside its margins, by its
// font's metrics: what would otherwise be cut off on screen.
bool TextFits(const QLabel& label) {
    // contentsRect() leaves out the frame but still includes QLabel's own margin, so the margin is
    // taken off each side by hand. Without this a text running into the margin would count as
    // fitting.
    const int m = label.margin();
    const QRect room = label.contentsRect().adjusted(m, m, -m, -m);
    // A mnemonic's "&" takes no room on screen, so it must not be measured. Wrapping is allowed
    // only if the label itself wraps; otherwise a text too long for one line would be folded here
    // and pass.
    const int flags = Qt::TextShowMnemonic | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRectF text = QFontMetricsF(label.font()).boundingRect(room, flags, label.text());
    // Widths are fractional, so they are rounded up before the comparison with whole pixels: a
    // text 100.2 wide needs 101 and does not fit a room of 100.
    return std::ceil(text.width()) <= room.width() && std::ceil(text.height()) <= room.height();
}

// A copy of the values, not a pointer to the box: the closer answers the box straight after
// describing it, so the box may be gone by the time a test reads what it showed.
struct SeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    Qt::TextFormat Format = Qt::AutoText;
};

// What a modal window showed; a window that is no message box says so in its text.
SeenBox SeenOf(QWidget* modal) {
    SeenBox seen;
    // The title is taken before the kind of window is known, so a foreign modal window can still
    // be told by its title in a failure message.
    seen.Title = modal->windowTitle();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        // Icon, Buttons and Format keep their defaults on this path. The text matches no expected
        // message, so a test that wanted a message box fails on it.
        seen.Text = QStringLiteral("<not a message box>");
        return seen;
    }
    seen.Text = box->text();
    seen.Icon = box->icon();
    seen.Format = box->textFormat();
    for (QAbstractButton* button : box->buttons())
        seen.Buttons.append(button->text());
    return seen;
}

// The order is part of the contract with firstShownWindow(), which compares against a list laid
// out the same way: six pairs of a dotted value and its binary form, then the number of addresses
// and the mask length. Reordering one means reordering the other.
const char* const ResultNames[] = {"Label11", "Label20", "Label12", "Label21", "Label13",
                                   "Label22", "Label14", "Label23", "Label15", "Label24",
                                   "Label16", "Label25", "Label17", "Label26"};

// A form whose constructor records whether the global reference already pointed at it.
class ProbeForm : public QWidget {
public:
    // Only declared here: the body reads Probe, which can be defined only once the class is known.
    explicit ProbeForm(QWidget* parent);
    bool ReferenceWasSet = false;
};
ProbeForm* Probe = nullptr;
// The comparison runs while the object is still being constructed, so it is true only if the
// creator stored the new object's address in Probe before running the constructor. A creator that
// assigned the result of a plain new would leave false here.
ProbeForm::ProbeForm(QWidget* parent) : QWidget(parent), ReferenceWasSet(Probe == this) {}

// Sets the application palette, as a desktop theme does, for the life of the scope.
class TPaletteScope {
public:
    // The old palette is saved in the initialiser list, before the body replaces it. The
    // destructor puts it back also when a failed check returns early from the test, so later tests
    // do not run under the wrong colours.
    explicit TPaletteScope(const QPalette& palette) : FSaved(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~TPaletteScope() { QApplication::setPalette(FSaved); }
    // A copy would restore the saved palette a second time, at the end of its own life, so copying
    // is ruled out.
    TPaletteScope(const TPaletteScope&) = delete;
    TPaletteScope& operator=(const TPaletteScope&) = delete;

private:
    QPalette FSaved;
};

} // namespace

// Drives one real form per test. init() shows a new form before each test function and data row,
// the test acts on its widgets, and the closer records and answers the boxes raised meanwhile. A
// test that expects a box must fetch it with Closer.Take(); what is still in the list when
// cleanup() runs counts as a failure. The results shown, the enabled edits and the scratch
// calculator NetCalc2 are state of that one form, so nothing carries over through it.
class WindowTest : public QObject, TFormFixture<SeenBox> {
    Q_OBJECT

public:
    WindowTest() : TFormFixture(SeenOf) {}

private:
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    // A snapshot of all result labels in ResultNames order. Tests take one before and one after an
    // action to prove that the action left the results alone.
    QStringList Results() {
        QStringList texts;
        for (const char* name : ResultNames)
            texts.append(Find<QLabel>(name)->text());
        return texts;
    }
    // Clicks the radio button as a user would, so the form's own reaction enables Edit3 for a
    // prefix length or Edit2 for a dotted mask. A failed check returns from this helper only: the
    // calling test is marked as failed but runs on.
    void SetPrefixMode(bool prefix) {
        QTest::mouseClick(Find(prefix ? "RadioButton2" : "RadioButton1"), Qt::LeftButton);
        QCOMPARE(Find<QRadioButton>("RadioButton2")->isChecked(), prefix);
    }
    // The menu's entries without the separator, which carries no mask.
    QList<QAction*> MaskItems() {
        QList<QAction*> items;
        for (QAction* a : Form->PopupMask->actions())
            if (!a->isSeparator())
                items.append(a);
        return items;
    }
    QAction* MaskItem(int length) {
        for (QAction* a : MaskItems())
            if (a->data().toInt() == length)
                return a;
        return nullptr;
    }
    // QTest's mouse click does not raise the context menu event a real right-click does.
    static void RightClick(QWidget* target, QPoint local) {
        QTest::mousePress(target, Qt::RightButton, {}, local);
        // The event carries both the local and the global point, since the menu is expected at the
        // global one. sendEvent() delivers at once and does not take ownership, so the event can
        // live on the stack.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        QApplication::sendEvent(target, &menu);
        QTest::mouseRelease(target, Qt::RightButton, {}, local);
    }
    // The sum of the differences of two colours' red, green and blue.
    static int Distance(QColor a, QColor b) {
        // Runs from 0 for equal colours to 765 between black and white; alpha is ignored. The
        // light text and dark grey of the dark theme test are 3 * 177 = 531 apart.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    }
    // The drawn colour farthest from the background: that of the text's strokes, which at
    // this size still blend a little with the background.
    static QColor Ink(const QImage& image, QColor background) {
        // Starting from the background means an image with nothing drawn on it returns the
        // background itself, which then fails the comparison with the expected text colour.
        QColor farthest = background;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Distance(image.pixelColor(x, y), background) > Distance(farthest, background))
                    farthest = image.pixelColor(x, y);
        return farthest;
    }
    // Joins the boxes into one line for a failure message, as in "Error: first text | Information:
    // second text".
    static QString Describe(const QList<SeenBox>& boxes) {
        QStringList lines;
        for (const SeenBox& b : boxes)
            lines.append(b.Title + QStringLiteral(": ") + b.Text);
        return lines.join(QStringLiteral(" | "));
    }

private slots:
    void init() { ShowForm(); }
    void cleanup() {
        // menuOpening() leaves the popup menu open, so it is hidden while the form that holds it
        // still exists.
        if (Form != nullptr)
            Form->PopupMask->hide();
        Form.reset();
        // Taken after the form is destroyed, so a box raised during its destruction is caught too.
        // Taking also empties the list, so an unexpected box fails this test and not the next one.
        const QList<SeenBox> unexpected = Closer.Take();
        QVERIFY2(unexpected.isEmpty(),
                 qPrintable(QStringLiteral("unexpected dialog: ") + Describe(unexpected)));
    }

    void firstShownWindow() {
        QCOMPARE(Form->windowTitle(), Title);
        QCOMPARE(Form->size(), QSize(616, 318));
        // Minimum and maximum equal to the size mean the user cannot resize the window, which fits
        // the missing maximize button checked below.
        QCOMPARE(Form->minimumSize(), QSize(616, 318));
        QCOMPARE(Form->maximumSize(), QSize(616, 318));
        QVERIFY(!(Form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(Form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(Form->windowFlags() & Qt::WindowCloseButtonHint);
        const QPoint centre = Form->screen()->availableGeometry().center();
        // QRect::center() rounds to whole pixels, so the two centres may differ by a pixel on each
        // axis; 2 allows just that.
        QVERIFY2((Form->frameGeometry().center() - centre).manhattanLength() <= 2, "not centred");

        QVERIFY(Find<QPushButton>("Button1")->isDefault());
        QVERIFY(Find<QRadioButton>("RadioButton1")->isChecked());
        QVERIFY(Edit("Edit2")->isEnabled());
        QVERIFY(!Edit("Edit3")->isEnabled());
        QCOMPARE(Results(),
                 (QStringList{"192.168.0.0", "11000000 . 10101000 . 00000000 . 00000000",
                              "255.255.255.0", "11111111 . 11111111 . 11111111 . 00000000",
                              "192.168.0.0", "11000000 . 10101000 . 00000000 . 00000000",
                              "192.168.0.255", "11000000 . 10101000 . 00000000 . 11111111",
                              "192.168.0.1", "11000000 . 10101000 . 00000000 . 00000001",
                              "192.168.0.254", "11000000 . 10101000 . 00000000 . 11111110", "254",
                              "24"}));
        // The menu building was the last user of the scratch calculator's mask.
        QCOMPARE(Form->NetCalc2->NetworkMaskLength(), 30u);
    }

    // Every caption that stays the same whatever the user does, read after the computation
    // at start-up has written the result labels beside them.
    void staticCaptions_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::newRow("window") << ""
                                << "Sitomer 1.2";
        QTest::newRow("Label3_title") << "Label3"
                                      << "Sitomer";
        QTest::newRow("Label1_address_input") << "Label1"
                                              << "IP adresa nebo síť:";
        QTest::newRow("Label2_mask_input") << "Label2"
                                           << "Maska:";
        QTest::newRow("Label28_prefix_slash") << "Label28"
                                              << "/";
        QTest::newRow("RadioButton1_no_caption") << "RadioButton1"
                                                 << "";
        QTest::newRow("RadioButton2_no_caption") << "RadioButton2"
                                                 << "";
        QTest::newRow("Button2_menu") << "Button2"
                                      << "??";
        QTest::newRow("Button1_compute") << "Button1"
                                         << "Vypočítat";
        QTest::newRow("Label4_address_row") << "Label4"
                                            << "IP adresa:";
        QTest::newRow("Label5_mask_row") << "Label5"
                                         << "Maska:";
        QTest::newRow("Label27_length_slash") << "Label27"
                                              << "/";
        QTest::newRow("Label6_network_row") << "Label6"
                                            << "Síť:";
        QTest::newRow("Label7_broadcast_row") << "Label7"
                                              << "Broadcast:";
        QTest::newRow("Label8_first_row") << "Label8"
                                          << "První IP:";
        QTest::newRow("Label9_last_row") << "Label9"
                                         << "Poslední IP:";
        QTest::newRow("Label10_count_row") << "Label10"
                                           << "Počet IP:";
        QTest::newRow("Label18_credit") << "Label18"
                                        << "© vývojáři Sitomeru";
    }
    void staticCaptions() {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QString shown;
        // A row without a control name checks the window title. Otherwise a label of that name is
        // tried first, then any button; QAbstractButton covers push and radio buttons alike. A
        // name that matches neither fails the row instead of comparing an empty text.
        if (control.isEmpty())
            shown = Form->windowTitle();
        else if (auto* label = Form->findChild<QLabel*>(control))
            shown = label->text();
        else if (auto* button = Form->findChild<QAbstractButton*>(control))
            shown = button->text();
        else
            QFAIL(qPrintable("no captioned control " + control));
        QCOMPARE(shown, caption);
    }

    void maskMenuEntries() {
        // Lined up index by index with the menu's actions; the "-" is never compared and only
        // keeps the later entries in step with the separator. The counts are 2^(32 - length) - 2,
        // so /16 gives 65536 - 2 = 65534 and /30 gives 4 - 2 = 2.
        const QStringList expected{"255.255.0.0/16 - pocet IP: 65534",
                                   "255.255.128.0/17 - pocet IP: 32766",
                                   "255.255.192.0/18 - pocet IP: 16382",
                                   "255.255.224.0/19 - pocet IP: 8190",
                                   "255.255.240.0/20 - pocet IP: 4094",
                                   "255.255.248.0/21 - pocet IP: 2046",
                                   "255.255.252.0/22 - pocet IP: 1022",
                                   "255.255.254.0/23 - pocet IP: 510",
                                   "-",
                                   "255.255.255.0/24 - pocet IP: 254",
                                   "255.255.255.128/25 - pocet IP: 126",
                                   "255.255.255.192/26 - pocet IP: 62",
                                   "255.255.255.224/27 - pocet IP: 30",
                                   "255.255.255.240/28 - pocet IP: 14",
                                   "255.255.255.248/29 - pocet IP: 6",
                                   "255.255.255.252/30 - pocet IP: 2"};
        const QList<QAction*> actions = Form->PopupMask->actions();
        // Fifteen masks and one separator. Checked before the loop, which indexes expected by the
        // position of the action.
        QCOMPARE(actions.size(), 16);
        // Advances only for real entries: the separator at index 8 is skipped before the
        // increment, so index 7 holds 23 and index 9 holds 24.
        int length = 16;
        for (int i = 0; i < actions.size(); ++i) {
            QAction* a = actions[i];
            QCOMPARE(a->isSeparator(), i == 8);
            if (a->isSeparator())
                continue;
            QCOMPARE(a->text(), expected[i]);
            QCOMPARE(a->data().toInt(), length++);
            QCOMPARE(a->parent(), Form.get()); // owned by the window
        }
        // The loop skips the separator before its ownership check, so its parent is checked here.
        QCOMPARE(actions[8]->parent(), Form.get());
    }

    // Tab walks the enabled mask edit, the compute button, the checked radio button and the
    // menu button; the other mode's edit is disabled and skipped.
    void tabOrder_data() {
        QTest::addColumn<bool>("prefixMode");
        QTest::addColumn<QStringList>("afterEdit1");
        // The list ends with Edit1 to show that the walk closes into a ring, which takes five Tab
        // presses.
        QTest::newRow("dotted_mask_mode_as_first_shown")
            << false << QStringList{"Edit2", "Button1", "RadioButton1", "Button2", "Edit1"};
        QTest::newRow("prefix_length_mode")
            << true << QStringList{"Edit3", "Button1", "RadioButton2", "Button2", "Edit1"};
    }
    void tabOrder() {
        QFETCH(bool, prefixMode);
        QFETCH(QStringList, afterEdit1);
        if (prefixMode)
            SetPrefixMode(true);
        Form->activateWindow();
        // Keyboard focus is held only by a widget of the active window. Without the wait,
        // focusWidget() could still be null when it is compared below.
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        Edit("Edit1")->setFocus();
        QCOMPARE(QApplication::focusWidget(), Find("Edit1"));
        for (const QString& next : afterEdit1) {
            // The key goes to whichever widget has the focus at that moment, so each step starts
            // where the previous one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }

    void compute_data() {
        QTest::addColumn<bool>("prefixMode");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("byEnter");
        // Label11, Label12, Label26, Label13, Label14, Label15, Label16, Label17
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("prefix_8_by_enter")
            << true << "10.1.2.3"
            << "8" << true
            << QStringList{"10.1.2.3", "255.0.0.0",      "8",       "10.0.0.0", "10.255.255.255",
                           "10.0.0.1", "10.255.255.254", "16777214"};
        // The space before 24 must be accepted: the row expects the same results as for a plain
        // 24.
        QTest::newRow("prefix_with_leading_space_by_click")
            << true << "172.16.5.4"
            << " 24" << false
            << QStringList{"172.16.5.4",   "255.255.255.0", "24",           "172.16.5.0",
                           "172.16.5.255", "172.16.5.1",    "172.16.5.254", "254"};
        // Leading zeros are dropped and the octet is read as decimal, so 010 becomes 10 and not
        // octal 8. A zero mask is accepted in dotted form, though failure_data() expects the
        // prefix length 0 to be refused. The number of addresses is 2^32 - 2 = 4294967294.
        QTest::newRow("dotted_zero_mask_by_enter")
            << false << "192.168.000.010"
            << "0.0.0.0" << true << QStringList{"192.168.0.10",    "0.0.0.0",         "0",
                                                "0.0.0.0",         "255.255.255.255", "0.0.0.1",
                                                "255.255.255.254", "4294967294"};
        QTest::newRow("dotted_host_mask_wraps_by_click")
            << false << "255.255.255.255"
            << "255.255.255.255" << false
            << QStringList{
                   "255.255.255.255", "255.255.255.255", "32", "255.255.255.255", "255.255.255.255",
                   "0.0.0.0",         "255.255.255.254", "0"};
    }
    void compute() {
        QFETCH(bool, prefixMode);
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(bool, byEnter);
        QFETCH(QStringList, expected);
        // The mode comes first because maskEdit must be enabled to react to the Return key below.
        SetPrefixMode(prefixMode);
        QLineEdit* maskEdit = Edit(prefixMode ? "Edit3" : "Edit2");
        Edit("Edit1")->setText(address);
        maskEdit->setText(mask);
        // Read after the inputs are set and just before the computation, so that a later
        // difference can come only from the computation.
        const QString otherMask = Edit(prefixMode ? "Edit2" : "Edit3")->text();
        // Return in the mask edit and a click on the button must lead to the same computation; the
        // rows are split between the two ways.
        if (byEnter)
            QTest::keyClick(maskEdit, Qt::Key_Return);
        else
            QTest::mouseClick(Find("Button1"), Qt::LeftButton);
        QStringList shown;
        for (const char* name : {"Label11", "Label12", "Label26", "Label13", "Label14", "Label15",
                                 "Label16", "Label17"})
            shown.append(Find<QLabel>(name)->text());
        QCOMPARE(shown, expected);
        // The computation never writes the inactive mode's input.
        QCOMPARE(Edit(prefixMode ? "Edit2" : "Edit3")->text(), otherMask);
    }

    void enterInEveryEnabledEdit() {
        for (const char* name : {"Edit1", "Edit2"}) {
            Edit("Edit1")->setText(QStringLiteral("10.0.0.%1").arg(name[4]));
            QTest::keyClick(Edit(name), Qt::Key_Enter);
            QCOMPARE(Find<QLabel>("Label11")->text(), QStringLiteral("10.0.0.%1").arg(name[4]));
        }
    }

    void failure_data() {
        QTest::addColumn<bool>("prefixMode");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QString>("text");
        // Built from pointer and length, so the message need not end in a null character.
        const QString range = QString::fromUtf8(MaskRangeMessage.data(), MaskRangeMessage.size());
        // 31 is the first length above the accepted range; the menu's longest mask is 30 as well.
        // The range rows are the ones titled "Error"; input that cannot be read or forms no valid
        // mask gets the application's title.
        QTest::newRow("prefix_31") << true << "10.0.0.1"
                                   << "31"
                                   << "Error" << QMessageBox::Critical << range;
        QTest::newRow("prefix_0") << true << "10.0.0.1"
                                  << "0"
                                  << "Error" << QMessageBox::Critical << range;
        // "-5" is a valid integer, so it must get the range message and not the one for text that
        // is no integer.
        QTest::newRow("prefix_negative") << true << "10.0.0.1"
                                         << "-5"
                                         << "Error" << QMessageBox::Critical << range;
        QTest::newRow("prefix_not_integer")
            << true << "10.0.0.1"
            << "abc" << Title << QMessageBox::Critical << "'abc' is not a valid integer value.";
        QTest::newRow("mask_unparsable")
            << false << "10.0.0.1"
            << "255.255.x.0" << Title << QMessageBox::Critical
            << "The string 255.255.x.0 does not translate into a valid IP.";
        // Each octet is valid, so parsing succeeds; the mask is refused because zero bits stand
        // between its one bits.
        QTest::newRow("mask_noncontiguous")
            << false << "10.0.0.1"
            << "255.0.255.0" << Title << QMessageBox::Critical << "Invalid network mask.";
        QTest::newRow("address_letters") << false << "abc"
                                         << "255.0.0.0" << Title << QMessageBox::Critical
                                         << "The string abc does not translate into a valid IP.";
        QTest::newRow("address_empty") << false << ""
                                       << "255.0.0.0" << Title << QMessageBox::Critical
                                       << "The string  does not translate into a valid IP.";
        // Together with the check for PlainText in failure(), this makes sure that typed tags are
        // shown as typed and not rendered as bold text.
        QTest::newRow("address_markup_stays_text")
            << false << "<b>1</b>"
            << "255.0.0.0" << Title << QMessageBox::Critical
            << "The string <b>1</b> does not translate into a valid IP.";
    }
    void failure() {
        QFETCH(bool, prefixMode);
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, title);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QString, text);
        SetPrefixMode(prefixMode);
        // Taken after the mode switch, so the comparison at the end covers only the failed
        // computation.
        const QStringList before = Results();
        Edit("Edit1")->setText(address);
        Edit(prefixMode ? "Edit3" : "Edit2")->setText(mask);
        QTest::mouseClick(Find("Button1"), Qt::LeftButton);

        // The click is expected to return only once the box has been answered by the closer's
        // timer, so the box is already recorded here. Taking it also keeps cleanup() from
        // reporting it as unexpected.
        const QList<SeenBox> boxes = Closer.Take();
        // Must come before any use of boxes[0]: a mismatch returns from the test, so an empty list
        // is never indexed.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Title, title);
        QCOMPARE(boxes[0].Text, text);
        QCOMPARE(boxes[0].Icon, icon);
        QCOMPARE(boxes[0].Buttons, QStringList{"OK"});
        QCOMPARE(boxes[0].Format, Qt::PlainText);
        // Input that is refused must leave every earlier result on screen, with no row partly
        // updated.
        QCOMPARE(Results(), before);
        QVERIFY(Form->isVisible());
    }

    void uncaughtErrorsReachTheErrorBox() {
        // The box shows the exception's own message with a full stop added.
        SafeCall([] { throw std::runtime_error("disk on fire"); });
        // A thrown int is no std::exception and has no message to show, so the fixed text "Unknown
        // error." is expected.
        SafeCall([] { throw 42; });
        const QList<SeenBox> boxes = Closer.Take();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].Title, Title);
        QCOMPARE(boxes[0].Text, QStringLiteral("disk on fire."));
        QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
        QCOMPARE(boxes[1].Text, QStringLiteral("Unknown error."));
    }

    void createFormPublishesReferenceFirst() {
        // Probe goes in as the variable to be filled: it is null before the call and must point at
        // the new form afterwards. The constructor records whether that had already happened when
        // it ran.
        Application->CreateForm(Probe);
        QVERIFY(Probe != nullptr);
        QVERIFY(Probe->ReferenceWasSet);
        QCOMPARE(Application->MainForm(), Probe);
    }

    void menuChoice_data() {
        QTest::addColumn<bool>("prefixMode");
        QTest::newRow("dotted_mode") << false;
        QTest::newRow("prefix_mode") << true;
    }
    void menuChoice() {
        QFETCH(bool, prefixMode);
        SetPrefixMode(prefixMode);
        const QStringList before = Results();
        QAction* item = MaskItem(26);
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), QStringLiteral("255.255.255.192/26 - pocet IP: 62"));
        // Triggers the entry directly, with the menu closed; how the menu opens is the subject of
        // menuOpening().
        item->trigger();
        // Both edits are filled in either mode, including the disabled one, and the mode itself
        // stays as it was. The result labels do not change either: choosing a mask computes
        // nothing until the user asks for it.
        QCOMPARE(Edit("Edit3")->text(), QStringLiteral("26"));
        QCOMPARE(Edit("Edit2")->text(), QStringLiteral("255.255.255.192"));
        QCOMPARE(Results(), before);
        QCOMPARE(Find<QRadioButton>("RadioButton2")->isChecked(), prefixMode);
        // Choosing an entry runs its mask through the scratch calculator, which is left holding 26
        // instead of the 30 it has after start-up.
        QCOMPARE(Form->NetCalc2->NetworkMaskLength(), 26u);
    }

    void menuOpening_data() {
        QTest::addColumn<bool>("prefixMode");
        QTest::addColumn<QString>("control");
        // The words are matched by the chain of conditions in menuOpening(), whose last branch
        // takes whatever is left as "menu_key". A new gesture needs its own branch there, or it
        // would be sent as a menu key.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("opens");
        QTest::newRow("button") << false << "Button2"
                                << "click" << true;
        QTest::newRow("button_space") << false << "Button2"
                                      << "space" << true;
        QTest::newRow("edit2_menu_key") << false << "Edit2"
                                        << "menu_key" << true;
        QTest::newRow("edit3_menu_key") << true << "Edit3"
                                        << "menu_key" << true;
        QTest::newRow("enabled_edit2_double_click") << false << "Edit2"
                                                    << "double" << true;
        QTest::newRow("enabled_edit2_right_click") << false << "Edit2"
                                                   << "right" << true;
        // In dotted mode Edit3 is disabled, so the gesture must not open the menu. The rows for
        // Edit2 in prefix mode are the mirror image.
        QTest::newRow("disabled_edit3_double_click") << false << "Edit3"
                                                     << "double" << false;
        QTest::newRow("disabled_edit3_right_click") << false << "Edit3"
                                                    << "right" << false;
        QTest::newRow("enabled_edit3_double_click") << true << "Edit3"
                                                    << "double" << true;
        QTest::newRow("enabled_edit3_right_click") << true << "Edit3"
                                                   << "right" << true;
        QTest::newRow("disabled_edit2_double_click") << true << "Edit2"
                                                     << "double" << false;
        QTest::newRow("disabled_edit2_right_click") << true << "Edit2"
                                                    << "right" << false;
    }
    void menuOpening() {
        QFETCH(bool, prefixMode);
        QFETCH(QString, control);
        QFETCH(QString, gesture);
        QFETCH(bool, opens);
        SetPrefixMode(prefixMode);
        QWidget* target = Find(control.toLatin1().constData());
        // The event's point and the cursor's place are kept apart on purpose, so the position
        // check can tell a menu opened at the event from one opened at the cursor.
        const QPoint local(6, 5);
        const QPoint cursor(150, 120);
        // The simulated clicks do not move the cursor, so a menu opened by a left click or double
        // click is expected at this fixed place.
        QCursor::setPos(cursor);
        // Opened from the keyboard, the menu is by its control (a menu key request carries
        // the text cursor's place), with its first item active.
        QPoint expected = cursor;
        if (gesture == "click") {
            QTest::mouseClick(target, Qt::LeftButton);
        } else if (gesture == "double") {
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        } else if (gesture == "right") {
            RightClick(target, local);
            expected = target->mapToGlobal(local);
        } else if (gesture == "space") {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Space);
            // The lower left corner of the button: the menu hangs below it like a drop-down.
            expected = target->mapToGlobal(QPoint(0, target->height()));
        } else {
            const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &menu);
            expected = target->mapToGlobal(at);
        }
        QCOMPARE(Form->PopupMask->isVisible(), opens);
        // With no menu on screen there is no position or active entry to check.
        if (!opens)
            return;
        QCOMPARE(Form->PopupMask->pos(), expected);
        const bool keyboard = gesture == "space" || gesture == "menu_key";
        // After a mouse gesture no entry may be active; after a keyboard one the first is, so that
        // the arrow keys and Enter work at once.
        QCOMPARE(Form->PopupMask->activeAction(),
                 keyboard ? Form->PopupMask->actions().first() : nullptr);
    }

    void radioButtonsSwitchTheMaskEdits() {
        // The form starts in dotted mode, so this goes there and back, checking that each switch
        // enables one edit and disables the other.
        SetPrefixMode(true);
        QVERIFY(!Edit("Edit2")->isEnabled());
        QVERIFY(Edit("Edit3")->isEnabled());
        QVERIFY(!Find<QRadioButton>("RadioButton1")->isChecked());
        SetPrefixMode(false);
        QVERIFY(Edit("Edit2")->isEnabled());
        QVERIFY(!Edit("Edit3")->isEnabled());
    }

    void creditLabel() {
        auto* credit = Find<QLabel>("Label18");
        QCOMPARE(credit->cursor().shape(), Qt::PointingHandCursor);
        const QColor windowText = credit->palette().color(QPalette::WindowText);
        // A precondition: if the theme's text were already blue, the hover check below would prove
        // nothing.
        QVERIFY(windowText != QColor(0, 0, 255));

        // Sent by hand, so the test does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), credit->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(credit, &enter);
        QCOMPARE(credit->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(credit->font().underline());
        // Hovering may add the underline only; the other font attributes must stay off. QFontInfo
        // then confirms it for the font actually matched, not just the one asked for.
        QVERIFY(!credit->font().bold() && !credit->font().italic() && !credit->font().strikeOut());
        QVERIFY(QFontInfo(credit->font()).underline());

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(credit, &leave);
        // Compared with the colour read before the hover, not with a fixed one, so the check holds
        // under any theme.
        QCOMPARE(credit->palette().color(QPalette::WindowText), windowText);
        QVERIFY(!credit->font().underline());

        QTest::mouseClick(credit, Qt::LeftButton);
        const QList<SeenBox> boxes = Closer.Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Title, QStringLiteral("Information"));
        QCOMPARE(boxes[0].Icon, QMessageBox::Information);
        QCOMPARE(boxes[0].Buttons, QStringList{"OK"});
        QVERIFY(boxes[0].Text.startsWith(QStringLiteral("Sitomer 1.2\n")));
    }

    // Under a dark theme (light window text on dark grey) the credit line turns blue while
    // hovered and then shows the theme's window text again, not black.
    void creditLabelUnderDarkPalette() {
        const QColor light(230, 230, 230);
        const QColor grey(53, 53, 53);
        const QColor blue(0, 0, 255);
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::Window, grey);
        dark.setColor(QPalette::WindowText, light);
        // Set before the form is built, so that the form starts life under the dark theme. Being a
        // local object, it restores the palette at the end of the test, before cleanup() destroys
        // the form.
        const TPaletteScope theme(dark);
        // Replaces the form that init() built under the normal palette. The new one is constructed
        // before the old one is deleted, so both exist for a moment.
        Form = std::make_unique<TForm1>();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        auto* credit = Find<QLabel>("Label18");
        // The colour the label's text is drawn in, taken as the expected one when only the
        // blending of the strokes' edges tells them apart.
        const auto drawn = [&](QColor expected) {
            // Grabbed from the form and not from the label, so the picture includes the window's
            // background that Ink() measures against.
            const QColor ink = Ink(Form->grab(credit->geometry()).toImage(), grey);
            // A near match returns the expected colour itself, so the comparison succeeds: strokes
            // drawn as (225, 225, 225) are 15 away from the light text. Anything farther is
            // returned as found, so black text fails and the message names the real colour.
            return Distance(ink, expected) <= 24 ? expected : ink;
        };
        QCOMPARE(credit->palette().color(QPalette::WindowText), light);
        QCOMPARE(drawn(light), light);

        QTest::mouseMove(credit, QPoint(4, 4));
        // The hover arrives through the event loop, so the check is retried until the underline
        // shows. Only then are the colours compared.
        QTRY_VERIFY(credit->font().underline());
        QCOMPARE(credit->palette().color(QPalette::WindowText), blue);
        QCOMPARE(drawn(blue), blue);

        QTest::mouseMove(Form.get(), QPoint(580, 20));
        QTRY_VERIFY(!credit->font().underline());
        QCOMPARE(credit->palette().color(QPalette::WindowText), light);
        QCOMPARE(drawn(light), light);
    }

    // With the widest texts the program can show, every label still fits, nothing overlaps
    // and everything stays inside the client area.
    void widestTextsFit() {
        const QString dotted = QStringLiteral("255.255.255.255");
        const QString binary = QStringLiteral("11111111 . 11111111 . 11111111 . 11111111");
        for (const char* name : {"Label11", "Label12", "Label13", "Label14", "Label15", "Label16"})
            Find<TLabel>(name)->SetCaption(dotted);
        for (const char* name : {"Label20", "Label21", "Label22", "Label23", "Label24", "Label25"})
            Find<TLabel>(name)->SetCaption(binary);
        Find<TLabel>("Label17")->SetCaption(QStringLiteral("4294967294"));
        Find<TLabel>("Label26")->SetCaption(QStringLiteral("30"));

        // The fit depends on the font's metrics. These checks come first so that a missing or
        // substituted font is reported as such and not as a clipped label.
        QCOMPARE(QFontInfo(Find("Label1")->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(Find("Label11")->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(Find("Label3")->font()).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(Find("Label1")->font().pixelSize(), 11);
        QCOMPARE(Find("Label11")->font().pixelSize(), 16);
        QCOMPARE(Find("Label3")->font().pixelSize(), 27);
        QCOMPARE(Find("Button2")->font().pixelSize(), 11);
        QVERIFY(Find("Button2")->font().bold());
        QVERIFY(Find("Label3")->font().bold());

        const QRect client(0, 0, 616, 318);
        QVERIFY2(Form->rect().contains(client), "the window is smaller than its client area");
        QList<QWidget*> controls;
        for (QWidget* w : Form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isWindow())
                controls.append(w);
        // Makes sure the checks below cover the whole layout; the number has to follow when a
        // control is added or removed.
        QCOMPARE(controls.size(), 36);
        for (QWidget* w : controls) {
            const QString name = w->objectName();
            QVERIFY2(client.contains(w->geometry()), qPrintable(name + " leaves the client area"));
            if (auto* label = qobject_cast<QLabel*>(w))
                QVERIFY2(TextFits(*label), qPrintable(name + " is clipped"));
        }
        for (int i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 looks at each pair once and never compares a control with itself:
            // 36 controls make 36 * 35 / 2 = 630 pairs.
            for (int j = i + 1; j < controls.size(); ++j) {
                const QStringList pair{controls[i]->objectName(), controls[j]->objectName()};
                // The only overlap by design: one pixel column under "??".
                if (pair.contains("Edit3") && pair.contains("Button2")) {
                    // The width must be exactly 1, so this fails both when the overlap grows and
                    // when it disappears.
                    QCOMPARE(controls[i]->geometry().intersected(controls[j]->geometry()).width(),
                             1);
                    continue;
                }
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(pair.join(" overlaps ")));
            }
        }
    }
};

// The program's own start-up before its window, then the tests.
int main(int argc, char* argv[]) {
    // Declared before the test object, so it exists before any widget or timer is made and is
    // destroyed after them.
    const std::unique_ptr<TApplication> app = StartApplication(argc, argv);
    WindowTest test;
    // The result becomes the exit code, which is 0 only if no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
