// The plan's item model under Qt's model tester, through the document's primitive changes:
// every index, parent and signal checked while rows come and go.
#include <memory>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QTest>

#include "PlanItemModel.h"

namespace {

std::unique_ptr<TPlanNode> Node(TFamily family, TIp6Address address, std::uint8_t length) {
    auto node = std::make_unique<TPlanNode>();
    node->Network = {family, address, length};
    return node;
}

// The two halves of node's network.
std::vector<std::unique_ptr<TPlanNode>> Halves(const TPlanNode& node) {
    const TPlanNetwork& n = node.Network;
    const auto length = static_cast<std::uint8_t>(n.Length + 1);
    std::vector<std::unique_ptr<TPlanNode>> halves;
    halves.push_back(Node(n.Family, n.Address, length));
    const TIp6Address second =
        n.Family == TFamily::Ip4
            ? TIp6Address{0, n.Address.Low | (std::uint64_t{1} << (32 - length))}
            : Ip6AddBlocks(n.Address, length, 1);
    halves.push_back(Node(n.Family, second, length));
    return halves;
}

} // namespace

class PlanItemModelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        FDocument = std::make_unique<TPlanDocument>();
        FDocument->Roots.push_back(Node(TFamily::Ip4, {0, 0x0A000000}, 8));
        FDocument->Roots.push_back(Node(TFamily::Ip6, {0x20010DB800000000, 0}, 32));
        FModel = std::make_unique<TPlanItemModel>(*FDocument);
        FTester = std::make_unique<QAbstractItemModelTester>(
            FModel.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup() {
        FTester.reset();
        FModel.reset();
        FDocument.reset();
    }

    void showsEachColumnOfBothFamilies() {
        const QModelIndex v4 = FModel->index(0, 0);
        const auto text = [this](int row, int column) {
            return FModel->index(row, column).data().toString();
        };
        QCOMPARE(text(0, TPlanItemModel::NetworkColumn), QStringLiteral("10.0.0.0/8"));
        QCOMPARE(text(0, TPlanItemModel::FirstColumn), QStringLiteral("10.0.0.1"));
        QCOMPARE(text(0, TPlanItemModel::LastColumn), QStringLiteral("10.255.255.254"));
        QCOMPARE(text(0, TPlanItemModel::SizeColumn), QStringLiteral("16 777 214 hostitelů"));
        QCOMPARE(text(1, TPlanItemModel::NetworkColumn), QStringLiteral("2001:db8::/32"));
        QCOMPARE(text(1, TPlanItemModel::LastColumn),
                 QStringLiteral("2001:db8:ffff:ffff:ffff:ffff:ffff:ffff"));
        QCOMPARE(text(1, TPlanItemModel::SizeColumn),
                 QStringLiteral("2^96 adres = 2^32 sítí /64 = 65 536 sítí /48"));
        QCOMPARE(FModel->headerData(TPlanItemModel::NoteColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Poznámka"));
        QVERIFY(FModel->flags(FModel->index(0, TPlanItemModel::NoteColumn)) & Qt::ItemIsEditable);
        QVERIFY(!(FModel->flags(v4) & Qt::ItemIsEditable));
    }

    void followsRowsInsertedAndRemovedDeepInTheTree() {
        TPlanNode& root = *FDocument->Roots[0];
        FDocument->Insert(&root, 0, Halves(root));
        TPlanNode& second = *root.Children[1];
        FDocument->Insert(&second, 0, Halves(second));
        const QModelIndex secondIndex = FModel->index(1, 0, FModel->index(0, 0));
        QCOMPARE(FModel->rowCount(secondIndex), 2);
        const QModelIndex deep = FModel->index(1, 0, secondIndex);
        QCOMPARE(deep.data().toString(), QStringLiteral("10.192.0.0/10"));
        QCOMPARE(FModel->parent(deep), secondIndex);
        QCOMPARE(FModel->IndexOf(&second), secondIndex);

        QSignalSpy removed(FModel.get(), &QAbstractItemModel::rowsRemoved);
        const auto taken = FDocument->Take(&root, 0, 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(FModel->rowCount(FModel->index(0, 0)), 0);
        // A change of no rows tells the view nothing.
        FDocument->Insert(&root, 0, {});
        FDocument->Take(&root, 0, 0);
        QCOMPARE(removed.count(), 1);
    }

    void findsTheRowOfOneOfManySiblings() {
        TPlanNode& root = *FDocument->Roots[0];
        std::vector<std::unique_ptr<TPlanNode>> rows;
        for (std::uint64_t i = 0; i < 65536; ++i)
            rows.push_back(Node(TFamily::Ip4, {0, 0x0A000000 | (i << 8)}, 24));
        FDocument->Insert(&root, 0, std::move(rows));
        for (const int row : {0, 1, 4097, 65535}) {
            const QModelIndex index = FModel->index(row, 2, FModel->index(0, 0));
            QCOMPARE(FModel->IndexOf(TPlanItemModel::NodeOf(index), 2), index);
        }
        QCOMPARE(FModel->index(65535, 0, FModel->index(0, 0)).data().toString(),
                 QStringLiteral("10.255.255.0/24"));
    }

    void notesColoursAndTheScreenReadersText() {
        TPlanNode& root = *FDocument->Roots[0];
        QSignalSpy changed(FModel.get(), &QAbstractItemModel::dataChanged);
        FDocument->SetNote(root, "Pobočka Brno – „sklad“");
        FDocument->SetColour(root, 0x3366CC);
        QCOMPARE(changed.count(), 2);
        const QModelIndex index = FModel->index(0, 0);
        QCOMPARE(index.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("10.0.0.0/8, 16 777 214 hostitelů, Pobočka Brno – „sklad“"));
        QCOMPARE(FModel->index(0, TPlanItemModel::ColourColumn).data(Qt::DecorationRole),
                 QVariant(QColor(0x33, 0x66, 0xCC)));
        QCOMPARE(FModel->index(1, TPlanItemModel::ColourColumn).data(Qt::DecorationRole),
                 QVariant());
        // A note of several lines on one row; the editor and the tooltip get all of it.
        FDocument->SetNote(root, "Kampus\n10.0.1.0/24: kancelář");
        const QModelIndex note = FModel->index(0, TPlanItemModel::NoteColumn);
        QCOMPARE(note.data().toString(), QStringLiteral("Kampus · 10.0.1.0/24: kancelář"));
        QCOMPARE(note.data(Qt::EditRole).toString(),
                 QStringLiteral("Kampus\n10.0.1.0/24: kancelář"));
        QCOMPARE(note.data(Qt::ToolTipRole), note.data(Qt::EditRole));
        // Free space says so.
        QCOMPARE(FModel->index(1, TPlanItemModel::NoteColumn).data().toString(),
                 QStringLiteral("volná"));
        QVERIFY(
            FModel->index(1, TPlanItemModel::NoteColumn).data(Qt::EditRole).toString().isEmpty());
    }

    void aTypedNoteIsAskedForNotWritten() {
        QSignalSpy asked(FModel.get(), &TPlanItemModel::NoteEditRequested);
        const QModelIndex note = FModel->index(1, TPlanItemModel::NoteColumn);
        QVERIFY(FModel->setData(note, QStringLiteral("DMZ")));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][1].toString(), QStringLiteral("DMZ"));
        QVERIFY(FDocument->Roots[1]->Note.empty());
        QVERIFY(!FModel->setData(FModel->index(1, 0), QStringLiteral("x")));
    }

    void aResetShowsTheNewPlan() {
        TPlanDocument other;
        other.Roots.push_back(Node(TFamily::Ip4, {0, 0xC0A80000}, 16));
        QSignalSpy reset(FModel.get(), &QAbstractItemModel::modelReset);
        FDocument->Reset(std::move(other));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(FModel->rowCount(), 1);
        QCOMPARE(FModel->index(0, 0).data().toString(), QStringLiteral("192.168.0.0/16"));
    }

private:
    std::unique_ptr<TPlanDocument> FDocument;
    std::unique_ptr<TPlanItemModel> FModel;
    std::unique_ptr<QAbstractItemModelTester> FTester;
};

QTEST_MAIN(PlanItemModelTest)
#include "PlanItemModelTest.moc"
