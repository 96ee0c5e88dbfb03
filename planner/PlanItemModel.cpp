#include "PlanItemModel.h"

#include <algorithm>

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "PlanText.h"

namespace {

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A leaf nothing is allocated in: shown as free space.
bool IsFree(const TPlanNode& node) {
    return node.Children.empty() && !node.Used && node.Note.empty();
}

QString FreeText() {
    return QStringLiteral("volná");
}

// A note of several lines (a join keeps those of the networks it absorbs, one a line) on the
// one line a row has.
QString NoteLine(const TPlanNode& node) {
    QString note = Text(node.Note);
    note.replace(QLatin1Char('\n'), QStringLiteral(" · "));
    return note;
}

} // namespace

TPlanItemModel::TPlanItemModel(TPlanDocument& Document, QObject* parent)
    : QAbstractItemModel(parent), FDocument(Document) {
    FDocument.SetObserver(this);
}

TPlanItemModel::~TPlanItemModel() {
    FDocument.SetObserver(nullptr);
}

TPlanNode* TPlanItemModel::NodeOf(const QModelIndex& index) noexcept {
    return index.isValid() ? static_cast<TPlanNode*>(index.internalPointer()) : nullptr;
}

int TPlanItemModel::RowOf(const TPlanNode& node) const noexcept {
    const auto& rows = FDocument.RowsOf(node.Parent);
    const auto at =
        std::lower_bound(rows.begin(), rows.end(), node.Network,
                         [](const std::unique_ptr<TPlanNode>& row, const TPlanNetwork& network) {
                             return row->Network < network;
                         });
    return static_cast<int>(at - rows.begin());
}

QModelIndex TPlanItemModel::IndexOf(const TPlanNode* node, int column) const {
    if (node == nullptr)
        return {};
    return createIndex(RowOf(*node), column, const_cast<TPlanNode*>(node));
}

QModelIndex TPlanItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    const auto& rows = FDocument.RowsOf(NodeOf(parent));
    if (static_cast<std::size_t>(row) >= rows.size())
        return {};
    return createIndex(row, column, rows[static_cast<std::size_t>(row)].get());
}

QModelIndex TPlanItemModel::parent(const QModelIndex& child) const {
    const TPlanNode* node = NodeOf(child);
    return node != nullptr ? IndexOf(node->Parent) : QModelIndex();
}

int TPlanItemModel::rowCount(const QModelIndex& parent) const {
    // Only the first column has children, as QTreeView expects.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(FDocument.RowsOf(NodeOf(parent)).size());
}

int TPlanItemModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

bool TPlanItemModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QString TPlanItemModel::AccessibleText(const TPlanNode& node) const {
    QString text = Text(NetworkText(node.Network)) + QStringLiteral(", ") +
                   Text(SizeText(node.Network, FDocument.Reserve));
    if (!node.Note.empty())
        text += QStringLiteral(", ") + NoteLine(node);
    else if (IsFree(node))
        text += QStringLiteral(", ") + FreeText();
    return text;
}

QVariant TPlanItemModel::data(const QModelIndex& index, int role) const {
    const TPlanNode* node = NodeOf(index);
    if (node == nullptr)
        return {};
    const TPlanNetwork& network = node->Network;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NetworkColumn:
            return Text(NetworkText(network));
        case FirstColumn:
            return Text(BoundsText(network, FDocument.Reserve).First);
        case LastColumn:
            return Text(BoundsText(network, FDocument.Reserve).Last);
        case SizeColumn:
            return Text(SizeText(network, FDocument.Reserve));
        case NoteColumn:
            return IsFree(*node) ? FreeText() : NoteLine(*node);
        default:
            return {};
        }
    case Qt::ForegroundRole:
        // Free space is told apart in the desktop palette's own colour for hints.
        if (index.column() == NoteColumn && IsFree(*node))
            return QGuiApplication::palette().brush(QPalette::PlaceholderText);
        return {};
    case Qt::EditRole:
        return index.column() == NoteColumn ? QVariant(Text(node->Note)) : QVariant();
    case Qt::DecorationRole:
        if (index.column() == ColourColumn && node->Colour)
            return QColor::fromRgb(*node->Colour);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == ColourColumn && node->Colour)
            return QColor::fromRgb(*node->Colour).name();
        if (index.column() == NoteColumn && !node->Note.empty())
            return Text(node->Note); // every line of it
        return {};
    case Qt::AccessibleTextRole:
        // The row's first cell says the whole row; the others their own text, as shown.
        return index.column() == NetworkColumn ? QVariant(AccessibleText(*node)) : QVariant();
    default:
        return {};
    }
}

QVariant TPlanItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NetworkColumn:
        return QStringLiteral("Síť");
    case FirstColumn:
        return QStringLiteral("První adresa");
    case LastColumn:
        return QStringLiteral("Poslední adresa");
    case SizeColumn:
        return QStringLiteral("Velikost");
    case NoteColumn:
        return QStringLiteral("Poznámka");
    case ColourColumn:
        return QStringLiteral("Barva");
    default:
        return {};
    }
}

Qt::ItemFlags TPlanItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NoteColumn)
        flags |= Qt::ItemIsEditable;
    if (!hasChildren(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool TPlanItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TPlanNode* node = NodeOf(index);
    if (node == nullptr || role != Qt::EditRole || index.column() != NoteColumn)
        return false;
    const QString note = value.toString();
    if (note != Text(node->Note))
        emit NoteEditRequested(node, note);
    return true;
}

void TPlanItemModel::ReserveChanged() {
    std::vector<const TPlanNode*> parents{nullptr};
    while (!parents.empty()) {
        const TPlanNode* parent = parents.back();
        parents.pop_back();
        const auto& rows = FDocument.RowsOf(const_cast<TPlanNode*>(parent));
        if (rows.empty())
            continue;
        const QModelIndex at = IndexOf(parent);
        emit dataChanged(index(0, FirstColumn, at),
                         index(static_cast<int>(rows.size()) - 1, SizeColumn, at));
        for (const auto& row : rows)
            if (!row->Children.empty())
                parents.push_back(row.get());
    }
}

void TPlanItemModel::BeginRemove(const TPlanNode* parent, std::size_t first, std::size_t count) {
    FPending.push_back(count > 0);
    if (count > 0)
        beginRemoveRows(IndexOf(parent), static_cast<int>(first),
                        static_cast<int>(first + count - 1));
}

void TPlanItemModel::EndRemove() {
    const bool told = FPending.back();
    FPending.pop_back();
    if (told)
        endRemoveRows();
}

void TPlanItemModel::BeginInsert(const TPlanNode* parent, std::size_t first, std::size_t count) {
    FPending.push_back(count > 0);
    if (count > 0)
        beginInsertRows(IndexOf(parent), static_cast<int>(first),
                        static_cast<int>(first + count - 1));
}

void TPlanItemModel::EndInsert() {
    const bool told = FPending.back();
    FPending.pop_back();
    if (told)
        endInsertRows();
}

void TPlanItemModel::Changed(const TPlanNode& node) {
    emit dataChanged(IndexOf(&node, 0), IndexOf(&node, ColumnCount - 1));
}

void TPlanItemModel::BeginReset() {
    beginResetModel();
}

void TPlanItemModel::EndReset() {
    endResetModel();
}
