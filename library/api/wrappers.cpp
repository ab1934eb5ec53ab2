// The exported setting, state and action functions, generated from
// functions.inc. Each runs the common course of a call: clear the last-error
// pair, refuse an index above 1, write its tag, hand the exchange to its
// engine and record the engine's result.
#include <cstdint>
#include <iterator>

#include "ZDS4_DLL.h"
#include "exchange/engines.h"
#include "protocol/setting_tables.h"
#include "link/error_state.h"
#include "link/results.h"
#include "link/trace.h"

namespace {

using zds4::driver::FT_HANDLE;

template <typename Value>
using Engine = uint32_t (*)(int32_t, FT_HANDLE, char, uint32_t, Value *, bool);

// What one function hands to its engine besides the caller's arguments.
struct Binding {
    const char *tag;
    const char *indexError;
    int32_t row;
    char target;
};

template <typename Value>
uint32_t callFixed(Engine<Value> engine, const Binding &b, FT_HANDLE handle, uint32_t ioSelector, Value *value,
                   bool bcc) {
    zds4::clearLastError();
    zds4::setFunctionTag(b.tag);
    return zds4::finish(engine(b.row, handle, b.target, ioSelector, value, bcc));
}

template <typename Value>
uint32_t callIndexed(Engine<Value> engine, const Binding &b, FT_HANDLE handle, uint32_t index, uint32_t ioSelector,
                     Value *value, bool bcc) {
    zds4::clearLastError();
    if (index > 1) {
        zds4::trace("%s", b.indexError);
        return zds4::finish(zds4::result::kInvalidParameter);
    }
    zds4::setFunctionTag(b.tag);
    return zds4::finish(engine(b.row, handle, static_cast<char>(b.target + index), ioSelector, value, bcc));
}

// The judge-count getters send whatever index they are given; the target is
// the low byte of the sum, and the controller decides.
uint32_t callUnchecked(const Binding &b, FT_HANDLE handle, uint32_t index, uint32_t *value, bool bcc) {
    zds4::clearLastError();
    zds4::setFunctionTag(b.tag);
    return zds4::finish(zds4::exchange::integerExchange(b.row, handle, static_cast<char>(b.target + index), 0, value,
                                                        bcc));
}

uint32_t callDual(const Binding &b, FT_HANDLE handle, char *record, bool bcc) {
    zds4::clearLastError();
    zds4::setFunctionTag(b.tag);
    return zds4::finish(zds4::exchange::dualOutputRead(b.row, handle, b.target, record, bcc));
}

} // namespace

#define ZDS4_ENGINE_Integer ::zds4::exchange::integerExchange
#define ZDS4_ENGINE_Real ::zds4::exchange::realExchange
#define ZDS4_ENGINE_Long ::zds4::exchange::longExchange
#define ZDS4_VALUE_Integer uint32_t
#define ZDS4_VALUE_Real double
#define ZDS4_VALUE_Long int32_t
#define ZDS4_TABLE_Integer ::zds4::exchange::kIntegerSettings
#define ZDS4_TABLE_Real ::zds4::exchange::kRealSettings
#define ZDS4_TABLE_Long ::zds4::exchange::kLongSettings
#define ZDS4_TABLE_Dual ::zds4::exchange::kDualOutputSettings

#define ZDS4_WRAPPER_IndexedReadWrite(name, engine, binding)                                                   \
    extern "C" ZDS4_API uint32_t ZDS4_CALL name(ZDS4_HANDLE hHandle, uint32_t dwIndex, uint32_t dwIO,          \
                                                ZDS4_VALUE_##engine *pValue, bool bBCC) {                      \
        return callIndexed<ZDS4_VALUE_##engine>(ZDS4_ENGINE_##engine, binding, hHandle, dwIndex, dwIO, pValue, \
                                                bBCC);                                                         \
    }
#define ZDS4_WRAPPER_IndexedRead(name, engine, binding)                                                        \
    extern "C" ZDS4_API uint32_t ZDS4_CALL name(ZDS4_HANDLE hHandle, uint32_t dwIndex,                         \
                                                ZDS4_VALUE_##engine *pValue, bool bBCC) {                      \
        return callIndexed<ZDS4_VALUE_##engine>(ZDS4_ENGINE_##engine, binding, hHandle, dwIndex, 0, pValue,    \
                                                bBCC);                                                         \
    }
#define ZDS4_WRAPPER_UncheckedRead(name, engine, binding)                                                      \
    extern "C" ZDS4_API uint32_t ZDS4_CALL name(ZDS4_HANDLE hHandle, uint32_t dwIndex,                         \
                                                ZDS4_VALUE_##engine *pValue, bool bBCC) {                      \
        return callUnchecked(binding, hHandle, dwIndex, pValue, bBCC);                                         \
    }
// The command is kept in a variable of the wrapper's own.
#define ZDS4_WRAPPER_IndexedByValue(name, engine, binding)                                                     \
    extern "C" ZDS4_API uint32_t ZDS4_CALL name(ZDS4_HANDLE hHandle, uint32_t dwIndex, uint32_t dwIO,          \
                                                ZDS4_VALUE_##engine dwCommand, bool bBCC) {                    \
        return callIndexed<ZDS4_VALUE_##engine>(ZDS4_ENGINE_##engine, binding, hHandle, dwIndex, dwIO,         \
                                                &dwCommand, bBCC);                                             \
    }
#define ZDS4_WRAPPER_FixedReadWrite(name, engine, binding)                                                     \
    extern "C" ZDS4_API uint32_t ZDS4_CALL name(ZDS4_HANDLE hHandle, uint32_t dwIO,                            \
                                                ZDS4_VALUE_##engine *pValue, bool bBCC) {                      \
        return callFixed<ZDS4_VALUE_##engine>(ZDS4_ENGINE_##engine, binding, hHandle, dwIO, pValue, bBCC);     \
    }
#define ZDS4_WRAPPER_FixedWrite(name, engine, binding)                                                         \
    extern "C" ZDS4_API uint32_t ZDS4_CALL name(ZDS4_HANDLE hHandle, ZDS4_VALUE_##engine *pCommand,            \
                                                bool bBCC) {                                                   \
        return callFixed<ZDS4_VALUE_##engine>(ZDS4_ENGINE_##engine, binding, hHandle, 1, pCommand, bBCC);      \
    }
#define ZDS4_WRAPPER_DualRead(name, engine, binding)                                                           \
    extern "C" ZDS4_API uint32_t ZDS4_CALL name(ZDS4_HANDLE hHandle, char *pRecord, bool bBCC) {               \
        return callDual(binding, hHandle, pRecord, bBCC);                                                      \
    }
// Written out in memory_copy.cpp.
#define ZDS4_WRAPPER_MemCopy(name, engine, binding)

#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind)                                                \
    ZDS4_FUNCTION_TEXTS(ordinal, name, engine, row, target, kind, #name, #name "(), <ERROR : Invalid Parameter>\n")
#define ZDS4_FUNCTION_TEXTS(ordinal, name, engine, row, target, kind, tag, indexError)                         \
    static_assert(row >= 0 && row < std::size(ZDS4_TABLE_##engine), "row outside its table");                  \
    ZDS4_WRAPPER_##kind(name, engine, (Binding{tag, indexError, row, target}))
#include "protocol/functions.inc"
