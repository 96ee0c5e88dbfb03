// Fuzz target of the stream reader: each input is one line of a stream, IPv4 or IPv6. The
// reader must never raise, and must mean what the list reader means by the same line (the
// same entry or the same message). An IPv4 network ADDRESS/MASK is checked against one
// computation as the window makes it (the window takes the prefix lengths 1..30 only), an
// IPv6 network's address against the C library's inet_pton; a range's addresses are in
// order. Every outcome is then written in both output forms.
#include <arpa/inet.h>
#include <fcntl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "AddressList.h"
#include "Format.h"
#include "FuzzCheck.h"
#include "LineReader.h"
#include "Operands.h"
#include "Output.h"
#include "SubnetComputation.h"
#include "SysUtils.h"

namespace {

// An IPv6 network's address as inet_pton reads the address's text.
void CheckIp6Network(std::string_view line, std::string_view entry, const TIp6Network& got) {
    std::string address(entry.substr(0, std::min(entry.find('/'), entry.size())));
    address = std::string(TrimBlanks(address.substr(0, FindBlank(TrimBlanks(address)))));
    // The reader ignores a final CR around any text, a line's entry too.
    if (address.ends_with('\r'))
        address = std::string(TrimBlanks(std::string_view(address).substr(0, address.size() - 1)));
    in6_addr bytes{};
    const bool valid = address.find('\0') == std::string::npos &&
                       inet_pton(AF_INET6, address.c_str(), &bytes) == 1;
    std::uint8_t read[16];
    for (int i = 0; i < 8; ++i) {
        read[i] = static_cast<std::uint8_t>(got.Address.High >> (56 - 8 * i));
        read[8 + i] = static_cast<std::uint8_t>(got.Address.Low >> (56 - 8 * i));
    }
    Check(valid && std::memcmp(read, bytes.s6_addr, 16) == 0,
          "an IPv6 network was not read as inet_pton reads it", line);
}

// An IPv4 ADDRESS/MASK against the window's computation of its two parts.
void CheckIp4Network(std::string_view line, std::string_view entry, const TIp4Network& got) {
    const std::size_t slash = entry.find('/');
    if (slash == std::string_view::npos)
        return;
    TSubnetInputs inputs;
    inputs.Address = TrimBlanks(entry.substr(0, slash));
    const std::string mask(TrimBlanks(entry.substr(slash + 1)));
    inputs.DottedMaskMode = mask.find('.') != std::string::npos;
    (inputs.DottedMaskMode ? inputs.Mask : inputs.MaskLength) = mask;
    TSubnetForm form{inputs, {}};
    TFormCalculators calc;
    std::string refusal;
    bool computed = false;
    Run([&] { computed = ComputeAsWindow(form, calc, refusal); }, line);
    if (!computed) {
        Check(got.Length == 0 || got.Length > LongestPrefixLength,
              "the window refused a network of a length it takes", line, refusal);
        return;
    }
    Check(got.Address == calc.NetCalc.NetworkAddress().AsDoubleWord() &&
              got.Mask == calc.NetCalc.NetworkMask().AsDoubleWord() &&
              got.Length == calc.NetCalc.NetworkMaskLength(),
          "stream line values", line);
}

// Both output forms of the line, into /dev/null: the writers must stay in their buffers.
void WriteLine(const TStreamLine& result) {
    static TOutput out(open("/dev/null", O_WRONLY));
    if (result.Kind == TLineKind::Skipped)
        return;
    WriteStreamRecords(out, result);
    WriteStreamRow(out, result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    // A line as the line reader gives it: without the CR of a CRLF line break.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    TStreamLine result;
    Run([&] { ReadStreamLine(line, result); }, line);
    Check(result.Input == line, "stream line input", line, result.Input);
    WriteLine(result);
    const std::string_view entry = LineEntry(line);
    Check((result.Kind == TLineKind::Skipped) == entry.empty(),
          "a blank or comment line was not skipped, or an entry was", line);

    // The list reader's meaning of the same line.
    TFamilyRanges lists;
    std::string listRefusal;
    try {
        ReadListLine(line, lists);
    } catch (const Exception& e) {
        listRefusal = e.Message();
    }
    if (result.Kind == TLineKind::Refused) {
        Check(!result.Message.empty() && result.Message == listRefusal,
              "a stream line and a list line refused differently", line, result.Message);
        return 0;
    }
    if (result.Kind == TLineKind::Skipped)
        return 0;
    Check(listRefusal.empty() && lists.Ipv4.size() + lists.Ipv6.size() == 1,
          "a list refused a stream line's entry", line, listRefusal);
    const TAddressEntry& read = result.Entry;
    switch (read.Kind) {
    case TEntryKind::Ip4Network:
        Check(read.Ip4.Length <= 32 && lists.Ipv4.size() == 1 &&
                  lists.Ipv4[0].First == read.Ip4.Network() &&
                  lists.Ipv4[0].Last == read.Ip4.Broadcast(),
              "an IPv4 network means another range in a list", line);
        CheckIp4Network(line, entry, read.Ip4);
        break;
    case TEntryKind::Ip6Network:
        CheckIp6Network(line, entry, read.Ip6);
        break;
    case TEntryKind::Ip4Range:
        Check(read.Range4.First <= read.Range4.Last, "a range out of order", line);
        break;
    case TEntryKind::Ip6Range:
        Check(!(read.Range6.Last < read.Range6.First), "a range out of order", line);
        break;
    }
    return 0;
}
