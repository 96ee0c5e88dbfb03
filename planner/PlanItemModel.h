// The plan as Qt's views see it: a tree model over TPlanDocument that stores nothing of its
// own. An index's internal pointer is its TPlanNode; every text is made when a view asks for
// it, so a row costs the view its index and nothing more. The document's primitive changes
// arrive through TPlanObserver and map one to one to the model's begin/end signals.
#pragma once

#include <cstddef>
#include <vector>

#include <QAbstractItemModel>
#include <QString>

#include "PlanTree.h"

class TPlanItemModel : public QAbstractItemModel, private TPlanObserver {
    Q_OBJECT

public:
    enum TColumn { NetworkColumn, FirstColumn, LastColumn, SizeColumn, NoteColumn, ColourColumn };
    static constexpr int ColumnCount = ColourColumn + 1;

    /// Observes Document until destroyed; Document must outlive the model.
    explicit TPlanItemModel(TPlanDocument& Document, QObject* parent = nullptr);
    ~TPlanItemModel() override;

    TPlanDocument& Document() const noexcept { return FDocument; }
    /// The node of index; nullptr for the invisible root.
    static TPlanNode* NodeOf(const QModelIndex& index) noexcept;
    /// The index of node's row in column (nullptr: the invisible root).
    QModelIndex IndexOf(const TPlanNode* node, int column = 0) const;

    /// The plan's reservation rule was set: tells the views that every row's bounds and
    /// size changed (one signal per group of siblings), keeping what they show expanded.
    void ReserveChanged();

    /// What a screen reader says of a row: network, size and note.
    QString AccessibleText(const TPlanNode& node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// A note typed in the note column is not written here: it is asked for by
    /// NoteEditRequested, so that it becomes an undoable change.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void NoteEditRequested(TPlanNode* node, const QString& note);

private:
    void BeginRemove(const TPlanNode* parent, std::size_t first, std::size_t count) override;
    void EndRemove() override;
    void BeginInsert(const TPlanNode* parent, std::size_t first, std::size_t count) override;
    void EndInsert() override;
    void Changed(const TPlanNode& node) override;
    void BeginReset() override;
    void EndReset() override;

    /// node's row among its siblings: a binary search, since siblings are disjoint and in
    /// address order.
    int RowOf(const TPlanNode& node) const noexcept;

    TPlanDocument& FDocument;
    // Whether each pending Begin* told the view (a change of no rows is not told).
    std::vector<bool> FPending;
};
