// The planner's window driven by its keys on the offscreen platform: each change visible in
// the saved file, refused files, the questions about unsaved changes, recovery after a
// crash, copying rows; its item model watched by Qt's model tester throughout.
#include <memory>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

#include "DialogAnswerer.h"
#include "PlanItemModel.h"
#include "PlannerWindow.h"

namespace {

const QByteArray TwoFamilies = R"({
  "format": "sitomer-plan",
  "version": 1,
  "reserve": "standard",
  "roots": [
    {"network": "10.0.0.0/8", "note": "Kampus"},
    {"network": "2001:db8::/32"}
  ]
}
)";

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class PlannerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(FState.isValid());
        qputenv("XDG_STATE_HOME", FState.path().toLocal8Bit());
    }

    void init() {
        FPath = FFiles.filePath(QStringLiteral("plan.sitomer-plan"));
        QVERIFY(Write(FPath, TwoFamilies));
        FDialogs = std::make_unique<TDialogAnswerer>();
        FWindow = std::make_unique<TPlannerWindow>();
        FTester = std::make_unique<QAbstractItemModelTester>(
            FWindow->View()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(FWindow->OpenPath(FPath));
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
        FWindow->View()->setFocus();
    }

    void cleanup() {
        QVERIFY2(!FDialogs->Unexpected(), qPrintable(FDialogs->Take().join(" | ")));
        FTester.reset();
        // Changes left unsaved are not asked about when a test ends.
        FWindow->UndoStack()->setClean();
        FWindow.reset();
        FDialogs.reset();
    }

    void splitJoinUndoAndSaveByKeys() {
        const QModelIndex root = FWindow->View()->model()->index(0, 0);
        FWindow->View()->setCurrentIndex(root);
        QVERIFY(FWindow->windowTitle().startsWith(QStringLiteral("plan.sitomer-plan[*]")));
        QVERIFY(!FWindow->isWindowModified());

        Key(Qt::Key_L);
        QVERIFY(FWindow->isWindowModified());
        Key(Qt::Key_S);
        QVERIFY(!FWindow->isWindowModified());
        QByteArray saved = Read(FPath);
        QVERIFY2(saved.contains(R"("network": "10.0.0.0/9")") &&
                     saved.contains(R"("network": "10.128.0.0/9")"),
                 saved.constData());

        // The second half split again, from the keyboard alone.
        QTest::keyClick(FWindow->View(), Qt::Key_Right);
        QTest::keyClick(FWindow->View(), Qt::Key_Down);
        QCOMPARE(FWindow->View()->currentIndex().data().toString(), QStringLiteral("10.128.0.0/9"));
        Key(Qt::Key_L);
        FWindow->View()->setCurrentIndex(root);
        Key(Qt::Key_J);
        Key(Qt::Key_S);
        saved = Read(FPath);
        QVERIFY2(!saved.contains("10.0.0.0/9") && saved.contains("Kampus"), saved.constData());

        Key(Qt::Key_Z); // the join undone: both levels of the split are back, and shown
        QVERIFY(
            !FWindow->View()->visualRect(FWindow->View()->model()->index(1, 0, root)).isEmpty());
        Key(Qt::Key_S);
        saved = Read(FPath);
        QVERIFY2(saved.contains("10.192.0.0/10"), saved.constData());
        Key(Qt::Key_Z);
        Key(Qt::Key_Z);
        Key(Qt::Key_S);
        QVERIFY(!Read(FPath).contains("10.0.0.0/9"));
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(FWindow->Document().Roots[0]->Children.size(), 2u);
    }

    void aNoteTypedAfterF2IsAnUndoableChange() {
        QAbstractItemModel* model = FWindow->View()->model();
        FWindow->View()->setCurrentIndex(model->index(1, 0));
        Key(Qt::Key_F2, Qt::NoModifier);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, QStringLiteral("DMZ"));
        editor->setText(QStringLiteral("Servery – ") + editor->text()); // beyond Latin-1
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(QString::fromStdString(FWindow->Document().Roots[1]->Note),
                     QStringLiteral("Servery – DMZ"));
        QCOMPARE(model->index(1, TPlanItemModel::NoteColumn).data().toString(),
                 QStringLiteral("Servery – DMZ"));
        Key(Qt::Key_Z);
        QVERIFY(FWindow->Document().Roots[1]->Note.empty());

        // Saved while it is typed, the note is in the file.
        Key(Qt::Key_F2, Qt::NoModifier);
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, QStringLiteral("Sklad"));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(Read(FPath).contains(R"("note": "Sklad")"), Read(FPath).constData());
        QVERIFY(!FWindow->isWindowModified());
    }

    void undoMenuTextsFollowTheStack() {
        FWindow->View()->setCurrentIndex(FWindow->View()->model()->index(0, 0));
        Key(Qt::Key_L);
        QAction* undo = nullptr;
        for (QAction* action : FWindow->findChildren<QAction*>())
            if (action->text().startsWith(QStringLiteral("Zpět")))
                undo = action;
        QVERIFY(undo != nullptr);
        QVERIFY(undo->isEnabled());
        QVERIFY2(undo->text().contains(QStringLiteral("10.0.0.0/8")), qPrintable(undo->text()));
    }

    void aRefusedFileLeavesThePlan() {
        FWindow->View()->setCurrentIndex(FWindow->View()->model()->index(0, 0));
        Key(Qt::Key_L);
        const QString damaged = FFiles.filePath(QStringLiteral("damaged.sitomer-plan"));
        QVERIFY(Write(damaged, TwoFamilies.left(TwoFamilies.indexOf("2001"))));
        FDialogs->Click(QStringLiteral("OK"));
        QVERIFY(!FWindow->OpenPath(damaged));
        const QStringList seen = FDialogs->Take();
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen[0].contains(QStringLiteral("damaged.sitomer-plan:")), qPrintable(seen[0]));
        QCOMPARE(FWindow->Path(), FPath);
        QCOMPARE(FWindow->Document().Roots[0]->Children.size(), 2u);
        QVERIFY(FWindow->isWindowModified());
    }

    void unsavedChangesAsk_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << QStringLiteral("Uložit") << true << true;
        QTest::newRow("discard") << QStringLiteral("Zahodit") << true << false;
        QTest::newRow("cancel") << QStringLiteral("Zrušit") << false << false;
    }
    void unsavedChangesAsk() {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        FWindow->View()->setCurrentIndex(FWindow->View()->model()->index(0, 0));
        Key(Qt::Key_L);
        FDialogs->Click(answer);
        QCOMPARE(FWindow->close(), closed);
        QVERIFY(FDialogs->AllAnswered());
        QVERIFY(FDialogs->Take().value(0).contains(QStringLiteral("neuložené změny")));
        QCOMPARE(Read(FPath).contains("10.0.0.0/9"), saved);
        // Closing without changes asks nothing.
        if (!closed) {
            FWindow->UndoStack()->setClean();
            QVERIFY(FWindow->close());
        }
    }

    void aCrashedPlanIsOfferedForRecovery() {
        FWindow->View()->setCurrentIndex(FWindow->View()->model()->index(0, 0));
        Key(Qt::Key_L);
        const QString recovery = FWindow->RecoveryPath();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
        // As if this planner had been killed: its state kept under a process that is gone.
        const QString orphan = QString(recovery).replace(
            QString::number(QCoreApplication::applicationPid()), QStringLiteral("999999999"));
        QVERIFY(QFile::rename(recovery, orphan));
        QVERIFY(QFile::rename(recovery + ".path", orphan + ".path"));

        TPlannerWindow next;
        FDialogs->Click(QStringLiteral("Obnovit"));
        next.OfferRecovery();
        QVERIFY(FDialogs->Take().value(0).contains(QStringLiteral("plan.sitomer-plan")));
        QCOMPARE(next.Document().Roots[0]->Children.size(), 2u);
        QCOMPARE(next.Path(), FPath);
        QVERIFY(next.isWindowModified());
        QVERIFY(!QFile::exists(orphan));
        // Saved, the recovered plan needs no recovery any more.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(next.RecoveryPath()), 10000);
        next.UndoStack()->setClean();
        QVERIFY(!QFile::exists(next.RecoveryPath()));
    }

    void addARootAndRefuseAnOverlap() {
        FDialogs->Type(QStringLiteral("192.168.0.0 255.255.0.0"));
        Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(FWindow->View()->model()->index(1, 0).data().toString(),
                 QStringLiteral("192.168.0.0/16"));
        QCOMPARE(FWindow->View()->currentIndex().data().toString(),
                 QStringLiteral("192.168.0.0/16"));
        FDialogs->Take();
        FDialogs->Type(QStringLiteral("10.1.0.0/16"));
        FDialogs->Click(QStringLiteral("OK"));
        Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        const QStringList seen = FDialogs->Take();
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen[1].contains(QStringLiteral("10.0.0.0/8")), qPrintable(seen[1]));
        QCOMPARE(FWindow->View()->model()->rowCount(), 3);
    }

    void copyGivesTextAndATable() {
        FWindow->View()->setCurrentIndex(FWindow->View()->model()->index(1, 0));
        Key(Qt::Key_C);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        QVERIFY(copied->text().contains(QStringLiteral("2001:db8::/32")));
        QVERIFY(copied->html().contains(QStringLiteral("<table")));
        QVERIFY(copied->html().contains(QStringLiteral("2001:db8::/32")));

        // Several rows selected: each once, in the view's order, whichever was picked first.
        FWindow->View()->selectionModel()->select(FWindow->View()->model()->index(0, 0),
                                                  QItemSelectionModel::Select |
                                                      QItemSelectionModel::Rows);
        Key(Qt::Key_C);
        const QString text = QGuiApplication::clipboard()->mimeData()->text();
        QVERIFY2(text.indexOf(QStringLiteral("10.0.0.0/8")) <
                         text.indexOf(QStringLiteral("2001:db8::/32")) &&
                     text.count(QStringLiteral("10.0.0.0/8")) == 1,
                 qPrintable(text));
    }

    void importAListAsOneChange() {
        const QString list = FFiles.filePath(QStringLiteral("used.txt"));
        QVERIFY(Write(list, "10.1.0.0/16 # Sklad\n192.0.2.0/24\n"));
        FDialogs->Type(list);
        Trigger(QStringLiteral("Importovat seznam…"));
        QVERIFY(FDialogs->AllAnswered());
        FDialogs->Take();
        const TPlanDocument& plan = FWindow->Document();
        QCOMPARE(plan.Roots.size(), 3u);
        QCOMPARE(plan.Roots[1]->Network.Address.Low, 0xC0000200u);
        QVERIFY(!plan.Roots[0]->Children.empty());
        Key(Qt::Key_Z);
        QCOMPARE(plan.Roots.size(), 2u);
        QVERIFY(plan.Roots[0]->Children.empty());

        // Overlapping entries are refused with their lines, and nothing changes.
        QVERIFY(Write(list, "10.1.0.0/16\n10.1.2.0/24\n"));
        FDialogs->Type(list);
        FDialogs->Click(QStringLiteral("OK"));
        Trigger(QStringLiteral("Importovat seznam…"));
        const QStringList seen = FDialogs->Take();
        QVERIFY2(seen.value(1).contains(QStringLiteral("used.txt:2")), qPrintable(seen.join('|')));
        QVERIFY(plan.Roots[0]->Children.empty());
        QVERIFY(!FWindow->UndoStack()->canUndo());
    }

    void exportWritesTheChosenForm() {
        const QString csv = FFiles.filePath(QStringLiteral("plan.csv"));
        FDialogs->Type(csv);
        Key(Qt::Key_E);
        QVERIFY(FDialogs->AllAnswered());
        const QByteArray text = Read(csv);
        QVERIFY2(text.startsWith("\xEF\xBB\xBF") && text.contains("2001:db8::/32"),
                 text.constData());
    }

    void splitAndPlaceAsTyped_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("children"); // empty: refused
        const QString split = QStringLiteral("Rozdělit…");
        const QString place = QStringLiteral("Umístit podsíť…");
        QTest::newRow("split_to_length")
            << split << "/10"
            << QStringList{"10.0.0.0/10", "10.64.0.0/10", "10.128.0.0/10", "10.192.0.0/10"};
        QTest::newRow("split_into_parts")
            << split << "2" << QStringList{"10.0.0.0/9", "10.128.0.0/9"};
        QTest::newRow("split_parts_not_a_power_of_two") << split << "3" << QStringList{};
        QTest::newRow("split_bad_length") << split << "/33" << QStringList{};
        QTest::newRow("place_hosts")
            << place << "4000000" << QStringList{"10.0.0.0/10", "10.64.0.0/10", "10.128.0.0/9"};
        QTest::newRow("place_length") << place << "/9" << QStringList{"10.0.0.0/9", "10.128.0.0/9"};
        QTest::newRow("place_no_count") << place << "0" << QStringList{};
    }
    void splitAndPlaceAsTyped() {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QStringList, children);
        const QModelIndex root = FWindow->View()->model()->index(0, 0);
        FWindow->View()->setCurrentIndex(root);
        FDialogs->Type(typed);
        if (children.isEmpty())
            FDialogs->Click(QStringLiteral("OK"));
        Trigger(action);
        QVERIFY(FDialogs->AllAnswered());
        QStringList got;
        for (int row = 0; row < FWindow->View()->model()->rowCount(root); ++row)
            got.append(FWindow->View()->model()->index(row, 0, root).data().toString());
        QCOMPARE(got, children);
        QCOMPARE(FWindow->UndoStack()->canUndo(), !children.isEmpty());
    }

    void theReservationRuleIsAnUndoableChange() {
        QAbstractItemModel* model = FWindow->View()->model();
        FWindow->View()->setCurrentIndex(model->index(0, 0));
        Key(Qt::Key_L);
        const QModelIndex half = model->index(0, TPlanItemModel::SizeColumn, model->index(0, 0));
        QCOMPARE(half.data().toString(), QStringLiteral("8 388 606 hostitelů"));
        Trigger(QStringLiteral("Amazon VPC"));
        QVERIFY2(half.data().toString().startsWith(QStringLiteral("8 388 603 hostitelů")),
                 qPrintable(half.data().toString()));
        QVERIFY(FWindow->View()->isExpanded(model->index(0, 0)));
        Key(Qt::Key_Z);
        QCOMPARE(half.data().toString(), QStringLiteral("8 388 606 hostitelů"));
        QCOMPARE(FWindow->Document().Reserve, THostReservation::Standard);
    }

private:
    void Trigger(const QString& text) {
        for (QAction* action : FWindow->findChildren<QAction*>())
            if (action->text().remove(QLatin1Char('&')) == text) {
                action->trigger();
                return;
            }
        QFAIL(qPrintable("no action " + text));
    }

    // A key pressed in the tree, the window active again after any dialog, as a user's is.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        QTest::keyClick(FWindow->View(), key, modifiers);
    }

    QTemporaryDir FState, FFiles;
    QString FPath;
    std::unique_ptr<TDialogAnswerer> FDialogs;
    std::unique_ptr<TPlannerWindow> FWindow;
    std::unique_ptr<QAbstractItemModelTester> FTester;
};

QTEST_MAIN(PlannerWindowTest)
#include "PlannerWindowTest.moc"
