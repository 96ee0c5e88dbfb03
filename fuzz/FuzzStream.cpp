// Fuzz target of the stream reader: each input is one line of a stream. The reader must never
// raise; its operands are checked against a slow split into blank-separated fields, and its
// outcome against one computation as the window makes it (values, or the text it shows).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Operands.h"
#include "Reference.h"
#include "SubnetComputation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    TStreamLine result;
    Run([&] { ReadStreamLine(line, result); }, line);
    std::string text(line);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    Check(result.Input == text, "stream line input", line, result.Input);
    std::vector<std::string> fields;
    std::string field;
    for (const char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (fields.empty() || fields[0][0] == '#') {
        Check(result.Kind == TLineKind::Skipped, "a blank or comment line was not skipped", line);
        return 0;
    }
    TSubnetInputs inputs;
    if (fields.size() == 2) {
        inputs.Address = fields[0];
        inputs.DottedMaskMode = fields[1][0] != '/';
        (inputs.DottedMaskMode ? inputs.Mask : inputs.MaskLength) =
            inputs.DottedMaskMode ? fields[1] : fields[1].substr(1);
    } else if (fields.size() == 1 && fields[0].find('/') != std::string::npos) {
        const std::size_t slash = fields[0].find('/');
        inputs.Address = fields[0].substr(0, slash);
        const std::string mask = fields[0].substr(slash + 1);
        inputs.DottedMaskMode = mask.find('.') != std::string::npos;
        (inputs.DottedMaskMode ? inputs.Mask : inputs.MaskLength) = mask;
    } else {
        Check(result.Kind == TLineKind::Refused &&
                  result.Message.starts_with("Očekávána síť ve tvaru"),
              "a line of the wrong form was not refused", line, result.Message);
        return 0;
    }
    TSubnetForm form{inputs, {}};
    TFormCalculators calc;
    std::string refusal;
    bool computed = false;
    Run([&] { computed = ComputeAsWindow(form, calc, refusal); }, line);
    if (computed) {
        Check(result.Kind == TLineKind::Computed, "the window computed a refused line", line,
              result.Message);
        const TSubnetValues& v = result.Values;
        Check(v.Address == calc.NetCalc.NetworkAddress().AsDoubleWord() &&
                  v.Mask == calc.NetCalc.NetworkMask().AsDoubleWord() &&
                  v.Length == calc.NetCalc.NetworkMaskLength(),
              "stream line values", line);
        Check(form.Results.Network == ReferenceDotted(v.Network()) &&
                  form.Results.Broadcast == ReferenceDotted(v.Broadcast()) &&
                  form.Results.First == ReferenceDotted(v.First()) &&
                  form.Results.Last == ReferenceDotted(v.Last()) &&
                  form.Results.HostCount == std::to_string(v.HostCount()),
              "stream line results", line);
    } else {
        Check(result.Kind == TLineKind::Refused && result.Message == refusal, "stream line refusal",
              line, result.Message);
    }
    return 0;
}
