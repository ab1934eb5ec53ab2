// One setting, state or action function called by name with the tool's checks:
// the name looked up (with suggestions for a near miss), the index taken from
// the option that belongs to it, the value parsed from text in the function's
// type, and a refused call explained. Front ends other than the command line
// (the gateway) use the same checks, so that their answers match the tool's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "device.h"

namespace zds4::cli {

struct IndexOptions {
    std::optional<uint32_t> head; // --head
    std::optional<uint32_t> out;  // --out
};

// Throws a usage Failure naming the closest functions when there is none by that name.
const FunctionInfo &lookUp(const std::string &name);
// The index the function takes, from the option that belongs to it; a usage Failure otherwise.
uint32_t chooseIndex(const FunctionInfo &f, const IndexOptions &index);
// The value text in the function's type (SOURCE,DESTINATION,COMMAND for the memory copy); a usage Failure otherwise.
void parseValue(const FunctionInfo &f, const std::string &text, CallValue &v);

// A usage Failure for a get of a write-only or a set of a read-only function.
void requireReadable(const FunctionInfo &f);
void requireWritable(const FunctionInfo &f);

// Reads or writes through the open device; a call that fails throws its one-line Failure.
CallValue readSetting(const Device &device, const FunctionInfo &f, uint32_t index);
void writeSetting(const Device &device, const FunctionInfo &f, uint32_t index, const CallValue &v);

// The value as the tool prints it; empty for the dual reads.
std::string valueText(const FunctionInfo &f, const CallValue &v);

// One output of a dual-output record.
struct DualOutput {
    std::string value;
    const char *states = nullptr; // strobe, HI, GO, LO, unused, alarm; null for the two-value record
};
std::vector<DualOutput> decodeDual(const FunctionInfo &f, const CallValue &v);
// JSON names of a dual record's state characters; null for the unused one.
inline constexpr const char *kDualStateNames[6] = {"strobe", "high", "go", "low", nullptr, "alarm"};

} // namespace zds4::cli
