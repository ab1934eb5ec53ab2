// The tool's view of the 110 setting, state and action functions: each one's
// argument list, value type, index, directions and limits, taken from the
// library's one function list and its setting tables, and a way to call it
// through the public header.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZDS4_DLL.h"
#include "zds4_facts/point_widths.h"

namespace zds4::cli {

// Which exchange engine, and so which value type, a function uses.
enum class Engine { Integer, Real, Long, Dual };

// Argument list and direction, as the library's function list names them.
enum class Kind {
    IndexedReadWrite, // (handle, index, io, value*, bcc)
    IndexedRead,      // (handle, index, value*, bcc)
    UncheckedRead,    // (handle, index, value*, bcc), any index sent
    IndexedByValue,   // (handle, index, io, value, bcc)
    FixedReadWrite,   // (handle, io, value*, bcc)
    FixedWrite,       // (handle, value*, bcc)
    DualRead,         // (handle, record*, bcc)
    MemCopy,          // (handle, request[3], bcc)
};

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

// Inclusive limits of one value, as text exactly as the table holds them.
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
