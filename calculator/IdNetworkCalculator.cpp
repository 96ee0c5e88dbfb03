#include "IdNetworkCalculator.h"

#include <span>

#include "AddressBits.h"

namespace {

[[noreturn]] void ThrowNotAnIp(std::string_view text, bool outOfRange) {
    std::string message;
    message.reserve(text.size() + 48);
    message.append("The string ").append(text).append(" does not translate into a valid IP.");
    if (outOfRange)
        throw EIdException(std::move(message));
    throw Exception(std::move(message));
}

// The end of the part that begins at at: its '.', or the end of the text for the fourth.
std::size_t PartEnd(std::string_view text, std::size_t at, int part) noexcept {
    if (part == 3)
        return text.size();
    const std::size_t dot = text.find('.', at);
    return dot == std::string_view::npos ? text.size() : dot;
}

// The first part above 255 of a text whose parts all converted: found again by the same
// reading, off the path of a text that is read.
TDottedRefusal FirstOutOfRange(std::string_view text) noexcept {
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        const TIntegerText integer = ReadInteger(text.substr(at));
        if (static_cast<std::uint32_t>(integer.Value) > 255) {
            return {TDottedFault::OutOfRange, static_cast<std::uint8_t>(part),
                    static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(integer.Length)};
        }
        at += integer.Length + 1;
    }
    return {}; // not reached: the caller saw a part above 255
}

} // namespace

TDottedRefusal ReadDottedQuad(std::string_view text, std::uint32_t& result) noexcept {
    // One pass: each part is read as an integer where the previous one ended. The first three
    // parts must end at their '.', the fourth at the end of the text: a part that holds more
    // than an integer, or a '.' that is missing (which leaves the later parts empty), is no
    // integer text. Every conversion comes before any range check, so a failed conversion
    // is the refusal even after a part out of range was seen.
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = p + text.size();
    std::uint32_t value = 0;
    std::uint32_t aboveOctet = 0; // the bits of the parts above 255, gathered
    for (int part = 0;; ++part) {
        const auto at = static_cast<std::size_t>(p - begin);
        const TIntegerText integer =
            ReadInteger(std::string_view(p, static_cast<std::size_t>(end - p)));
        p += integer.Length;
        if (integer.Length == 0 || (part == 3 ? p != end : p != end && *p != '.')) {
            return {TDottedFault::NotInteger, static_cast<std::uint8_t>(part),
                    static_cast<std::uint32_t>(at),
                    static_cast<std::uint32_t>(PartEnd(text, at, part) - at)};
        }
        // Negative parts fail as large unsigned numbers, so "-0" is accepted as 0.
        const auto number = static_cast<std::uint32_t>(integer.Value);
        aboveOctet |= number >> 8;
        value = value << 8 | number; // only returned when every part fits in its octet
        if (part == 3)
            break;
        if (p == end) {
            return {TDottedFault::Missing, static_cast<std::uint8_t>(part + 1),
                    static_cast<std::uint32_t>(text.size()), 0};
        }
        ++p;
    }
    if (aboveOctet != 0)
        return FirstOutOfRange(text);
    result = value;
    return {};
}

std::uint32_t ParseDottedQuad(std::string_view text) {
    std::uint32_t value = 0;
    const TDottedRefusal refusal = ReadDottedQuad(text, value);
    if (refusal)
        ThrowNotAnIp(text, refusal.Fault == TDottedFault::OutOfRange);
    return value;
}

bool TryParseDottedQuad(std::string_view text, std::uint32_t& value) noexcept {
    return !ReadDottedQuad(text, value);
}

void RaiseInvalidNetworkMask() {
    throw EIdException("Invalid network mask.");
}

void TIpProperty::CopyFrom(const TPersistent* Source) {
    if (const auto* source = dynamic_cast<const TIpProperty*>(Source)) {
        SetOctets(source->Byte1(), source->Byte2(), source->Byte3(), source->Byte4());
    }
    if (FOnChange)
        FOnChange(this);
    if (dynamic_cast<const TIpProperty*>(Source) == nullptr)
        TPersistent::CopyFrom(Source);
}

void TIpProperty::SetOctets(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4) {
    const std::uint32_t previous = (std::uint32_t{FOctets[0]} << 24) |
                                   (std::uint32_t{FOctets[1]} << 16) |
                                   (std::uint32_t{FOctets[2]} << 8) | std::uint32_t{FOctets[3]};
    FOctets[0] = b1;
    FOctets[1] = b2;
    FOctets[2] = b3;
    FOctets[3] = b4;
    const std::uint32_t value = (std::uint32_t{b1} << 24) | (std::uint32_t{b2} << 16) |
                                (std::uint32_t{b3} << 8) | std::uint32_t{b4};
    // The texts always describe FAsDoubleWord once set, so rebuilding them for the same
    // number would write the same characters again. The value did not change either
    // (FAsDoubleWord only trails the octets inside SetByte, which stores a different number).
    if (value == FAsDoubleWord && !FAsString.empty())
        return;
    FAsDoubleWord = value;

    // The texts keep their buffers from value to value; the binary one is written in place.
    FAsBinaryString.resize(32);
    WriteBinaryDigits(std::span<char, 32>(FAsBinaryString.data(), 32), value);
    FAsString.assign(DottedText(value).View());

    if (FAsDoubleWord != previous && FOnChange)
        FOnChange(this);
}

void TIpProperty::SetAsDoubleWord(std::uint32_t value) {
    SetOctets(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
              static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

void TIpProperty::SetAsString(std::string_view text) {
    SetAsDoubleWord(ParseDottedQuad(text));
}

void TIpProperty::SetAsBinaryString(std::string_view text) {
    if (text.size() != 32)
        throw EIdException("Invalid value length: Should be 32.");
    // The current text holds only digits, so a case-insensitive match is an exact one.
    if (text == FAsBinaryString)
        return;
    std::uint32_t value = 0;
    for (const char c : text)
        value = (value << 1) | (c != '0' ? 1u : 0u);
    SetAsDoubleWord(value);
}

void TIpProperty::SetByte(int index, std::uint8_t value) {
    if (FOctets[index] == value)
        return;
    // The octet is stored first, so SetOctets sees no change of value and notifies nobody.
    FOctets[index] = value;
    SetOctets(FOctets[0], FOctets[1], FOctets[2], FOctets[3]);
}

TIdNetworkCalculator::TIdNetworkCalculator(TComponent* AOwner)
    : TIdBaseComponent(AOwner), FNetworkMask(std::make_unique<TIpProperty>()),
      FNetworkAddress(std::make_unique<TIpProperty>()) {
    FNetworkMask->SetOnChange([this](TObject* Sender) { MaskChanged(Sender); });
    FNetworkAddress->SetOnChange([this](TObject* Sender) { AddressChanged(Sender); });
    SetNetworkMaskLength(32);
}

TIdNetworkCalculator::~TIdNetworkCalculator() {
    FNetworkMask.reset();
    FNetworkAddress.reset();
}

void TIdNetworkCalculator::SetNetworkMaskLength(std::uint32_t n) {
    FNetworkMaskLength = n;
    FNetworkMask->SetAsDoubleWord(MaskOfLength(n));
}

void TIdNetworkCalculator::MaskChanged(TObject* /*Sender*/) {
    const std::uint32_t previous = FNetworkMaskLength;
    const std::uint32_t mask = FNetworkMask->AsDoubleWord();
    const int length = ContiguousMaskLength(mask);
    if (length < 0) {
        // Restoring runs this handler once more, nested; that run succeeds and notifies.
        SetNetworkMaskLength(previous);
        RaiseInvalidNetworkMask();
    }
    SetNetworkMaskLength(static_cast<std::uint32_t>(length));
    DoChange();
}

void TIdNetworkCalculator::AddressChanged(TObject* /*Sender*/) {
    DoChange();
}

void TIdNetworkCalculator::DoChange() {
    if (FOnChange)
        FOnChange(this);
}

bool TIdNetworkCalculator::IsAddressInNetwork(std::string_view text) const {
    const std::uint32_t mask = FNetworkMask->AsDoubleWord();
    return (FNetworkAddress->AsDoubleWord() & mask) == (ParseDottedQuad(text) & mask);
}
