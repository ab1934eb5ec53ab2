// The tool's view of the 110 setting, state and action functions: each one's
// argument list, value type, index, directions and limits, taken from the
// interface model (zds4_model), and a way to call it through the public header.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZDS4_DLL.h"
#include "zds4_facts/point_widths.h"
#include "zds4_model/model.h"

namespace zds4::cli {

// Which exchange engine (and so which value type) a function uses, and its argument list and
// direction, as the library's function list names them.
using Engine = model::Engine;
using Kind = model::Kind;

enum class IndexKind { None, Head, Out };

// The value of one call, in the type its engine takes.
struct CallValue {
    uint32_t integer = 0;
    double real = 0;
    int32_t longValue = 0;
    char record[facts::kOutAllRecordBytes] = {}; // dual-output record, the longer of the two
    uint8_t memCopy[3] = {};   // source, destination, command
};

using Invoker = uint32_t (*)(ZDS4_HANDLE, uint32_t index, uint32_t io, CallValue &value, bool bcc);

// Inclusive limits of one value, as the table holds them.
struct Limits {
    double minimum;
    double maximum;
};

struct FunctionInfo {
    const char *name; // exported name, "ZDS4_..."
    uint32_t ordinal;
    Engine engine;
    uint32_t row;
    char target;
    Kind kind;
    Invoker invoke;

    std::string_view shortName() const { return std::string_view(name).substr(5); }
    // Its row, mnemonics, limits and meanings in the interface model.
    const model::Setting &setting() const;
    IndexKind index() const;
    bool readable() const;  // the table row has a read mnemonic and the kind can read
    bool writable() const;  // the table row has a write mnemonic and the kind can write
    // Characters of a dual read's record (both outputs); 0 for the other kinds.
    uint32_t recordLength() const;
    // One entry per value (three for the memory copy; none for the dual reads).
    std::vector<Limits> limits() const;
};

std::span<const FunctionInfo> functions();

// Finds a function by its name with or without the "ZDS4_" prefix, ignoring case.
const FunctionInfo *findFunction(std::string_view name);
// The closest names to a near miss, best first (short names, at most three).
std::vector<std::string> suggestions(std::string_view name);

const char *engineName(Engine e);
// "read/write", "read", "write"
const char *directionName(const FunctionInfo &f);
// A limit as the table gives it: whole numbers without decimals, reals as short as exact.
std::string formatLimit(Engine e, double v);
// "0 to 1", or one range per value: "0 to 15, 0 to 15, 0 to 2".
std::string limitsText(const FunctionInfo &f);

} // namespace zds4::cli
