// The planner's window: a stock QTreeView over the plan's item model, one QUndoStack whose
// commands wrap the plan's reversible edits, and the actions of the menus, the toolbar and
// the context menu (the same QAction in each). Each action reads the current network, asks
// planning/ for one edit (or its refusal) and pushes it; files go through the plan file's
// reader and atomic writer. Nothing of the plan is kept here beyond the document itself.
#pragma once

#include <memory>
#include <optional>

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include "PlanTree.h"

class QAction;
class QActionGroup;
class QTreeView;
class QUndoStack;
class TPlanItemModel;
struct TEditResult;

class TPlannerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TPlannerWindow(QWidget* parent = nullptr);
    ~TPlannerWindow() override;

    /// Opens the plan file at Path in place of the open plan (without asking about unsaved
    /// changes). A refused file shows its message and leaves the open plan as it was; false.
    bool OpenPath(const QString& Path);
    /// Offers the last state a planner that ended without saving left for recovery, if any.
    void OfferRecovery();

    const QString& Path() const noexcept { return FPath; }
    TPlanDocument& Document() noexcept { return FDocument; }
    QTreeView* View() const noexcept { return FView; }
    QUndoStack* UndoStack() const noexcept { return FUndo; }
    /// Where the current plan is kept for recovery until it is saved or closed.
    QString RecoveryPath() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void UpdateTitle();
    void UpdateActions();
    TPlanNode* Current() const;
    /// Pushes the edit, or shows the refusal when there is none.
    void Push(TEditResult made);
    void Refuse(const QString& message);
    void Announce(const QString& message);

    /// With unsaved changes, asks whether to save them: false when the user cancels (or the
    /// save fails).
    bool MaybeSave();
    bool Save();
    bool SaveAs();
    bool SaveTo(const QString& path);
    /// Ends the note being typed, keeping what was typed (an undoable change).
    void CommitEdit();
    void NewPlan();
    void Open();
    void Export();
    void ImportList();
    void Copy();
    void AddRoot();
    void SplitHalves();
    void SplitInto();
    void Join();
    void Place();
    void Delete();
    void EditNote();
    void ChooseColour();
    void RemoveColour();
    void SetReserve(THostReservation reserve);
    void About();

    void WriteRecovery();
    void RemoveRecovery();

    TPlanDocument FDocument;
    TPlanItemModel* FModel = nullptr;
    QTreeView* FView = nullptr;
    QUndoStack* FUndo = nullptr;
    QString FPath;
    QTimer FRecoveryTimer;
    int FLastIndex = 0;

    QAction *FNew = nullptr, *FOpen = nullptr, *FSave = nullptr, *FSaveAs = nullptr,
            *FImport = nullptr, *FExport = nullptr, *FQuit = nullptr;
    QAction *FUndoAction = nullptr, *FRedoAction = nullptr, *FCopy = nullptr, *FEditNote = nullptr,
            *FColour = nullptr, *FNoColour = nullptr, *FDelete = nullptr;
    QAction *FAddRoot = nullptr, *FSplitHalves = nullptr, *FSplitInto = nullptr, *FJoin = nullptr,
            *FPlace = nullptr;
    QActionGroup* FReserveGroup = nullptr;
    QAction* FAbout = nullptr;
};
