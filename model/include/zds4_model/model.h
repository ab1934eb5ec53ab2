// The library's interface as one model: every exported function with its C
// types (taken from the declarations with decltype, so a changed argument
// changes the model), its parameters' names and directions and its comment
// (read from the header's text), the 110 setting, state and action functions
// joined with their table rows (limits, mnemonics, value meanings), and the
// records with this platform's layout. The Python and .NET generators print
// it, the zds4 tool's catalogue and the header's reference take their texts
// from it: a fact of the interface is changed in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zds4::model {

// Every C type the interface uses; a type the header starts using without one here stops the build.
enum class CType : uint8_t {
    UInt32,
    Int32,
    Bool,
    Handle,
    HandlePtr,
    UInt32Ptr,
    Int32Ptr,
    ConstInt32Ptr,
    DoublePtr,
    CharPtr,
    ConstCharPtr,
    ConstUInt8Ptr,
    BufferDataRequestPtr,
    LimitDataRequestPtr,
    MaintenanceLinkPtr,
    MaintenanceRequestPtr,
    VoidPtr, // the handle's own type, which the header spells "void *" where a pointer is untyped
};
inline constexpr std::size_t kCTypeCount = 17;
// As the header spells it: "uint32_t *", "const char *", "ZDS4_HANDLE".
std::string_view cSpelling(CType t);

// A language's name for each C type, in the order of CType: a printer's table.
struct TypeNames {
    const char *names[kCTypeCount];
    constexpr const char *operator[](CType t) const { return names[static_cast<std::size_t>(t)]; }
    // For a printer's static_assert: a type added to CType without its name here stops its build.
    constexpr bool complete() const {
        for (const char *name : names)
            if (!name)
                return false;
        return true;
    }
};

enum class Direction : uint8_t { In, Out, InOut };

struct Parameter {
    std::string name; // as the header names it: hHandle, pdwValue
    CType type;
    Direction direction; // the comment's @param[out] or [in,out]; otherwise In
};

// The comment the header puts before a declaration.
struct Comment {
    std::string text;        // the whole comment, one line per line, markers and "@brief " removed
    std::string summary;     // the @brief sentence, its continuation lines joined
    std::string description; // the prose after it, up to the first command or list
};

enum class Engine : uint8_t { Integer, Real, Long, Dual };
// Argument list and direction, as the library's function list names them.
enum class Kind : uint8_t {
    IndexedReadWrite, // (handle, index, io, value*, bcc)
    IndexedRead,      // (handle, index, value*, bcc)
    UncheckedRead,    // (handle, index, value*, bcc), any index sent
    IndexedByValue,   // (handle, index, io, value, bcc)
    FixedReadWrite,   // (handle, io, value*, bcc)
    FixedWrite,       // (handle, value*, bcc)
    DualRead,         // (handle, record*, bcc)
    MemCopy,          // (handle, request[3], bcc)
};

struct Limit {
    double minimum;
    double maximum;
    std::string text; // "0 to 1", "-999.999999 to 999.999999"
};

// One setting, state or action function joined with its table row.
struct Setting {
    std::string engineName;    // "Integer", "Real", "Long", "Dual"
    std::string kindName;      // "IndexedReadWrite", ...
    Engine engine;
    Kind kind;
    uint32_t row;              // in its engine's table
    char target;               // before any index is added
    std::string read;          // read mnemonic, empty when the function cannot read
    std::string write;         // write mnemonic, empty when it cannot write
    std::vector<Limit> limits; // one; three for the memory copy (one row per byte)
    bool threeDecimals;
    uint32_t recordLength;     // dual-output reads: characters of the record; 0 otherwise
    CType valueType;           // UInt32, Int32 or DoublePtr's double: what the value is passed as
    std::string what;          // what the function reads, writes or runs: "installation mode"
    std::string values;        // what its values are, where that is known beyond the limits; else empty
    bool integral() const { return engine == Engine::Integer || engine == Engine::Long; }
};

struct Function {
    int ordinal;
    std::string name; // ZDS4_HeadSetupMode
    CType result;
    std::vector<Parameter> parameters;
    Comment comment;                // empty where the header was not read
    std::optional<Setting> setting; // the 110 setting, state and action functions
};

struct Field {
    std::string name;
    CType type;
    std::size_t offset;
};

struct Record {
    std::string name; // as the header names it
    std::size_t size;
    std::size_t alignment;
    std::vector<Field> fields;
};

struct Interface {
    std::vector<Function> functions; // in the order of the export list
    std::vector<Record> records;
    std::size_t pointerSize;

    const Function *find(std::string_view name) const;
    Function *find(std::string_view name);
    // The setting functions, in the order of the function list.
    std::vector<const Function *> settings() const;
};

// The interface as the build's declarations and tables give it; with the header's text, also the
// parameters' names and directions and the comments. Fails (an error text) when the text does not
// declare every exported function with as many parameters as the declaration has.
struct Reading {
    Interface api;
    std::string error;
};
Reading readInterface(std::string_view headerText = {});

// The interface without the header's text: what the tool needs at run time.
const Interface &builtInterface();

// A limit as the tables give it: whole numbers without decimals, reals as short as exact (six places at most).
std::string limitText(Engine e, double value);
// "0 to 1", or one range per value: "0 to 15, 0 to 15, 0 to 2".
std::string limitsText(const Setting &s);

// ZDS4_HeadSetupMode -> head_setup_mode, ZDS4_GetLowerLimit1JudgeCount -> get_lower_limit1_judge_count.
std::string snakeCase(std::string_view name);

// A printer's start: the interface read with the header at path, or nothing (and a line naming
// the program on standard error) when the file cannot be read or does not declare the interface.
std::optional<Interface> readInterfaceFile(const std::string &path, const char *program);

// The file's text, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string &path);
// Leaves the file alone when nothing changed, so that nothing downstream rebuilds; false (and a line
// naming the program on standard error) when it cannot be written.
bool writeIfChanged(const std::string &path, const std::string &text, const char *program);

} // namespace zds4::model
