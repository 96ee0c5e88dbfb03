// IPv4 address value and network calculator: the program's reusable, toolkit-free arithmetic.
//
// TIpProperty keeps one address in four synchronised forms (octets, 32-bit number,
// dotted text, binary text); every setter funnels into the virtual SetOctets.
// TIdNetworkCalculator owns an address and a mask value and keeps the mask contiguous and
// its prefix length consistent, listening to the mask's OnChange.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Classes.h"
#include "SysUtils.h"

/// What ParseDottedQuad's rules refuse in a dotted text.
enum class TDottedFault : std::uint8_t {
    None,
    Missing,    ///< the text ends before the part: no '.' leads to it
    NotInteger, ///< the part is no integer text (an empty part included)
    OutOfRange, ///< the part converts to a number outside 0..255
};

/// Why a dotted text was refused and where: the part at fault and its place in the text.
/// The part is the first that is no integer, else the first out of range, as ParseDottedQuad
/// checks them (all conversions before any range check).
struct TDottedRefusal {
    TDottedFault Fault = TDottedFault::None;
    std::uint8_t Part = 0; ///< 0..3, first octet 0
    // 32 bits each keep the refusal in two registers on the path of every text read; no text
    // read (a line, an operand) comes near 4 GiB.
    std::uint32_t At = 0;     ///< where the part begins in the text (its end for Missing)
    std::uint32_t Length = 0; ///< the part's text: up to its '.', the fourth to the end

    explicit operator bool() const noexcept { return Fault != TDottedFault::None; }
    /// The text of the part at fault within text, the text the refusal was made of.
    std::string_view PartOf(std::string_view text) const noexcept {
        return text.substr(At, Length);
    }
};

/// Reads dotted-decimal text as ParseDottedQuad does; value is set only when the refusal is
/// empty (Fault None). One forward pass, no allocation.
[[nodiscard]] TDottedRefusal ReadDottedQuad(std::string_view text, std::uint32_t& value) noexcept;

/// Parses dotted-decimal text to first*2^24 + second*2^16 + third*2^8 + fourth.
/// Parts are split at the first three '.', the fourth is the rest; each converts as StrToInt
/// (spaces, sign, leading zeros, hex prefixes allowed). A part that is no integer raises
/// Exception, then a part outside 0..255 raises EIdException; both say
/// "The string <text> does not translate into a valid IP." (ReadDottedQuad's refusal, worded.)
std::uint32_t ParseDottedQuad(std::string_view text);

/// ParseDottedQuad without raising: false (value untouched) for a text it refuses.
[[nodiscard]] bool TryParseDottedQuad(std::string_view text, std::uint32_t& value) noexcept;

/// Raises EIdException "Invalid network mask.": the calculator's refusal of a mask with a one
/// bit after a zero bit, and the computation's (SubnetComputation.h) of the same mask.
[[noreturn]] void RaiseInvalidNetworkMask();

/// One IPv4 address or mask. A new value is 0 with empty texts until the first set.
class TIpProperty : public TPersistent {
public:
    std::string_view ClassName() const override { return "TIpProperty"; }

    /// Copies Source's octets when it is a TIpProperty, then always calls OnChange;
    /// any other source (or null) is then refused with EConvertError.
    void CopyFrom(const TPersistent* Source) override;

    /// Stores the octets, rebuilds every derived form, and calls OnChange if the value changed.
    virtual void SetOctets(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4);

    std::uint8_t Byte1() const noexcept { return FOctets[0]; }
    std::uint8_t Byte2() const noexcept { return FOctets[1]; }
    std::uint8_t Byte3() const noexcept { return FOctets[2]; }
    std::uint8_t Byte4() const noexcept { return FOctets[3]; }
    /// Replaces one octet when it differs; derived forms refresh, OnChange is not called.
    /// Published; nothing in the programs sets a single octet.
    void SetByte1(std::uint8_t value) { SetByte(0, value); }
    void SetByte2(std::uint8_t value) { SetByte(1, value); }
    void SetByte3(std::uint8_t value) { SetByte(2, value); }
    void SetByte4(std::uint8_t value) { SetByte(3, value); }

    /// Byte1*2^24 + Byte2*2^16 + Byte3*2^8 + Byte4.
    std::uint32_t AsDoubleWord() const noexcept { return FAsDoubleWord; }
    void SetAsDoubleWord(std::uint32_t value);

    /// "%d.%d.%d.%d" of the octets; empty before the first set.
    const std::string& AsString() const noexcept { return FAsString; }
    /// ParseDottedQuad(text), then as SetAsDoubleWord; a refused text leaves the value as it was.
    void SetAsString(std::string_view text);

    /// 32 characters '0'/'1', most significant bit first; empty before the first set.
    const std::string& AsBinaryString() const noexcept { return FAsBinaryString; }
    /// Length must be 32 (else EIdException "Invalid value length: Should be 32.");
    /// every character other than '0' is a one bit; a case-insensitive equal text does nothing.
    void SetAsBinaryString(std::string_view text);

    /// Called with this object after the numeric value changed.
    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
    void SetByte(int index, std::uint8_t value);

    std::uint8_t FOctets[4] = {0, 0, 0, 0};
    std::uint32_t FAsDoubleWord = 0;
    std::string FAsString;
    std::string FAsBinaryString;
    TNotifyEvent FOnChange;
};

/// A component base of the calculator family; adds nothing to TComponent.
class TIdBaseComponent : public TComponent {
public:
    using TComponent::TComponent;
    std::string_view ClassName() const override { return "TIdBaseComponent"; }
};

/// An address with a contiguous mask and its prefix length.
/// Invariant (outside an error in progress): NetworkMask is contiguous and
/// NetworkMaskLength is its number of one bits.
class TIdNetworkCalculator : public TIdBaseComponent {
public:
    /// Creates the mask then the address value and sets NetworkMaskLength to 32
    /// (mask 255.255.255.255); the address stays never-set (0, empty texts).
    explicit TIdNetworkCalculator(TComponent* AOwner);
    ~TIdNetworkCalculator() override;

    std::string_view ClassName() const override { return "TIdNetworkCalculator"; }

    /// The owned address value; the same object for the calculator's whole life.
    TIpProperty& NetworkAddress() noexcept { return *FNetworkAddress; }
    const TIpProperty& NetworkAddress() const noexcept { return *FNetworkAddress; }
    /// Copies value into the owned address through CopyFrom (null is refused). Published;
    /// the programs never assign a whole value.
    void SetNetworkAddress(const TIpProperty* value) { FNetworkAddress->CopyFrom(value); }

    /// The owned mask value; setting it non-contiguously restores the previous mask and raises
    /// EIdException "Invalid network mask.".
    TIpProperty& NetworkMask() noexcept { return *FNetworkMask; }
    const TIpProperty& NetworkMask() const noexcept { return *FNetworkMask; }
    /// Copies value into the owned mask through CopyFrom (null is refused). Published; the
    /// programs never assign a whole value.
    void SetNetworkMask(const TIpProperty* value) { FNetworkMask->CopyFrom(value); }

    /// Prefix length 0..32 of the mask.
    std::uint32_t NetworkMaskLength() const noexcept { return FNetworkMaskLength; }
    /// Stores n, then makes the mask n one bits followed by zeros (0 gives 0.0.0.0).
    /// The shift count is taken modulo 32, so lengths above 32 are outside the domain.
    void SetNetworkMaskLength(std::uint32_t n);

    /// Published for compatibility; nothing sets or calls it.
    const TNotifyEvent& OnGenIPList() const noexcept { return FOnGenIPList; }
    void SetOnGenIPList(TNotifyEvent handler) { FOnGenIPList = std::move(handler); }

    /// Called with this calculator after the address or the mask changed. Published; the
    /// window leaves it unset.
    const TNotifyEvent& OnChange() const noexcept { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    /// (NetworkAddress AND NetworkMask) == (ParseDottedQuad(text) AND NetworkMask);
    /// parse errors pass to the caller. Published; the programs do not call it.
    bool IsAddressInNetwork(std::string_view text) const;

private:
    void MaskChanged(TObject* Sender);
    void AddressChanged(TObject* Sender);
    void DoChange();

    std::unique_ptr<TIpProperty> FNetworkMask;
    std::unique_ptr<TIpProperty> FNetworkAddress;
    std::uint32_t FNetworkMaskLength = 32;
    TNotifyEvent FOnGenIPList;
    TNotifyEvent FOnChange;
};
