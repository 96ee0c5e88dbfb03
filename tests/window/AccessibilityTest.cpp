// What a screen reader learns from the window, and copying results out of it, on the
// offscreen platform. A guard closes any modal window or stray popup as soon as it is up, so
// a test never hangs on one; one nobody expected fails the test that raised it.
#include <functional>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "Forms.h"
#include "Startup.h"
#include "Unit1.h"

namespace {

const char* const ResultNames[] = {"Label11", "Label20", "Label12", "Label21", "Label13",
                                   "Label22", "Label14", "Label23", "Label15", "Label24",
                                   "Label16", "Label25", "Label17", "Label26"};

class PopupGuard : public QObject {
public:
    PopupGuard() {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, &PopupGuard::Poll);
        FTimer.start();
    }
    /// Hands the next popup or modal window to the handler instead of closing it as
    /// unexpected; whatever the handler leaves open is closed after it.
    void Expect(std::function<void(QWidget*)> handler) { FHandler = std::move(handler); }
    QStringList TakeUnexpected() { return std::exchange(FUnexpected, {}); }

private:
    void Poll() {
        QWidget* up = QApplication::activePopupWidget();
        if (up == nullptr)
            up = QApplication::activeModalWidget();
        if (up == nullptr || !up->isVisible())
            return;
        if (FHandler) {
            std::exchange(FHandler, {})(up);
            if (up->isVisible())
                up->close();
            return;
        }
        FUnexpected.append(up->metaObject()->className() + QStringLiteral(" ") + up->windowTitle());
        up->close();
    }

    QTimer FTimer;
    std::function<void(QWidget*)> FHandler;
    QStringList FUnexpected;
};

QAccessibleInterface* Accessible(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (iface == nullptr)
        qFatal("no accessible interface for %s", qPrintable(w->objectName()));
    return iface;
}

// The point just inside the left or right end of a label's text.
QPoint TextStart(const QLabel* label) {
    return {1, label->height() / 2};
}
QPoint TextEnd(const QLabel* label) {
    return {label->width() - 1, label->height() / 2};
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    PopupGuard Guard;
    std::unique_ptr<TForm1> Form;

    template <class T = QWidget> T* Find(const QString& name) {
        T* w = Form->findChild<T*>(name);
        if (w == nullptr)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    void Recompute(const QString& address) {
        Find<QLineEdit>("Edit1")->setText(address);
        QTest::mouseClick(Find("Button1"), Qt::LeftButton);
    }
    // Moves the pointer onto a label at a point, as a user does before pressing a button
    // there; it comes from outside the label, so the label is entered even when an earlier
    // test left the pointer at that very point.
    void PointAt(QLabel* label, QPoint at) {
        QTest::mouseMove(Form.get(), QPoint(0, 0));
        QTest::mouseMove(label, at);
    }
    // Double-clicks a label at a point. (QTest's double-click leaves the button down; a real
    // one ends with its release.)
    void DoubleClick(QLabel* label, QPoint at) {
        PointAt(label, at);
        QTest::mouseDClick(label, Qt::LeftButton, {}, at);
        QTest::mouseRelease(label, Qt::LeftButton, {}, at);
    }
    // Selects a label's whole text by dragging across it with the left button.
    void DragAcross(QLabel* label) {
        PointAt(label, TextStart(label));
        QTest::mousePress(label, Qt::LeftButton, {}, TextStart(label));
        QTest::mouseMove(label, label->rect().center());
        QTest::mouseMove(label, TextEnd(label));
        QTest::mouseRelease(label, Qt::LeftButton, {}, TextEnd(label));
    }

private slots:
    void init() {
        QGuiApplication::clipboard()->clear();
        Form = std::make_unique<TForm1>();
        Form->show();
        Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    }
    void cleanup() {
        Form.reset();
        const QStringList unexpected = Guard.TakeUnexpected();
        QVERIFY2(unexpected.isEmpty(),
                 qPrintable(QStringLiteral("unexpected popup: ") + unexpected.join(", ")));
    }

    void names_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("address_edit")
            << "Edit1" << QAccessible::EditableText << "IP adresa nebo síť:"
            << "";
        QTest::newRow("mask_edit") << "Edit2" << QAccessible::EditableText << "Maska:"
                                   << "";
        QTest::newRow("prefix_edit")
            << "Edit3" << QAccessible::EditableText << "Délka prefixu masky"
            << "";
        QTest::newRow("dotted_mode_radio")
            << "RadioButton1" << QAccessible::RadioButton << "Zadat masku jako adresu"
            << "Povolí pole Maska";
        QTest::newRow("prefix_mode_radio")
            << "RadioButton2" << QAccessible::RadioButton << "Zadat masku délkou prefixu"
            << "Povolí pole Délka prefixu masky";
        QTest::newRow("mask_menu_button")
            << "Button2" << QAccessible::Button << "Otevřít seznam masek"
            << "";
        QTest::newRow("compute_button") << "Button1" << QAccessible::Button << "Vypočítat"
                                        << "";
        // A result label is named by its row caption and its value.
        const char* const captions[][2] = {{"Label11", "IP adresa:"},
                                           {"Label20", "IP adresa: binárně"},
                                           {"Label12", "Maska:"},
                                           {"Label21", "Maska: binárně"},
                                           {"Label26", "Délka prefixu:"},
                                           {"Label13", "Síť:"},
                                           {"Label22", "Síť: binárně"},
                                           {"Label14", "Broadcast:"},
                                           {"Label23", "Broadcast: binárně"},
                                           {"Label15", "První IP:"},
                                           {"Label24", "První IP: binárně"},
                                           {"Label16", "Poslední IP:"},
                                           {"Label25", "Poslední IP: binárně"},
                                           {"Label17", "Počet IP:"}};
        for (const auto& [label, caption] : captions)
            QTest::newRow(label) << label << QAccessible::StaticText << QString::fromUtf8(caption)
                                 << "";
    }
    void names() {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QWidget* w = Find(control);
        QAccessibleInterface* iface = Accessible(w);
        QCOMPARE(iface->role(), role);
        // An input reports what it holds as its value; a result label is read with its value
        // after the caption, and offers the value as its text.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QCOMPARE(iface->text(QAccessible::Value), edit->text());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QVERIFY(!label->text().isEmpty());
            name += QLatin1Char(' ') + label->text();
            QAccessibleTextInterface* text = iface->textInterface();
            QVERIFY(text != nullptr);
            QCOMPARE(text->text(0, text->characterCount()), label->text());
        }
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Description), description);
    }

    // The result a screen reader hears follows every computation, and a failed one leaves
    // it as it was, like the text on screen.
    void resultsFollowTheComputation() {
        Recompute(QStringLiteral("10.1.2.3"));
        QAccessibleInterface* network = Accessible(Find("Label13"));
        QCOMPARE(network->text(QAccessible::Name), QStringLiteral("Síť: 10.1.2.0"));
        QCOMPARE(Accessible(Find("Label22"))->text(QAccessible::Name),
                 QStringLiteral("Síť: binárně 00001010 . 00000001 . 00000010 . 00000000"));
        for (const char* name : ResultNames) {
            auto* label = Find<QLabel>(name);
            QAccessibleTextInterface* text = Accessible(label)->textInterface();
            QCOMPARE(text->text(0, text->characterCount()), label->text());
        }

        Find<QLineEdit>("Edit2")->setText(QStringLiteral("255.0.255.0"));
        QString error;
        Guard.Expect([&](QWidget* up) {
            if (auto* box = qobject_cast<QMessageBox*>(up))
                error = box->text();
        });
        Recompute(QStringLiteral("172.16.0.1"));
        QCOMPARE(error, QStringLiteral("Invalid network mask."));
        QCOMPARE(network->text(QAccessible::Name), QStringLiteral("Síť: 10.1.2.0"));
    }

    // A screen reader reads and selects a result as a sighted user does: a selection made
    // with the mouse is reported, one it makes is the label's own selection, and
    // each character lies where it is drawn.
    void resultTextIsReadAndSelected() {
        auto* network = Find<QLabel>("Label13");
        QAccessibleTextInterface* text = Accessible(network)->textInterface();
        DragAcross(network);
        int start = -1, end = -1;
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 11)); // 192.168.0.0

        auto* binary = Find<QLabel>("Label21");
        text = Accessible(binary)->textInterface();
        QVERIFY(!binary->hasSelectedText()); // never pointed at
        text->setSelection(0, 11, 19);
        QCOMPARE(binary->selectedText(), QStringLiteral("11111111"));
        QCOMPARE(text->cursorPosition(), 19);
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);

        int previousRight = 0;
        for (int i = 0; i < text->characterCount(); ++i) {
            const QRect rect = text->characterRect(i);
            QVERIFY2(rect.width() > 0 && rect.left() >= previousRight,
                     qPrintable(QString::number(i)));
            QCOMPARE(text->offsetAtPoint(rect.center()), i);
            previousRight = rect.right();
        }
        QVERIFY(text->characterRect(text->characterCount()).isNull());
        const QRect label(binary->mapToGlobal(QPoint(0, 0)), binary->size());
        QVERIFY(label.contains(text->characterRect(0)));
        QCOMPARE(text->offsetAtPoint(label.bottomRight() + QPoint(5, 5)), -1);
    }

    // ?? tells that it opens a menu and whether the menu is open; a screen reader pressing
    // it opens the menu below it, as the keyboard does.
    void maskButtonOpensAMenu() {
        QWidget* button = Find("Button2");
        QAccessibleInterface* iface = Accessible(button);
        const QAccessible::State closed = iface->state();
        QVERIFY(closed.hasPopup && closed.expandable && closed.collapsed && !closed.expanded);
        QPoint at;
        bool expanded = false;
        Guard.Expect([&](QWidget* up) {
            at = up->pos();
            expanded = iface->state().expanded && !iface->state().collapsed;
        });
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(expanded);
        QCOMPARE(at, button->mapToGlobal(QPoint(0, button->height())));
        QTRY_VERIFY(iface->state().collapsed);
    }

    // Result labels are selectable once pointed at, but never a Tab stop; a click may give
    // one focus (so Ctrl+C reaches it), and Tab from there goes back to the first input.
    void tabOrderUnchanged() {
        for (const char* name : ResultNames) {
            auto* label = Find<QLabel>(name);
            PointAt(label, label->rect().center());
            QVERIFY2(label->textInteractionFlags() & Qt::TextSelectableByMouse, name);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY2(!(label->focusPolicy() & Qt::TabFocus), name);
        }
        Find("Edit1")->setFocus();
        for (const char* next : {"Edit2", "Button1", "RadioButton1", "Button2", "Edit1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button2"));

        auto* network = Find<QLabel>("Label13");
        PointAt(network, network->rect().center());
        QTest::mouseClick(network, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Label13"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit1"));
    }

    void copyWithMouseAndCtrlC() {
        auto* network = Find<QLabel>("Label13");
        DragAcross(network);
        QCOMPARE(network->selectedText(), QStringLiteral("192.168.0.0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("192.168.0.0"));

        // A double-click takes one group of a binary result.
        auto* binary = Find<QLabel>("Label21");
        DoubleClick(binary, TextEnd(binary) - QPoint(4, 0));
        QCOMPARE(binary->selectedText(), QStringLiteral("00000000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("00000000"));
    }

    // The label's menu copies the selection, or the whole result when nothing is selected.
    void copyFromContextMenu_data() {
        QTest::addColumn<bool>("selectGroup");
        QTest::addColumn<QString>("copied");
        QTest::newRow("selected_group") << true << "00000000";
        QTest::newRow("nothing_selected") << false << "11000000 . 10101000 . 00000000 . 00000000";
    }
    void copyFromContextMenu() {
        QFETCH(bool, selectGroup);
        QFETCH(QString, copied);
        auto* binary = Find<QLabel>("Label22");
        if (selectGroup)
            DoubleClick(binary, TextEnd(binary) - QPoint(4, 0));
        QCOMPARE(binary->hasSelectedText(), selectGroup);
        QStringList offered;
        Guard.Expect([&](QWidget* up) {
            for (QAction* a : up->actions())
                offered.append(a->text());
            if (QAction* copy = up->findChild<QAction*>(QStringLiteral("edit-copy")))
                copy->trigger();
        });
        // What a right-click delivers (here without the pointer entering the label first).
        const QPoint at = binary->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, binary->mapToGlobal(at));
        QApplication::sendEvent(binary, &event);
        QTRY_VERIFY(!offered.isEmpty());
        QCOMPARE(offered, (QStringList{"Kopírovat", "Vybrat vše"}));
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void selectAllFromContextMenu() {
        auto* label = Find<QLabel>("Label17");
        Guard.Expect([](QWidget* up) {
            if (QAction* all = up->findChild<QAction*>(QStringLiteral("select-all")))
                all->trigger();
        });
        const QPoint at = label->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &event);
        QTRY_COMPARE(label->selectedText(), QStringLiteral("254"));
    }

    // A result turns selectable under the pointer without moving a pixel: the window looks
    // the same before and after, and so does a new result in it.
    void resultsLookAsPlainLabels() {
        const QImage shown = Form->grab().toImage();
        for (const char* name : ResultNames) {
            auto* label = Find<QLabel>(name);
            PointAt(label, label->rect().center());
            QVERIFY2(label->textInteractionFlags() & Qt::TextSelectableByMouse, name);
        }
        QVERIFY(Form->grab().toImage() == shown);

        Recompute(QStringLiteral("10.20.30.40"));
        const QImage selectable = Form->grab().toImage();
        TForm1 plain;
        plain.show();
        plain.findChild<QLineEdit*>(QStringLiteral("Edit1"))
            ->setText(QStringLiteral("10.20.30.40"));
        QTest::mouseClick(plain.findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
        QVERIFY(plain.grab().toImage() == selectable);
    }
};

// The program's own start-up before its window, then the tests.
int main(int argc, char* argv[]) {
    const std::unique_ptr<TApplication> app = StartApplication(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibilityTest.moc"
