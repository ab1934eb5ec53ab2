#include "zds4_model/model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <type_traits>

#include "ZDS4_DLL.h"
#include "internal.h"
#include "protocol/setting_meanings.h"
#include "protocol/setting_tables.h"

namespace zds4::model {
namespace {

template <class T> struct TypeOf;
#define ZDS4_C_TYPE(type, value, spelling)                                                                             \
    template <> struct TypeOf<type> {                                                                                  \
        [[maybe_unused]] static constexpr CType id = CType::value;                                                     \
    };
#define ZDS4_C_TYPES(X)                                                                                                \
    X(uint32_t, UInt32, "uint32_t")                                                                                    \
    X(int32_t, Int32, "int32_t")                                                                                       \
    X(bool, Bool, "bool")                                                                                              \
    X(ZDS4_HANDLE, Handle, "ZDS4_HANDLE")                                                                              \
    X(ZDS4_HANDLE *, HandlePtr, "ZDS4_HANDLE *")                                                                       \
    X(uint32_t *, UInt32Ptr, "uint32_t *")                                                                             \
    X(int32_t *, Int32Ptr, "int32_t *")                                                                                \
    X(const int32_t *, ConstInt32Ptr, "const int32_t *")                                                               \
    X(double *, DoublePtr, "double *")                                                                                 \
    X(char *, CharPtr, "char *")                                                                                       \
    X(const char *, ConstCharPtr, "const char *")                                                                      \
    X(const uint8_t *, ConstUInt8Ptr, "const uint8_t *")                                                               \
    X(BufferDataRequest *, BufferDataRequestPtr, "BufferDataRequest *")                                                \
    X(LimitDataRequest *, LimitDataRequestPtr, "LimitDataRequest *")                                                   \
    X(ZDS4_MaintenanceLink *, MaintenanceLinkPtr, "ZDS4_MaintenanceLink *")                                            \
    X(ZDS4_MaintenanceRequest *, MaintenanceRequestPtr, "ZDS4_MaintenanceRequest *")
ZDS4_C_TYPES(ZDS4_C_TYPE)
#undef ZDS4_C_TYPE

#define ZDS4_C_SPELLING(type, value, spelling) spelling,
constexpr const char *kSpellings[] = {ZDS4_C_TYPES(ZDS4_C_SPELLING) "void *"};
#undef ZDS4_C_SPELLING
static_assert(std::size(kSpellings) == kCTypeCount, "a spelling for every C type");

// Works on the declared type alone: nothing is called or linked.
template <class F> struct Prototype;
template <class R, class... A> struct Prototype<R(A...)> {
    static Function function(int ordinal, const char *name) {
        return {ordinal, name, TypeOf<R>::id, {Parameter{{}, TypeOf<A>::id, Direction::In}...}, {}, std::nullopt};
    }
};
#if defined(_WIN32) && !defined(_WIN64)
// The exported functions of the 32-bit DLL are __stdcall, a type of their own.
template <class R, class... A> struct Prototype<R __stdcall(A...)> : Prototype<R(A...)> {};
#endif

// The type of the value a setting function passes by address (or by value).
CType valueTypeOf(const Function &f) {
    auto score = [](CType t) { return t == CType::DoublePtr ? 3 : t == CType::Int32Ptr ? 2 : t == CType::UInt32Ptr; };
    int best = 0;
    for (const Parameter &p : f.parameters)
        best = std::max(best, static_cast<int>(score(p.type)));
    return best == 3 ? CType::DoublePtr : best == 2 ? CType::Int32 : CType::UInt32;
}

Limit limit(Engine engine, double minimum, double maximum) {
    return {minimum, maximum, limitText(engine, minimum) + " to " + limitText(engine, maximum)};
}

std::string mnemonic(const char *m) { return m ? m : ""; }

Setting setting(std::string_view name, const char *engineName, Engine engine, uint32_t row, char target,
                const char *kindName, Kind kind) {
    using namespace zds4::exchange;
    Setting s{engineName, kindName, engine, kind, row, target, {}, {}, {}, false, 0, CType::UInt32, {}, {}};
    switch (engine) {
    case Engine::Integer:
    case Engine::Long: {
        // The memory copy writes three consecutive rows, one per byte.
        const uint32_t rows = kind == Kind::MemCopy ? 3 : 1;
        for (uint32_t r = row; r < row + rows; ++r) {
            const auto &t = engine == Engine::Integer ? kIntegerSettings.at(r) : kLongSettings.at(r);
            s.limits.push_back(limit(engine, t.minimum, t.maximum));
        }
        const auto &t = engine == Engine::Integer ? kIntegerSettings.at(row) : kLongSettings.at(row);
        s.read = mnemonic(t.read);
        s.write = mnemonic(t.write);
        break;
    }
    case Engine::Real: {
        const auto &t = kRealSettings.at(row);
        s.limits.push_back(limit(engine, t.minimum, t.maximum));
        s.read = mnemonic(t.read);
        s.write = mnemonic(t.write);
        s.threeDecimals = t.threeDecimals != 0;
        break;
    }
    case Engine::Dual: {
        const auto &t = kDualOutputSettings.at(row);
        s.limits.push_back(limit(Engine::Real, t.minimum, t.maximum));
        s.read = mnemonic(t.read);
        s.recordLength = t.dataLength;
        break;
    }
    }
    for (const auto &m : protocol::kSettingMeanings)
        if (m.function == name) {
            s.what = std::string(m.setting);
            s.values = std::string(m.values);
        }
    return s;
}

} // namespace

Interface buildInterface() {
    Interface api;
#define ZDS4_EXPORT(ordinal, name) api.functions.push_back(Prototype<decltype(name)>::function(ordinal, #name));
#include "exports.inc"
#undef ZDS4_EXPORT

#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind)                                                        \
    if (Function *f = api.find(#name)) {                                                                               \
        f->setting = setting(#name, #engine, Engine::engine, row, target, #kind, Kind::kind);                          \
        f->setting->valueType = valueTypeOf(*f);                                                                       \
    }
#include "protocol/functions.inc"
#undef ZDS4_FUNCTION

#define ZDS4_FIELD(type, field) Field{#field, TypeOf<decltype(type::field)>::id, offsetof(type, field)},
#define ZDS4_RECORD(type, ...) api.records.push_back({#type, sizeof(type), alignof(type), {__VA_ARGS__}});
    ZDS4_RECORD(BufferDataRequest, ZDS4_FIELD(BufferDataRequest, TopPoint) ZDS4_FIELD(BufferDataRequest, EndPoint)
                                       ZDS4_FIELD(BufferDataRequest, DataSize) ZDS4_FIELD(BufferDataRequest, Data))
    ZDS4_RECORD(LimitDataRequest, ZDS4_FIELD(LimitDataRequest, TopPoint) ZDS4_FIELD(LimitDataRequest, EndPoint)
                                      ZDS4_FIELD(LimitDataRequest, Data))
    ZDS4_RECORD(ZDS4_MaintenanceLink, ZDS4_FIELD(ZDS4_MaintenanceLink, Handle) ZDS4_FIELD(ZDS4_MaintenanceLink, Buffer))
    ZDS4_RECORD(ZDS4_MaintenanceRequest, ZDS4_FIELD(ZDS4_MaintenanceRequest, Operation)
                                             ZDS4_FIELD(ZDS4_MaintenanceRequest, Value1)
                                                 ZDS4_FIELD(ZDS4_MaintenanceRequest, Value2))
#undef ZDS4_RECORD
#undef ZDS4_FIELD
    api.pointerSize = sizeof(void *);
    return api;
}

std::string_view cSpelling(CType t) { return kSpellings[static_cast<std::size_t>(t)]; }

const Function *Interface::find(std::string_view name) const {
    for (const Function &f : functions)
        if (f.name == name)
            return &f;
    return nullptr;
}

Function *Interface::find(std::string_view name) {
    return const_cast<Function *>(static_cast<const Interface *>(this)->find(name));
}

std::vector<const Function *> Interface::settings() const {
    std::vector<const Function *> list;
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) list.push_back(find(#name));
#include "protocol/functions.inc"
#undef ZDS4_FUNCTION
    return list;
}

const Interface &builtInterface() {
    static const Interface api = buildInterface();
    return api;
}

std::string limitText(Engine e, double value) {
    char text[32];
    if (e != Engine::Real) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string limitsText(const Setting &s) {
    std::string text;
    for (const Limit &l : s.limits)
        text += (text.empty() ? "" : ", ") + l.text;
    return text;
}

std::string snakeCase(std::string_view name) {
    const std::string_view stem = name.substr(0, 5) == "ZDS4_" ? name.substr(5) : name;
    std::string out;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const auto c = static_cast<unsigned char>(stem[i]);
        if (i > 0 && std::isupper(c)) {
            const auto before = static_cast<unsigned char>(stem[i - 1]);
            const bool wordEnds = std::islower(before) || std::isdigit(before);
            const bool acronymEnds = std::isupper(before) && i + 1 < stem.size() &&
                                     std::islower(static_cast<unsigned char>(stem[i + 1]));
            if (wordEnds || acronymEnds)
                out += '_';
        }
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

} // namespace zds4::model
