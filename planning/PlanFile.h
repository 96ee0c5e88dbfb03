// The plan file: a plan as UTF-8 JSON, read in one forward pass and refused with the place
// of the first fault, written so that a change of the plan changes few lines, and saved
// so that a failure never leaves a half-written file.
//
//   {
//     "format": "sitomer-plan",
//     "version": 1,
//     "reserve": "standard",
//     "roots": [
//       {"network": "10.0.0.0/16", "note": "Praha", "children": [
//         {"network": "10.0.0.0/17", "used": true},
//         {"network": "10.0.128.0/17", "colour": "#3465a4"}
//       ]},
//       {"network": "2001:db8::/32"}
//     ]
//   }
//
// One network a line: a leaf is one line; a network with children opens its line with its
// own members and "children": [, each child one level (two spaces) deeper, and "]}" closes
// it on a line of its own. Members in the order network, note, colour, used, then those this
// version does not know, then children; each only when present. Networks in canonical CIDR
// (IPv6 by RFC 5952), roots sorted (IPv4 first), children in address order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "PlanTree.h"

/// The file format's version this program writes; a file of a newer one is refused.
inline constexpr int PlanFileVersion = 1;
/// The deepest nesting of JSON objects and arrays read: far deeper than the deepest plan (a
/// tree of 129 IPv6 prefix lengths nests 260 levels), and it bounds the reader's stack.
inline constexpr std::size_t DeepestPlanNesting = 600;
/// The largest plan file read, 512 MiB: some eight times a plan of a million networks, and
/// it bounds the memory a file read from a pipe or a device can take.
inline constexpr std::size_t LargestPlanFile = std::size_t{512} << 20;

/// A plan read, or why it was refused.
struct TPlanRead {
    std::unique_ptr<TPlanDocument> Plan; ///< nullptr when refused
    /// Empty when read; else in Czech, naming the place: "NAME:LINE:COLUMN: reason" for a
    /// fault of the text (COLUMN counts characters, from 1), "NAME:LINE: reason" naming the
    /// network for a fault of the tree.
    std::string Message;
};

/// The plan in text, name naming it in messages. Never raises, whatever the text.
TPlanRead ReadPlanText(std::string_view text, std::string_view name);

/// The plan in the file at path ("-": standard input), named by path in messages; a file
/// that cannot be read, or larger than LargestPlanFile, is refused with the reason.
TPlanRead ReadPlanFile(const std::string& path);

/// Appends the plan's file text to out, in the layout above.
void WritePlanText(const TPlanDocument& plan, std::string& out);

/// The plan's file text.
std::string PlanText(const TPlanDocument& plan);

/// Saves the plan at path: written to a new file in the same folder, flushed to the disk,
/// then renamed over path, so that path holds either the old plan or the new one, never a
/// part. An existing file keeps its permissions; a symbolic link is kept and the file it
/// names replaced. Returns an empty text when saved; else, in Czech, why not (a path that is
/// no regular file is refused, the old file left as it was).
std::string SavePlanFile(const TPlanDocument& plan, const std::string& path);
