// The planner's changes as Qt's undo framework keeps them: each command wraps one reversible
// edit of the plan (redo applies it, undo reverts it), so the undo stack's menu texts and
// states follow the plan's own edits.
#pragma once

#include <functional>
#include <memory>

#include <QUndoCommand>

#include "PlanEdits.h"
#include "PlanTree.h"

class TPlanItemModel;

/// One edit of the plan. The first redo (when pushed) applies it.
class TPlanUndoCommand : public QUndoCommand {
public:
    TPlanUndoCommand(TPlanDocument& Document, std::unique_ptr<TPlanEdit> Edit);
    void redo() override;
    void undo() override;

private:
    TPlanDocument& FDocument;
    std::unique_ptr<TPlanEdit> FEdit;
};

/// The plan's reservation rule changed: the sizes and bounds of every IPv4 row follow.
class TReserveUndoCommand : public QUndoCommand {
public:
    TReserveUndoCommand(TPlanItemModel& Model, THostReservation Reserve);
    void redo() override;
    void undo() override;

private:
    void Set(THostReservation reserve);
    TPlanItemModel& FModel;
    THostReservation FNew, FOld;
};
