// The main window. The form (Unit1.ui) holds every control with its geometry, captions,
// fonts and tab order; TForm1 binds the handlers. Each handler reads the controls, calls
// one operation of the core (ComputeSubnet, BuildMaskMenu, the calculators) and writes the
// controls back. Errors a handler does not handle go to the application's error box.
#pragma once

#include <string>
#include <string_view>

#include <QMenu>
#include <QWidget>

#include "Classes.h"
#include "IdNetworkCalculator.h"
#include "ui_Unit1.h"

class TForm1 : public QWidget, public TComponent {
    Q_OBJECT

public:
    /// Builds the form, gives the calculators their stored settings, then runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    std::string_view ClassName() const override { return "TForm1"; }

    /// Holds the user's address and mask.
    TIdNetworkCalculator* NetCalc = nullptr;
    /// Scratch converter: the computation uses its address, the mask menu its mask.
    TIdNetworkCalculator* NetCalc2 = nullptr;
    /// The mask chooser: fifteen masks /16../30 with a separator after /23.
    QMenu* PopupMask = nullptr;

    /// Computes the subnet of Edit1 with the mask of the active mode; writes the results.
    void Button1Click(QObject* Sender);
    /// Computes once with the initial inputs, then fills PopupMask.
    void FormCreate(QObject* Sender);
    /// Dotted mask mode: Edit2 enabled, Edit3 disabled.
    void RadioButton1Click(QObject* Sender);
    /// Prefix length mode: Edit3 enabled, Edit2 disabled.
    void RadioButton2Click(QObject* Sender);
    /// Sender is a mask item: Edit3 gets its length, Edit2 its mask; nothing is computed.
    void MaskNapovedaClick(QObject* Sender);
    /// Opens PopupMask with its top-left corner at the mouse cursor; opened from the
    /// keyboard (Button2 pressed without the mouse), below Button2 with its first item active.
    void Button2Click(QObject* Sender);
    /// Credit label hovered: pure blue, underlined.
    void Label18MouseEnter(QObject* Sender);
    /// Credit label left: window-text colour, plain.
    void Label18MouseLeave(QObject* Sender);
    /// Shows the information message about the program.
    void Label18Click(QObject* Sender);

    /// Binary text in four groups of eight joined by " . ". Published for compatibility; the
    /// window itself does not call it (the computation groups its texts by the same rule).
    std::string GroupBinary(std::string_view text) const;

private:
    void BindHandlers();

    Ui::TForm1 ui;
};

/// The main window, set before its constructor runs.
extern TForm1* Form1;
