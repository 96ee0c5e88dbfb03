#include "PlannerWindow.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSessionManager>
#include <QToolBar>
#include <QTreeView>
#include <QUndoStack>

#include <fcntl.h>
#include <unistd.h>

#include "AddressText.h"
#include "Announcements.h"
#include "HostReservation.h"
#include "PlanEdits.h"
#include "PlanExport.h"
#include "PlanFile.h"
#include "PlanImport.h"
#include "PlanItemModel.h"
#include "PlanNetworkText.h"
#include "PlanRequest.h"
#include "PlanUndo.h"
#include "Version.h"

namespace {

const QString WindowTitle = QStringLiteral("Sitomer – plánovač");
const QString PlanFilter = QStringLiteral("Plány (*.sitomer-plan);;Všechny soubory (*)");
// A change is kept for recovery this long after the last one, so typing costs no writes.
constexpr int RecoveryDelayMs = 2000;

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) {
    return text.toStdString();
}

// The user's XDG state folder for Sitomer: $XDG_STATE_HOME/sitomer, or ~/.local/state/sitomer
// where the variable is unset or not absolute (as the XDG base directory rules say).
QString StateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/sitomer");
}

const QString PlanSuffix = QStringLiteral(".sitomer-plan");
const QString RecoveryPrefix = QStringLiteral("planner-recovery-");
const QString RecoverySuffix = PlanSuffix;

// The process a recovery file names is still running (its plan is still open there).
bool IsRunning(const QString& fileName) {
    bool ok = false;
    const qint64 pid = fileName
                           .mid(RecoveryPrefix.size(),
                                fileName.size() - RecoveryPrefix.size() - RecoverySuffix.size())
                           .toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A request typed in the split dialog: "/N" splits into all the /N, a plain number N into N
// equal parts.
TEditResult SplitRequest(const TPlanDocument& plan, TPlanNode& node, std::string_view text) {
    if (text.starts_with('/')) {
        std::uint32_t length = 0;
        try {
            length = ReadTypedPrefixLength(text, node.Network.Family != TFamily::Ip4,
                                           SplitLengthRefused);
        } catch (const Exception& e) {
            return {nullptr, e.Message()};
        }
        return SplitToLength(plan, node, length);
    }
    std::uint64_t parts = 0;
    if (!ParseDecimal(text, parts) || parts == 0)
        return {nullptr, "Neplatný počet částí: „" + std::string(text) +
                             "“. Zadejte /N pro sítě dané délky nebo počet částí."};
    return SplitIntoParts(plan, node, parts);
}

// A request typed in the place dialog: a host count H (IPv4) or a prefix length /N, as the
// command line's --plan reads each of its requests.
TEditResult PlaceRequest(const TPlanDocument& plan, TPlanNode& node, std::string_view text) {
    TPlanRequest request;
    try {
        request = ReadPlanRequest(text, node.Network.Family != TFamily::Ip4);
    } catch (const Exception& e) {
        return {nullptr, e.Message()};
    }
    return Place(plan, node, request);
}

} // namespace

TPlannerWindow::TPlannerWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("PlannerWindow"));
    FModel = new TPlanItemModel(FDocument, this);
    FUndo = new QUndoStack(this);
    FView = new QTreeView(this);
    FView->setObjectName(QStringLiteral("PlanView"));
    FView->setModel(FModel);
    // Every row is one line of text: the view need not measure 65,536 rows to lay them out.
    FView->setUniformRowHeights(true);
    FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setAllColumnsShowFocus(true);
    FView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    FView->header()->setStretchLastSection(false);
    FView->header()->setSectionResizeMode(TPlanItemModel::NoteColumn, QHeaderView::Stretch);
    FView->setAccessibleName(QStringLiteral("Plán sítí"));
    setCentralWidget(FView);

    CreateActions();
    CreateMenus();

    connect(
        FModel, &TPlanItemModel::NoteEditRequested, this,
        [this](TPlanNode* node, const QString& note) { Push(SetNote(FDocument, *node, S(note))); });
    connect(FUndo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        setWindowModified(!clean);
        if (clean) {
            FRecoveryTimer.stop();
            RemoveRecovery();
        }
    });
    // Each change's result for a screen reader: what was done, or what was undone.
    connect(FUndo, &QUndoStack::indexChanged, this, [this](int index) {
        // A cleared stack (a plan opened) has no command left to tell of.
        const QUndoCommand* done = index > FLastIndex ? FUndo->command(index - 1) : nullptr;
        const QUndoCommand* undone = index < FLastIndex ? FUndo->command(index) : nullptr;
        if (done != nullptr)
            Announce(done->text());
        else if (undone != nullptr)
            Announce(QStringLiteral("Vráceno: ") + undone->text());
        FLastIndex = index;
        UpdateActions();
        if (!FUndo->isClean())
            FRecoveryTimer.start();
    });
    connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateActions(); });
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
    // What a change makes (a split's halves, the children an undone join gives back) is shown.
    connect(FModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first) {
                // A root added (or given back) becomes the current network.
                if (!parent.isValid()) {
                    FView->setCurrentIndex(FModel->index(first, 0));
                    return;
                }
                // A parent whose children all went (a join) stays marked expanded in the
                // view, which then shows no rows given back later (an undo) until it lays
                // out its rows again.
                if (FView->isExpanded(parent))
                    FView->doItemsLayout();
                else
                    FView->expand(parent);
            });

    FRecoveryTimer.setSingleShot(true);
    FRecoveryTimer.setInterval(RecoveryDelayMs);
    connect(&FRecoveryTimer, &QTimer::timeout, this, [this] { WriteRecovery(); });
    // A desktop session that ends asks first: the plan is kept for recovery at once.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (!FUndo->isClean())
            WriteRecovery();
    });

    UpdateTitle();
    UpdateActions();
    resize(900, 560);
}

TPlannerWindow::~TPlannerWindow() {
    // The commands refer to the plan's nodes: they go before the plan does, untold.
    FUndo->disconnect(this);
    FUndo->clear();
    // So do the view and the model that read it (QWidget's destructor would still paint).
    delete FView;
    delete FModel;
}

void TPlannerWindow::CreateActions() {
    const auto make = [this](const QString& text, const QKeySequence& key, auto slot,
                             const QString& icon = {}) {
        auto* action = new QAction(text, this);
        if (!key.isEmpty())
            action->setShortcut(key);
        if (!icon.isEmpty())
            action->setIcon(QIcon::fromTheme(icon));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    FNew = make(QStringLiteral("&Nový"), QKeySequence::New, &TPlannerWindow::NewPlan,
                QStringLiteral("document-new"));
    FOpen = make(QStringLiteral("&Otevřít…"), QKeySequence::Open, &TPlannerWindow::Open,
                 QStringLiteral("document-open"));
    FSave = make(
        QStringLiteral("&Uložit"), QKeySequence::Save, [this] { Save(); },
        QStringLiteral("document-save"));
    FSaveAs = make(
        QStringLiteral("Uložit &jako…"), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
        [this] { SaveAs(); }, QStringLiteral("document-save-as"));
    FImport = make(QStringLiteral("&Importovat seznam…"), {}, &TPlannerWindow::ImportList,
                   QStringLiteral("document-import"));
    FExport = make(QStringLiteral("&Exportovat…"), QKeySequence(QStringLiteral("Ctrl+E")),
                   &TPlannerWindow::Export, QStringLiteral("document-export"));
    FQuit = make(
        QStringLiteral("&Konec"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] { close(); },
        QStringLiteral("application-exit"));

    FUndoAction = FUndo->createUndoAction(this, QStringLiteral("Zpět"));
    FUndoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    FUndoAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    FRedoAction = FUndo->createRedoAction(this, QStringLiteral("Znovu"));
    FRedoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    FRedoAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));
    FCopy = make(QStringLiteral("&Kopírovat"), QKeySequence::Copy, &TPlannerWindow::Copy,
                 QStringLiteral("edit-copy"));
    FEditNote = make(QStringLiteral("Upravit &poznámku"), QKeySequence(Qt::Key_F2),
                     &TPlannerWindow::EditNote);
    FColour = make(QStringLiteral("&Barva…"), {}, &TPlannerWindow::ChooseColour);
    FNoColour = make(QStringLiteral("Odebrat b&arvu"), {}, &TPlannerWindow::RemoveColour);
    FDelete = make(QStringLiteral("&Smazat"), QKeySequence(Qt::Key_Delete), &TPlannerWindow::Delete,
                   QStringLiteral("edit-delete"));

    FAddRoot =
        make(QStringLiteral("&Přidat kořenovou síť…"), QKeySequence(QStringLiteral("Ctrl+Shift+N")),
             &TPlannerWindow::AddRoot, QStringLiteral("list-add"));
    FSplitHalves = make(QStringLiteral("Rozdělit na p&oloviny"),
                        QKeySequence(QStringLiteral("Ctrl+L")), &TPlannerWindow::SplitHalves);
    FSplitInto = make(QStringLiteral("&Rozdělit…"), {}, &TPlannerWindow::SplitInto);
    FJoin = make(QStringLiteral("&Spojit"), QKeySequence(QStringLiteral("Ctrl+J")),
                 &TPlannerWindow::Join);
    FPlace = make(QStringLiteral("&Umístit podsíť…"), {}, &TPlannerWindow::Place);
    FReserveGroup = new QActionGroup(this);
    for (const TReservationRule& rule : ReservationRules()) {
        QString caption = Q(std::string(rule.Caption));
        caption[0] = caption[0].toUpper(); // a menu item begins with a capital
        auto* action = new QAction(caption, FReserveGroup);
        action->setCheckable(true);
        action->setData(static_cast<int>(rule.Reservation));
        connect(action, &QAction::triggered, this,
                [this, reserve = rule.Reservation] { SetReserve(reserve); });
    }
    FAbout = make(QStringLiteral("&O programu"), {}, &TPlannerWindow::About,
                  QStringLiteral("help-about"));
}

void TPlannerWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Soubor"));
    file->addActions({FNew, FOpen, FSave, FSaveAs});
    file->addSeparator();
    file->addActions({FImport, FExport});
    file->addSeparator();
    file->addAction(FQuit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Ú&pravy"));
    edit->addActions({FUndoAction, FRedoAction});
    edit->addSeparator();
    edit->addActions({FCopy, FEditNote, FColour, FNoColour, FDelete});

    QMenu* network = menuBar()->addMenu(QStringLiteral("Sí&ť"));
    network->addActions({FAddRoot, FSplitHalves, FSplitInto, FJoin, FPlace});
    network->addSeparator();
    QMenu* reserve = network->addMenu(QStringLiteral("Pravidlo re&zervace"));
    reserve->addActions(FReserveGroup->actions());

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Nápověda"));
    help->addAction(FAbout);

    QToolBar* tools = addToolBar(QStringLiteral("Nástroje"));
    tools->setObjectName(QStringLiteral("Tools"));
    tools->addActions({FNew, FOpen, FSave});
    tools->addSeparator();
    tools->addActions({FUndoAction, FRedoAction});
    tools->addSeparator();
    tools->addActions({FAddRoot, FSplitHalves, FJoin, FPlace, FDelete});

    FView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addActions({FSplitHalves, FSplitInto, FJoin, FPlace});
        menu.addSeparator();
        menu.addActions({FEditNote, FColour, FNoColour, FCopy, FDelete});
        menu.addSeparator();
        menu.addAction(FAddRoot);
        menu.exec(FView->viewport()->mapToGlobal(at));
    });
}

void TPlannerWindow::UpdateTitle() {
    const QString name =
        FPath.isEmpty() ? QStringLiteral("Nový plán") : QFileInfo(FPath).fileName();
    setWindowTitle(name + QStringLiteral("[*] – ") + WindowTitle);
    setWindowModified(!FUndo->isClean());
}

void TPlannerWindow::UpdateActions() {
    const TPlanNode* node = Current();
    const bool leaf = node != nullptr && node->Children.empty();
    FSplitHalves->setEnabled(leaf && node->Network.Length < node->Network.MaxLength());
    FSplitInto->setEnabled(FSplitHalves->isEnabled());
    FJoin->setEnabled(node != nullptr && !node->Children.empty());
    for (QAction* action : {FPlace, FEditNote, FColour, FDelete, FCopy})
        action->setEnabled(node != nullptr);
    FNoColour->setEnabled(node != nullptr && node->Colour.has_value());
    for (QAction* action : FReserveGroup->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(FDocument.Reserve));
}

TPlanNode* TPlannerWindow::Current() const {
    return TPlanItemModel::NodeOf(FView->currentIndex());
}

void TPlannerWindow::Push(TEditResult made) {
    if (made.Edit)
        FUndo->push(new TPlanUndoCommand(FDocument, std::move(made.Edit)));
    else if (!made.Refusal.empty())
        Refuse(Q(made.Refusal));
}

void TPlannerWindow::Refuse(const QString& message) {
    // The box itself is read out by a screen reader: no announcement besides.
    QMessageBox::warning(this, WindowTitle, message);
}

void TPlannerWindow::Announce(const QString& message) {
    ::Announce(this, message);
}

bool TPlannerWindow::MaybeSave() {
    if (FUndo->isClean())
        return true;
    QMessageBox box(
        QMessageBox::Warning, WindowTitle,
        QStringLiteral("Plán „%1“ má neuložené změny. Uložit je?")
            .arg(FPath.isEmpty() ? QStringLiteral("Nový plán") : QFileInfo(FPath).fileName()),
        QMessageBox::NoButton, this);
    QPushButton* save = box.addButton(QStringLiteral("&Uložit"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Zahodit"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Z&rušit"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return Save();
    return box.clickedButton() == discard;
}

bool TPlannerWindow::Save() {
    return FPath.isEmpty() ? SaveAs() : SaveTo(FPath);
}

bool TPlannerWindow::SaveAs() {
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Uložit plán"), FPath, PlanFilter);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += PlanSuffix;
    return SaveTo(path);
}

void TPlannerWindow::CommitEdit() {
    // A note being typed is part of what the user saves.
    const QModelIndex at = FView->currentIndex();
    if (QWidget* editor = FView->indexWidget(at)) {
        QAbstractItemDelegate* delegate = FView->itemDelegateForIndex(at);
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
    }
}

bool TPlannerWindow::SaveTo(const QString& path) {
    CommitEdit();
    const std::string refusal = SavePlanFile(FDocument, path.toLocal8Bit().toStdString());
    if (!refusal.empty()) {
        Refuse(Q(refusal));
        return false;
    }
    FPath = path;
    FUndo->setClean();
    RemoveRecovery();
    UpdateTitle();
    Announce(QStringLiteral("Uloženo: ") + QFileInfo(path).fileName());
    return true;
}

void TPlannerWindow::NewPlan() {
    if (!MaybeSave())
        return;
    FUndo->clear();
    FDocument.Reset(TPlanDocument{});
    FPath.clear();
    FLastIndex = 0;
    RemoveRecovery();
    UpdateTitle();
}

void TPlannerWindow::Open() {
    if (!MaybeSave())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Otevřít plán"),
                                                      QFileInfo(FPath).path(), PlanFilter);
    if (!path.isEmpty())
        OpenPath(path);
}

bool TPlannerWindow::OpenPath(const QString& Path) {
    TPlanRead read = ReadPlanFile(Path.toLocal8Bit().toStdString());
    if (!read.Plan) {
        Refuse(Q(read.Message));
        return false;
    }
    FUndo->clear();
    FLastIndex = 0;
    FDocument.Reset(std::move(*read.Plan));
    FPath = QFileInfo(Path).absoluteFilePath();
    RemoveRecovery();
    UpdateTitle();
    if (FModel->rowCount() > 0)
        FView->setCurrentIndex(FModel->index(0, 0));
    for (int column = 0; column < TPlanItemModel::NoteColumn; ++column)
        FView->resizeColumnToContents(column);
    return true;
}

void TPlannerWindow::closeEvent(QCloseEvent* event) {
    CommitEdit();
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    FRecoveryTimer.stop();
    RemoveRecovery();
    event->accept();
}

void TPlannerWindow::Export() {
    CommitEdit();
    QString filter;
    const QString csv = QStringLiteral("CSV (*.csv)");
    const QString list = QStringLiteral("Seznam sítí (*.txt)");
    const QString json = QStringLiteral("Plán JSON (*.json)");
    const QString base = FPath.isEmpty() ? QString() : QFileInfo(FPath).completeBaseName();
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exportovat plán"), base,
        csv + QStringLiteral(";;") + list + QStringLiteral(";;") + json, &filter);
    if (path.isEmpty())
        return;
    TPlanExport format = TPlanExport::Csv;
    QString suffix = QStringLiteral(".csv");
    if (filter == list) {
        format = TPlanExport::List;
        suffix = QStringLiteral(".txt");
    } else if (filter == json) {
        format = TPlanExport::Json;
        suffix = QStringLiteral(".json");
    }
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    std::string text;
    WritePlanExport(FDocument, format, text);
    // Written whole or not at all, like the plan itself.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !out.commit()) {
        Refuse(QStringLiteral("Export do „%1“ se nepodařil: %2").arg(path, out.errorString()));
        return;
    }
    Announce(QStringLiteral("Exportováno: ") + QFileInfo(path).fileName());
}

void TPlannerWindow::ImportList() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importovat seznam"), QFileInfo(FPath).path(),
        QStringLiteral("Seznamy sítí (*.txt *.list);;Všechny soubory (*)"));
    if (path.isEmpty())
        return;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Refuse(QStringLiteral("Seznam „%1“ nelze otevřít: %2")
                   .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    TEditResult made = ::ImportList(FDocument, fd, S(QFileInfo(path).fileName()));
    ::close(fd);
    Push(std::move(made));
}

void TPlannerWindow::Copy() {
    // The selected rows in the view's order, each network once.
    QModelIndexList rows = FView->selectionModel()->selectedRows();
    if (rows.isEmpty() && FView->currentIndex().isValid())
        rows.append(FView->currentIndex().siblingAtColumn(0));
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return FView->visualRect(a).top() < FView->visualRect(b).top();
    });
    std::vector<const TPlanNode*> nodes;
    for (const QModelIndex& row : rows)
        nodes.push_back(TPlanItemModel::NodeOf(row));
    if (nodes.empty())
        return;
    auto* mime = new QMimeData;
    mime->setText(Q(PlanRowsText(FDocument, nodes)));
    mime->setHtml(Q(PlanRowsHtml(FDocument, nodes)));
    QGuiApplication::clipboard()->setMimeData(mime);
    Announce(nodes.size() == 1 ? QStringLiteral("Zkopírována 1 síť")
                               : QStringLiteral("Zkopírováno sítí: %1").arg(nodes.size()));
}

void TPlannerWindow::AddRoot() {
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, QStringLiteral("Přidat kořenovou síť"),
        QStringLiteral("Síť nebo rozsah (10.0.0.0/16, 10.0.0.0 255.255.0.0, 2001:db8::/32, "
                       "10.0.0.0-10.0.3.255):"),
        QLineEdit::Normal, {}, &ok);
    if (!ok || text.trimmed().isEmpty())
        return;
    Push(AddRoots(FDocument, S(text)));
}

void TPlannerWindow::SplitHalves() {
    if (TPlanNode* node = Current()) {
        Push(::SplitHalves(FDocument, *node));
    }
}

void TPlannerWindow::SplitInto() {
    TPlanNode* node = Current();
    if (node == nullptr)
        return;
    const TPlanNetwork& network = node->Network;
    // IPv6 is offered its next nibble boundary, where the text of the address changes by
    // one hexadecimal digit; IPv4 its next octet boundary, else its halves.
    std::uint32_t suggested = network.Length + 1;
    if (network.Family == TFamily::Ip6)
        suggested = std::min<std::uint32_t>((network.Length / 4 + 1) * 4, 128);
    else if (network.Length < 24)
        suggested = (network.Length / 8 + 1) * 8;
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("Rozdělit síť"),
                              QStringLiteral("Rozdělit %1 na sítě /N nebo na N stejných částí "
                                             "(např. /%2 nebo 4):")
                                  .arg(Q(std::string(PlanNetworkText(network).View())))
                                  .arg(suggested),
                              QLineEdit::Normal, QStringLiteral("/%1").arg(suggested), &ok)
            .trimmed();
    if (!ok || text.isEmpty())
        return;
    Push(SplitRequest(FDocument, *node, S(text)));
}

void TPlannerWindow::Join() {
    if (TPlanNode* node = Current()) {
        Push(::Join(FDocument, *node));
    }
}

void TPlannerWindow::Place() {
    TPlanNode* node = Current();
    if (node == nullptr)
        return;
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("Umístit podsíť"),
                              QStringLiteral("Do %1 umístit podsíť pro H hostitelů nebo "
                                             "velikosti /N (např. 50 nebo /26):")
                                  .arg(Q(std::string(PlanNetworkText(node->Network).View()))),
                              QLineEdit::Normal, {}, &ok)
            .trimmed();
    if (!ok || text.isEmpty())
        return;
    Push(PlaceRequest(FDocument, *node, S(text)));
}

void TPlannerWindow::Delete() {
    if (TPlanNode* node = Current()) {
        Push(::Delete(FDocument, *node));
    }
}

void TPlannerWindow::EditNote() {
    if (TPlanNode* node = Current()) {
        const QModelIndex note = FModel->IndexOf(node, TPlanItemModel::NoteColumn);
        FView->setCurrentIndex(note);
        FView->edit(note);
    }
}

void TPlannerWindow::ChooseColour() {
    TPlanNode* node = Current();
    if (node == nullptr)
        return;
    const QColor initial = node->Colour ? QColor::fromRgb(*node->Colour) : QColor(Qt::white);
    const QColor colour = QColorDialog::getColor(initial, this, QStringLiteral("Barva sítě"));
    if (!colour.isValid())
        return;
    Push(SetColour(FDocument, *node, colour.rgb() & 0xFFFFFFu));
}

void TPlannerWindow::RemoveColour() {
    if (TPlanNode* node = Current()) {
        Push(SetColour(FDocument, *node, std::nullopt));
    }
}

void TPlannerWindow::SetReserve(THostReservation reserve) {
    if (reserve != FDocument.Reserve)
        FUndo->push(new TReserveUndoCommand(*FModel, reserve));
}

void TPlannerWindow::About() {
    QMessageBox::about(this, WindowTitle,
                       QStringLiteral(SITOMER_TITLE
                                      " – plánovač adresního prostoru\n\n"
                                      "Dělí sítě IPv4 a IPv6 na podsítě, drží k nim poznámky "
                                      "a barvy a ukládá plán do souboru."));
}

QString TPlannerWindow::RecoveryPath() const {
    return StateFolder() + QLatin1Char('/') + RecoveryPrefix +
           QString::number(QCoreApplication::applicationPid()) + RecoverySuffix;
}

void TPlannerWindow::WriteRecovery() {
    // The plan may be private: the folder is the user's alone.
    if (!QDir().mkpath(StateFolder()) ||
        !QFile::setPermissions(StateFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner))
        return;
    const QString path = RecoveryPath();
    // Beside it, the plan's own file, so a recovered plan is saved where it came from.
    if (SavePlanFile(FDocument, path.toLocal8Bit().toStdString()).empty()) {
        QSaveFile origin(path + QStringLiteral(".path"));
        if (origin.open(QIODevice::WriteOnly)) {
            origin.write(FPath.toUtf8());
            origin.commit();
        }
    }
}

void TPlannerWindow::RemoveRecovery() {
    const QString path = RecoveryPath();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".path"));
}

void TPlannerWindow::OfferRecovery() {
    const QDir folder(StateFolder());
    const QFileInfoList found = folder.entryInfoList(
        {RecoveryPrefix + QLatin1Char('*') + RecoverySuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : found) {
        if (IsRunning(file.fileName()) || file.filePath() == RecoveryPath())
            continue;
        QFile originFile(file.filePath() + QStringLiteral(".path"));
        const QString origin = originFile.open(QIODevice::ReadOnly)
                                   ? QString::fromUtf8(originFile.readAll())
                                   : QString();
        originFile.close();
        QMessageBox box(
            QMessageBox::Question, WindowTitle,
            QStringLiteral("Plánovač minule skončil bez uložení plánu „%1“ (naposledy změněn "
                           "%2). Obnovit jeho poslední stav?")
                .arg(origin.isEmpty() ? QStringLiteral("Nový plán") : QFileInfo(origin).fileName(),
                     QLocale(QLocale::Czech).toString(file.lastModified(), QLocale::ShortFormat)),
            QMessageBox::NoButton, this);
        QPushButton* restore = box.addButton(QStringLiteral("&Obnovit"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("&Zahodit"), QMessageBox::DestructiveRole);
        box.setDefaultButton(restore);
        box.exec();
        if (box.clickedButton() == restore) {
            TPlanRead read = ReadPlanFile(file.filePath().toLocal8Bit().toStdString());
            if (!read.Plan) {
                Refuse(Q(read.Message));
                return;
            }
            FUndo->clear();
            FLastIndex = 0;
            FDocument.Reset(std::move(*read.Plan));
            FPath = origin;
            // Unsaved until the user saves it: the state differs from the file's.
            FUndo->resetClean();
            UpdateTitle();
            WriteRecovery();
        }
        QFile::remove(file.filePath());
        QFile::remove(file.filePath() + QStringLiteral(".path"));
        return;
    }
}
