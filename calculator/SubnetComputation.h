// The subnet computation, free of any toolkit. One set of rules serves two paths: the numbers
// of one network (ComputeSubnetValues, for operations on many networks) and the window's own
// path through its two calculators (ComputeSubnet), which also makes the fourteen result
// texts. Beside them, the mask chooser's entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "IdNetworkCalculator.h"

/// The message for a prefix length outside 1..30: the window shows it in an error dialog
/// (MessageDlg, kind error), the command line prints it.
inline constexpr std::string_view MaskRangeMessage = "Neplatná maska. Možný rozsah je 1-30.";

/// The prefix lengths the prefix mode takes, and the lengths of the subnets that splitting
/// and planning give: 1..30.
inline constexpr std::uint32_t ShortestPrefixLength = 1;
inline constexpr std::uint32_t LongestPrefixLength = 30;

/// ShortestPrefixLength <= length <= LongestPrefixLength.
constexpr bool IsPrefixLengthInRange(std::int64_t length) noexcept {
    return length >= ShortestPrefixLength && length <= LongestPrefixLength;
}

/// One network as numbers, and the addresses the window derives from them.
struct TIp4Network {
    std::uint32_t Address = 0; ///< as given (the network itself for split and plan)
    std::uint32_t Mask = 0;
    std::uint32_t Length = 0; ///< prefix length 0..32

    std::uint32_t Network() const noexcept { return Address & Mask; }
    /// Network + NOT mask; this and the next two wrap modulo 2^32 on purpose (a /32 network's
    /// first host is the network + 1, whatever the network).
    std::uint32_t Broadcast() const noexcept { return Network() + ~Mask; }
    std::uint32_t First() const noexcept { return Network() + 1; }
    std::uint32_t Last() const noexcept { return Network() + ~Mask - 1; }
    /// NOT mask - 1, and 0 for the prefix lengths 31 and 32.
    std::uint32_t HostCount() const noexcept { return Length < 31 ? ~Mask - 1 : 0; }

    bool operator==(const TIp4Network&) const = default;
};

/// The inputs of one computation, as typed into the window.
struct TSubnetInputs {
    std::string Address;        ///< address or network, dotted (Edit1)
    bool DottedMaskMode = true; ///< true: mask from Mask (RadioButton1); false: from MaskLength
    std::string Mask;           ///< dotted mask (Edit2)
    std::string MaskLength;     ///< prefix length, decimal (Edit3)
};

/// The texts of one computation's inputs, pointing into the caller's texts: the address and
/// the mask of the active mode.
struct TNetworkText {
    std::string_view Address;
    bool DottedMaskMode = true; ///< true: Mask is a dotted mask; false: a prefix length
    std::string_view Mask;      ///< dotted mask, or the prefix length's text

    /// The same inputs as the window's form holds them.
    TSubnetInputs Inputs() const;
};

/// One computation as numbers, by the window's rules and in its order: the mask (a dotted
/// mask: ParseDottedQuad, then contiguous; a prefix length: StrToInt, then 1..30), then the
/// address (ParseDottedQuad). Returns false when the window refuses the inputs, with Refusal
/// the text it shows for them: its error box's text (ErrorBoxText) for an error the window's
/// path raises, MaskRangeMessage for a prefix length outside 1..30. Refusal is left as it was
/// when it returns true.
bool ComputeSubnetValues(const TNetworkText& text, TIp4Network& values, std::string& Refusal);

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

/// Runs one computation as the window does, through its calculators: the mask into NetCalc
/// (a dotted mask through NetworkMask.AsString, a prefix length through NetworkMaskLength),
/// then the address (NetworkAddress.AsString); the derived addresses by TIp4Network'
/// arithmetic, their texts made through the scratch NetCalc2's address (its mask untouched).
/// Parse and contiguity errors propagate (EConvertError, Exception, EIdException); a mask
/// accepted before the address failed stays in NetCalc. Returns false, having changed
/// nothing, for a prefix length outside 1..30: the window shows MaskRangeMessage for it.
/// Results are written only when it returns true.
[[nodiscard]] bool ComputeSubnet(TSubnetForm& form, TIdNetworkCalculator& NetCalc,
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

/// ComputeSubnet with what the window would show caught: true when computed; false when
/// refused, with Refusal the text of the window's error box (an error raised) or of its
/// dialog (MaskRangeMessage). Refusal is left as it was when it returns true.
bool ComputeAsWindow(TSubnetForm& form, TFormCalculators& Calculators, std::string& Refusal);

/// Characters 1-8, 9-16, 17-24 and 25-32 of text joined by " . "; shorter text gives
/// shorter (possibly empty) groups. The rule of TForm1::GroupBinary, which the published
/// interface names; the computation groups its binary texts by it.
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
