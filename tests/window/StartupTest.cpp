// Start-up: building the form leaves the application font as the desktop gave it, and the
// work start-up spares changes nothing the user sees: result labels are sized as QLabel
// sizes them; a result under the pointer turns selectable only after the first paint; the
// window icon is read as PNG.
#include <algorithm>

#include <QEnterEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "Desktop.h"
#include "Forms.h"
#include "Startup.h"
#include "Unit1.h"

namespace {

const char* const ResultNames[] = {"Label11", "Label20", "Label12", "Label21", "Label13",
                                   "Label22", "Label14", "Label23", "Label15", "Label24",
                                   "Label16", "Label25", "Label17", "Label26"};

QLabel* FindLabel(QWidget* form, const char* name) {
    auto* label = form->findChild<QLabel*>(QString::fromLatin1(name));
    if (label == nullptr)
        qFatal("no label %s", name);
    return label;
}

// Counts the changes of the application font announced to the application.
class TFontChangeCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
            ++Count;
        return false;
    }
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Building the form leaves the application font alone: the very font it was, still the
    // desktop's (the platform's general font), with no change of it announced. Windows the
    // form makes take it, not the form's font.
    void applicationFontLeftAsItWas() {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QCOMPARE(QApplication::font(), desktop);
        const QFont before = QApplication::font();
        TFontChangeCounter changes;
        qApp->installEventFilter(&changes);
        TForm1 form;
        qApp->removeEventFilter(&changes);
        QVERIFY(QApplication::font().isCopyOf(before));
        QCOMPARE(QApplication::font(), desktop);
        QCOMPARE(changes.Count, 0);
        QCOMPARE(form.PopupMask->font(), QApplication::font(form.PopupMask));
        QVERIFY(form.PopupMask->font() != form.font());
        // The line edits have the form's font.
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->font(), form.font());
    }

    // Every result label has the size QLabel's own size hint gives its text, after the
    // first computation and after others with shorter and longer results.
    void resultLabelsSizedToText_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::newRow("initial") << QString() << QString();
        QTest::newRow("short") << "1.0.0.0"
                               << "255.0.0.0";
        QTest::newRow("wide") << "255.255.255.255"
                              << "255.255.255.252";
    }
    void resultLabelsSizedToText() {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        TForm1 form;
        if (!address.isEmpty()) {
            form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(address);
            form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(mask);
            form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        }
        for (const char* name : ResultNames) {
            QLabel* label = FindLabel(&form, name);
            QCOMPARE(label->size(), label->sizeHint());
        }
    }

    // Under a real display the pointer may rest over a result as the window opens: the
    // label becomes selectable once the window has been painted, not before.
    void resultUnderPointerSelectableAfterFirstPaint() {
        TForm1 form;
        QLabel* network = FindLabel(&form, "Label13");
        const QPointF at(2, 2);
        QEnterEvent enter(at, at, network->mapToGlobal(at));
        QApplication::sendEvent(network, &enter);
        QVERIFY(!(network->textInteractionFlags() & Qt::TextSelectableByMouse));

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(network->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(network->size(), network->sizeHint());
    }

    void windowIconFromResource() {
        const QIcon icon = QApplication::windowIcon();
        QList<QSize> sizes;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes << QSize(size, size);
        QList<QSize> available = icon.availableSizes();
        std::sort(available.begin(), available.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(available, sizes);
        // The same pixels as the icon Qt would make of the file by itself.
        QCOMPARE(icon.pixmap(32, 32).toImage(),
                 QIcon(QStringLiteral(":/icons/32.png")).pixmap(32, 32).toImage());
        // A folder without PNG images gives no icon.
        QVERIFY(ResourceIcon(QStringLiteral(":/no-such-folder")).isNull());
    }
};

// The program's own start-up before its window, then the tests.
int main(int argc, char* argv[]) {
    const std::unique_ptr<TApplication> app = StartApplication(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
