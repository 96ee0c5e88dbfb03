#include "Unit1.h"

#include <exception>

#include <QAction>
#include <QCursor>
#include <QMouseEvent>
#include <QStringList>

#include "Announcements.h"
#include "Dialogs.h"
#include "Edits.h"
#include "Events.h"
#include "Forms.h"
#include "Labels.h"
#include "Menus.h"
#include "SubnetComputation.h"
#include "Version.h"

TForm1* Form1 = nullptr;

namespace {

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// A label sizes itself to its text, like every label of the form. A screen reader reads a
// result with its row caption (the label's accessible caption, from the form).
void SetCaption(TLabel* label, const std::string& text) {
    label->SetCaption(QString::fromStdString(text));
}

// A row as a screen reader hears it: its caption (from the form) and its value.
QString Row(const QLabel* caption, const std::string& value) {
    return caption->text() + QLatin1Char(' ') + QString::fromStdString(value);
}

// What the inputs held, as the computation read them: the texts its refusal may quote.
QStringList UserTexts(const TSubnetInputs& inputs) {
    return {QString::fromStdString(inputs.Address), QString::fromStdString(inputs.Mask),
            QString::fromStdString(inputs.MaskLength)};
}

constexpr const char* AboutText = SITOMER_TITLE "\nKalkulačka IPv4 podsítí";

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      TComponent(nullptr) {
    UseDesignPixels(this);
    ui.setupUi(this);
    for (QLineEdit* edit : {ui.Edit1, ui.Edit2, ui.Edit3})
        TakeFirstLineOnly(edit);
    PopupMask = new QMenu(this);
    PopupMask->setObjectName(QStringLiteral("PopupMask"));
    ui.Button2->SetDropDownMenu(PopupMask);

    NetCalc = new TIdNetworkCalculator(this);
    NetCalc->SetName("NetCalc");
    NetCalc2 = new TIdNetworkCalculator(this);
    NetCalc2->SetName("NetCalc2");
    ApplyStoredSettings(*NetCalc, *NetCalc2);

    BindHandlers();
    CenterOnScreen(this);
    SafeCall([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BindHandlers() {
    connect(ui.Button1, &QPushButton::clicked, this,
            Event(this, &TForm1::Button1Click, ui.Button1));
    connect(ui.Button2, &QPushButton::clicked, this,
            Event(this, &TForm1::Button2Click, ui.Button2));
    connect(ui.RadioButton1, &QRadioButton::clicked, this,
            Event(this, &TForm1::RadioButton1Click, ui.RadioButton1));
    connect(ui.RadioButton2, &QRadioButton::clicked, this,
            Event(this, &TForm1::RadioButton2Click, ui.RadioButton2));

    // Button1 is the default button: Enter in any edit presses it, whatever the window kind.
    for (QLineEdit* edit : {ui.Edit1, ui.Edit2, ui.Edit3})
        connect(edit, &QLineEdit::returnPressed, ui.Button1, &QPushButton::click);

    // The mask edits open the mask menu on double-click (at the cursor) and as their
    // context menu: at the click, or from the menu key at the text cursor.
    for (QLineEdit* edit : {ui.Edit2, ui.Edit3}) {
        OnWidgetEvent(edit, QEvent::MouseButtonDblClick,
                      [this, edit](QEvent*) { Button2Click(edit); });
        OnWidgetEvent(edit, QEvent::ContextMenu, [this](QEvent* e) {
            const auto* request = static_cast<QContextMenuEvent*>(e);
            if (request->reason() == QContextMenuEvent::Keyboard)
                PopupFromKeyboard(PopupMask, request->globalPos());
            else
                PopupMask->popup(request->globalPos());
        });
    }

    // A result, selectable, offers its own menu to copy it.
    for (TLabel* label : findChildren<TLabel*>())
        if (label->textInteractionFlagsOnEnter() != Qt::NoTextInteraction)
            label->SetMenuCaptions(QStringLiteral("Kopírovat"), QStringLiteral("Vybrat vše"));

    QLabel* credit = ui.Label18;
    OnWidgetEvent(credit, QEvent::Enter, [this, credit](QEvent*) { Label18MouseEnter(credit); });
    OnWidgetEvent(credit, QEvent::Leave, [this, credit](QEvent*) { Label18MouseLeave(credit); });
    OnWidgetEvent(credit, QEvent::MouseButtonRelease, [this, credit](QEvent* e) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton &&
            credit->rect().contains(mouse->position().toPoint()))
            Label18Click(credit);
    });
}

void TForm1::Button1Click(QObject*) {
    TSubnetForm form;
    form.Inputs.Address = Text(ui.Edit1);
    form.Inputs.DottedMaskMode = ui.RadioButton1->isChecked();
    form.Inputs.Mask = Text(ui.Edit2);
    form.Inputs.MaskLength = Text(ui.Edit3);
    bool computed = false;
    try {
        computed = ComputeSubnet(form, *NetCalc, *NetCalc2);
    } catch (...) {
        // A refusal quotes the input it refuses: the error box is told which texts are the
        // user's, so that none of them can reorder the message around it.
        HandleUncaught(std::current_exception(), UserTexts(form.Inputs));
        return;
    }
    if (!computed) {
        MessageDlg(std::string(MaskRangeMessage), TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
        return;
    }

    const TSubnetResults& r = form.Results;
    SetCaption(ui.Label11, r.Address);
    SetCaption(ui.Label20, r.AddressBinary);
    SetCaption(ui.Label12, r.Mask);
    SetCaption(ui.Label21, r.MaskBinary);
    SetCaption(ui.Label13, r.Network);
    SetCaption(ui.Label22, r.NetworkBinary);
    SetCaption(ui.Label14, r.Broadcast);
    SetCaption(ui.Label23, r.BroadcastBinary);
    SetCaption(ui.Label15, r.First);
    SetCaption(ui.Label24, r.FirstBinary);
    SetCaption(ui.Label16, r.Last);
    SetCaption(ui.Label25, r.LastBinary);
    SetCaption(ui.Label17, r.HostCount);
    SetCaption(ui.Label26, r.MaskLength);

    // A screen reader hears what was computed, while the focus stays in the input: the
    // network with its prefix length, the broadcast, the hosts and their number.
    if (isVisible())
        Announce(this, QStringList{Row(ui.Label6, r.Network + "/" + r.MaskLength),
                                   Row(ui.Label7, r.Broadcast), Row(ui.Label8, r.First),
                                   Row(ui.Label9, r.Last), Row(ui.Label10, r.HostCount)}
                           .join(QStringLiteral(", ")));
}

void TForm1::FormCreate(QObject*) {
    Button1Click(this);
    for (const TMaskMenuEntry& entry : BuildMaskMenu(*NetCalc2)) {
        auto* item = new QAction(this);
        if (entry.IsSeparator()) {
            item->setSeparator(true);
        } else {
            item->setText(QString::fromStdString(entry.Caption));
            item->setData(entry.Tag);
            connect(item, &QAction::triggered, this, Event(this, &TForm1::MaskNapovedaClick, item));
        }
        PopupMask->addAction(item);
    }
}

void TForm1::RadioButton1Click(QObject*) {
    ui.Edit2->setEnabled(true);
    ui.Edit3->setEnabled(false);
}

void TForm1::RadioButton2Click(QObject*) {
    ui.Edit3->setEnabled(true);
    ui.Edit2->setEnabled(false);
}

void TForm1::MaskNapovedaClick(QObject* Sender) {
    const int tag = static_cast<QAction*>(Sender)->data().toInt();
    ui.Edit3->setText(QString::number(tag));
    NetCalc2->SetNetworkMaskLength(static_cast<std::uint32_t>(tag));
    ui.Edit2->setText(QString::fromStdString(NetCalc2->NetworkMask().AsString()));
}

void TForm1::Button2Click(QObject* Sender) {
    // The mouse opens the menu where it points (a click on Button2, a double-click on a mask
    // input); the keyboard, or a screen reader pressing Button2, opens it below the button.
    if (Sender == ui.Button2 && !ui.Button2->ClickedByMouse())
        PopupFromKeyboard(PopupMask, MenuPositionBelow(PopupMask, ui.Button2));
    else
        PopupMask->popup(QCursor::pos());
}

void TForm1::Label18MouseEnter(QObject*) {
    QPalette palette = ui.Label18->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    ui.Label18->setPalette(palette);
    QFont font = ui.Label18->font();
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(true);
    ui.Label18->setFont(font);
}

void TForm1::Label18MouseLeave(QObject*) {
    // An empty palette drops the blue and inherits the window-text colour again.
    ui.Label18->setPalette(QPalette());
    QFont font = ui.Label18->font();
    font.setUnderline(false);
    ui.Label18->setFont(font);
}

void TForm1::Label18Click(QObject*) {
    MessageDlg(AboutText, TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
}

std::string TForm1::GroupBinary(std::string_view text) const {
    return ::GroupBinary(text);
}
