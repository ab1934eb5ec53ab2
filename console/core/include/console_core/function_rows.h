#pragma once
// The function rows of the Controller window: one table line per row (row
// top, button id and text, kind with its library function, field ids),
// turned into a PageRow by the page's columns. Faces need nothing here: the
// rows arrive as PageRows through PageSet().
//
// A kind is a template over the library function, S<ZDS4_HeadSetupMode>: the
// compiler checks that the function has the kind's argument list, and the
// kind's handler makes the call. A new kind is one more RowKind below with its
// handler in function_rows.cpp; its shape says where its fields go.

#include "console_core/page_table.h"

#include "ZDS4_DLL.h"

#include <span>
#include <type_traits>
#include <vector>

// Which fields a row has and where they go.
enum class RowShape {
    IndexedValue,    // Handle, Head/OUT, I/O, value, BCC; Result code, Loaded value
    IndexedCommand,  // the same without Loaded value
    IndexedGetter,   // Handle, Head/OUT, BCC; Result code, Loaded value
    FixedValue,      // Handle, I/O, value, BCC; Result code, Loaded value
    FixedCommand,    // Handle, Command, BCC; Result code
};

struct FunctionRow;
using RowHandler = void (*)(const FunctionRow&, FieldAccess&, const PageServices&);

struct RowKind {
    RowShape shape;
    RowHandler run;
};

// Control ids of a row's fields; 0 where the row has no such field.
struct FieldIds {
    int handle;
    int index;  // "Head" or "OUT"
    int io;
    int value;  // "Setting value" or "Command"
    int bcc;
    int result;
    int loaded;
};

enum class ValueLabel { Setting, Command };

struct FunctionRow {
    int top;  // of the row's group box, dialog units
    int button;
    const char* text;
    const RowKind* kind;
    FieldIds ids;
    ValueLabel valueLabel = ValueLabel::Setting;
};

// Where a page puts its fields, in dialog units.
struct Columns {
    int first;        // Handle, with Head/OUT or I/O below it
    int second;       // I/O and value, or value and BCC
    int bcc;          // BCC of the indexed rows with I/O
    int button;
    int buttonWidth;
    int outputs;      // Result code over Loaded value
    int groupWidth;
};

// The head, output, common, system and buffering pages' rows. The handlers
// refer to the table lines, so a table must outlive its pages (they are static).
std::vector<PageRow> LayoutFunctionRows(std::span<const FunctionRow> rows, const Columns& columns,
                                        const char* indexLabel);

namespace row_handlers {

template <typename Value>
using IndexedFn = uint32_t(ZDS4_CALL*)(ZDS4_HANDLE, uint32_t, uint32_t, Value*, bool);
template <typename Value>
using GetterFn = uint32_t(ZDS4_CALL*)(ZDS4_HANDLE, uint32_t, Value*, bool);
template <typename Value>
using FixedFn = uint32_t(ZDS4_CALL*)(ZDS4_HANDLE, uint32_t, Value*, bool);
using ByValueFn = uint32_t(ZDS4_CALL*)(ZDS4_HANDLE, uint32_t, uint32_t, uint32_t, bool);
using CommandFn = uint32_t(ZDS4_CALL*)(ZDS4_HANDLE, uint32_t*, bool);

ZDS4_HANDLE Handle(const FieldAccess& fields, int id);
void ShowResult(FieldAccess& fields, int id, uint32_t result);
// Integers as signed decimals; reals by FormatReal with the kind's decimals.
void ShowValue(FieldAccess& fields, int id, uint32_t value, int decimals);
void ShowValue(FieldAccess& fields, int id, int32_t value, int decimals);
void ShowValue(FieldAccess& fields, int id, double value, int decimals);

template <typename Value>
Value ReadValue(const FieldAccess& fields, int id) {
    if constexpr (std::is_same_v<Value, double>) {
        return fields.Real(id);
    } else {
        return static_cast<Value>(fields.Int(id));
    }
}

// Preset of a variable the library may leave unwritten, so that it shows.
template <typename Value>
inline constexpr Value kPreset = 555;
template <>
inline constexpr double kPreset<double> = 777.777;

// S, R6, R3 and X (which has no Loaded value).
template <typename Value, IndexedFn<Value> Fn, int Decimals = 0>
void RunSetting(const FunctionRow& row, FieldAccess& f, const PageServices&) {
    const FieldIds& id = row.ids;
    const ZDS4_HANDLE handle = Handle(f, id.handle);
    const auto index = static_cast<uint32_t>(f.Int(id.index));
    const auto io = static_cast<uint32_t>(f.Int(id.io));
    Value value = ReadValue<Value>(f, id.value);
    const bool bcc = f.Bcc(id.bcc);
    ShowResult(f, id.result, Fn(handle, index, io, &value, bcc));
    if (id.loaded != 0) {
        ShowValue(f, id.loaded, value, Decimals);
    }
}

template <ByValueFn Fn>
void RunByValue(const FunctionRow& row, FieldAccess& f, const PageServices&) {
    const FieldIds& id = row.ids;
    const ZDS4_HANDLE handle = Handle(f, id.handle);
    const auto index = static_cast<uint32_t>(f.Int(id.index));
    const auto io = static_cast<uint32_t>(f.Int(id.io));
    const auto command = static_cast<uint32_t>(f.Int(id.value));
    const bool bcc = f.Bcc(id.bcc);
    ShowResult(f, id.result, Fn(handle, index, io, command, bcc));
}

// G and GR.
template <typename Value, GetterFn<Value> Fn, int Decimals = 0>
void RunGetter(const FunctionRow& row, FieldAccess& f, const PageServices&) {
    const FieldIds& id = row.ids;
    const ZDS4_HANDLE handle = Handle(f, id.handle);
    const auto index = static_cast<uint32_t>(f.Int(id.index));
    Value value = kPreset<Value>;
    const bool bcc = f.Bcc(id.bcc);
    ShowResult(f, id.result, Fn(handle, index, &value, bcc));
    ShowValue(f, id.loaded, value, Decimals);
}

template <typename Value, FixedFn<Value> Fn>
void RunFixedSetting(const FunctionRow& row, FieldAccess& f, const PageServices&) {
    const FieldIds& id = row.ids;
    const ZDS4_HANDLE handle = Handle(f, id.handle);
    const auto io = static_cast<uint32_t>(f.Int(id.io));
    auto value = static_cast<Value>(f.Int(id.value));
    const bool bcc = f.Bcc(id.bcc);
    ShowResult(f, id.result, Fn(handle, io, &value, bcc));
    ShowValue(f, id.loaded, value, 0);
}

template <CommandFn Fn>
void RunCommand(const FunctionRow& row, FieldAccess& f, const PageServices&) {
    const FieldIds& id = row.ids;
    const ZDS4_HANDLE handle = Handle(f, id.handle);
    auto command = static_cast<uint32_t>(f.Int(id.value));
    const bool bcc = f.Bcc(id.bcc);
    ShowResult(f, id.result, Fn(handle, &command, bcc));
}

template <CommandFn Fn>
void RunCommandWaiting(const FunctionRow& row, FieldAccess& f, const PageServices& services) {
    const WaitScope wait(services);
    RunCommand<Fn>(row, f, services);
}

template <typename>
struct ValueOf;
template <typename Value>
struct ValueOf<uint32_t(ZDS4_CALL*)(ZDS4_HANDLE, uint32_t, uint32_t, Value*, bool)> {
    using type = Value;
};
template <typename Value>
struct ValueOf<uint32_t(ZDS4_CALL*)(ZDS4_HANDLE, uint32_t, Value*, bool)> {
    using type = Value;
};
template <auto Fn>
using ValueOfFn = typename ValueOf<decltype(Fn)>::type;

}  // namespace row_handlers

// The kinds. Integer kinds take 32-bit values of either signedness, as the library's functions do.
template <auto Fn>
    requires std::is_integral_v<row_handlers::ValueOfFn<Fn>>
inline constexpr RowKind S{RowShape::IndexedValue,
                           row_handlers::RunSetting<row_handlers::ValueOfFn<Fn>, Fn>};
template <row_handlers::IndexedFn<double> Fn>
inline constexpr RowKind R6{RowShape::IndexedValue, row_handlers::RunSetting<double, Fn, 6>};
template <row_handlers::IndexedFn<double> Fn>
inline constexpr RowKind R3{RowShape::IndexedValue, row_handlers::RunSetting<double, Fn, 3>};
template <row_handlers::GetterFn<uint32_t> Fn>
inline constexpr RowKind G{RowShape::IndexedGetter, row_handlers::RunGetter<uint32_t, Fn>};
template <row_handlers::GetterFn<double> Fn>
inline constexpr RowKind GR{RowShape::IndexedGetter, row_handlers::RunGetter<double, Fn, 6>};
template <row_handlers::IndexedFn<uint32_t> Fn>
inline constexpr RowKind X{RowShape::IndexedCommand, row_handlers::RunSetting<uint32_t, Fn>};
template <row_handlers::ByValueFn Fn>
inline constexpr RowKind XV{RowShape::IndexedCommand, row_handlers::RunByValue<Fn>};
template <auto Fn>
    requires std::is_integral_v<row_handlers::ValueOfFn<Fn>>
inline constexpr RowKind S4{RowShape::FixedValue,
                            row_handlers::RunFixedSetting<row_handlers::ValueOfFn<Fn>, Fn>};
template <row_handlers::CommandFn Fn>
inline constexpr RowKind X3{RowShape::FixedCommand, row_handlers::RunCommand<Fn>};
// X3 that shows the wait cursor for the whole press (memory initialise and save).
template <row_handlers::CommandFn Fn>
inline constexpr RowKind X3Wait{RowShape::FixedCommand, row_handlers::RunCommandWaiting<Fn>};
