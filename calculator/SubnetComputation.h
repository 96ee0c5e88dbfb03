// The subnet computation behind the compute button and the mask chooser's entries,
// free of any toolkit: the window binds its controls to a TSubnetForm and calls these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "IdNetworkCalculator.h"

/// The message shown (through MessageDlg, kind error) for a prefix length outside 1..30.
inline constexpr std::string_view MaskRangeMessage = "Neplatná maska. Možný rozsah je 1-30.";

/// The inputs of one computation, as typed.
struct TSubnetInputs {
    std::string Address;        ///< address or network, dotted (Edit1)
    bool DottedMaskMode = true; ///< true: mask from Mask (RadioButton1); false: from MaskLength
    std::string Mask;           ///< dotted mask (Edit2)
    std::string MaskLength;     ///< prefix length, decimal (Edit3)
};

/// The fourteen result texts, in the order the window writes them.
struct TSubnetResults {
    std::string Address, AddressBinary;     ///< Label11, Label20
    std::string Mask, MaskBinary;           ///< Label12, Label21
    std::string Network, NetworkBinary;     ///< Label13, Label22
    std::string Broadcast, BroadcastBinary; ///< Label14, Label23
    std::string First, FirstBinary;         ///< Label15, Label24
    std::string Last, LastBinary;           ///< Label16, Label25
    std::string HostCount;                  ///< Label17
    std::string MaskLength;                 ///< Label26

    bool operator==(const TSubnetResults&) const = default;
};

/// What one computation reads and writes.
struct TSubnetForm {
    TSubnetInputs Inputs;
    TSubnetResults Results;
};

/// Runs one computation: the mask (dotted or prefix 1..30) into NetCalc, then the address,
/// then the derived addresses through the scratch NetCalc2's address (its mask is untouched).
/// A prefix length outside 1..30 shows MaskRangeMessage through MessageDlg and returns false.
/// Parse and contiguity errors propagate (EConvertError, Exception, EIdException).
/// Results are written only on success (returns true); a mask accepted before the address
/// failed stays in NetCalc.
bool ComputeSubnet(TSubnetForm& form, TIdNetworkCalculator& NetCalc,
                   TIdNetworkCalculator& NetCalc2);

/// Gives the window's two calculators the stored settings of its form, in the form's order:
/// NetCalc the mask 255.255.0.0 and the prefix length 16, NetCalc2 the mask 255.255.255.255.
void ApplyStoredSettings(TIdNetworkCalculator& NetCalc, TIdNetworkCalculator& NetCalc2);

/// The window's two calculators with their stored settings, for computing as the window
/// does where there is no window.
struct TFormCalculators {
    TIdNetworkCalculator NetCalc{nullptr};
    TIdNetworkCalculator NetCalc2{nullptr};

    TFormCalculators() { ApplyStoredSettings(NetCalc, NetCalc2); }
};

/// One computation as the window makes it, with what it would show caught: true with Refusal
/// empty when computed; false when refused, with Refusal the text of the window's error box
/// (an exception) or of its dialog (MessageDlg). The message presenter installed before is
/// back when it returns.
bool ComputeAsWindow(TSubnetForm& form, TFormCalculators& Calculators, std::string& Refusal);

/// Characters 1-8, 9-16, 17-24 and 25-32 of text joined by " . "; shorter text gives
/// shorter (possibly empty) groups.
std::string GroupBinary(std::string_view text);

/// One entry of the mask chooser menu: a mask item (Tag = prefix length) or a separator.
struct TMaskMenuEntry {
    std::string Caption; ///< "255.255.255.0/24 - pocet IP: 254", or "-" for a separator
    int Tag = 0;         ///< prefix length; 0 for a separator
    bool IsSeparator() const { return Caption == "-"; }
};

/// The sixteen entries for the prefix lengths 16..30, with a separator after 23;
/// leaves NetCalc2's NetworkMaskLength at 30.
std::vector<TMaskMenuEntry> BuildMaskMenu(TIdNetworkCalculator& NetCalc2);
