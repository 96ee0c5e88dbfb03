#include "PlanUndo.h"

#include <QString>

#include "PlanItemModel.h"

TPlanUndoCommand::TPlanUndoCommand(TPlanDocument& Document, std::unique_ptr<TPlanEdit> Edit)
    : FDocument(Document), FEdit(std::move(Edit)) {
    const std::string text = FEdit->Text();
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TPlanUndoCommand::redo() {
    FEdit->Apply(FDocument);
}

void TPlanUndoCommand::undo() {
    FEdit->Revert(FDocument);
}

TReserveUndoCommand::TReserveUndoCommand(TPlanItemModel& Model, THostReservation Reserve)
    : FModel(Model), FNew(Reserve), FOld(Model.Document().Reserve) {
    const std::string_view caption = RuleOf(Reserve).Caption;
    setText(QStringLiteral("Pravidlo rezervace: ") +
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TReserveUndoCommand::redo() {
    Set(FNew);
}

void TReserveUndoCommand::undo() {
    Set(FOld);
}

void TReserveUndoCommand::Set(THostReservation reserve) {
    FModel.Document().Reserve = reserve;
    FModel.ReserveChanged();
}
