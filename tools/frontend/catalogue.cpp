#include "catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <type_traits>

// The library's own tables: the one list of functions and the setting rows.
#include "protocol/setting_tables.h"

namespace zds4::cli {
namespace {

template <Engine E>
auto &valueOf(CallValue &v) {
    if constexpr (E == Engine::Integer)
        return v.integer;
    else if constexpr (E == Engine::Real)
        return v.real;
    else
        return v.longValue;
}

// One adapter per function, chosen by its kind and engine; the exported
// function itself is called through the public header.
template <Kind K, Engine E, auto Fn>
uint32_t invoke(ZDS4_HANDLE h, uint32_t index, uint32_t io, CallValue &v, bool bcc) {
    if constexpr (K == Kind::IndexedReadWrite)
        return Fn(h, index, io, &valueOf<E>(v), bcc);
    else if constexpr (K == Kind::IndexedRead || K == Kind::UncheckedRead)
        return Fn(h, index, &valueOf<E>(v), bcc);
    else if constexpr (K == Kind::IndexedByValue)
        return Fn(h, index, io, v.integer, bcc);
    else if constexpr (K == Kind::FixedReadWrite)
        return Fn(h, io, &valueOf<E>(v), bcc);
    else if constexpr (K == Kind::FixedWrite)
        return Fn(h, &valueOf<E>(v), bcc);
    else if constexpr (K == Kind::DualRead)
        return Fn(h, v.record, bcc);
    else
        return Fn(h, v.memCopy, bcc);
}

#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind)                                                    \
    FunctionInfo{#name, ordinal, Engine::engine, row, target, Kind::kind, &invoke<Kind::kind, Engine::engine, &name>},
constexpr FunctionInfo kFunctions[] = {
#include "protocol/functions.inc"
};
static_assert(std::size(kFunctions) == 110, "the 110 setting, state and action functions");
static_assert(sizeof(CallValue::record) >= std::max(exchange::kDualOutputSettings[0].dataLength,
                                                    exchange::kDualOutputSettings[1].dataLength),
              "a dual read's record fits");

const char *readMnemonic(const FunctionInfo &f) {
    switch (f.engine) {
    case Engine::Integer: return exchange::kIntegerSettings.at(f.row).read;
    case Engine::Real: return exchange::kRealSettings.at(f.row).read;
    case Engine::Long: return exchange::kLongSettings.at(f.row).read;
    case Engine::Dual: return exchange::kDualOutputSettings.at(f.row).read;
    }
    return nullptr;
}

const char *writeMnemonic(const FunctionInfo &f) {
    switch (f.engine) {
    case Engine::Integer: return exchange::kIntegerSettings.at(f.row).write;
    case Engine::Real: return exchange::kRealSettings.at(f.row).write;
    case Engine::Long: return exchange::kLongSettings.at(f.row).write;
    case Engine::Dual: return nullptr;
    }
    return nullptr;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view withoutPrefix(std::string_view name) {
    if (name.size() > 5 && lower(name.substr(0, 5)) == "zds4_")
        name.remove_prefix(5);
    return name;
}

size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

} // namespace

IndexKind FunctionInfo::index() const {
    switch (kind) {
    case Kind::IndexedReadWrite:
    case Kind::IndexedRead:
    case Kind::UncheckedRead:
    case Kind::IndexedByValue: return target == '1' ? IndexKind::Head : IndexKind::Out;
    default: return IndexKind::None;
    }
}

bool FunctionInfo::readable() const {
    switch (kind) {
    case Kind::FixedWrite:
    case Kind::MemCopy:
    case Kind::IndexedByValue: return false;
    default: return readMnemonic(*this) != nullptr;
    }
}

bool FunctionInfo::writable() const {
    switch (kind) {
    case Kind::IndexedRead:
    case Kind::UncheckedRead:
    case Kind::DualRead: return false;
    case Kind::MemCopy: return true;
    default: return writeMnemonic(*this) != nullptr;
    }
}

uint32_t FunctionInfo::recordLength() const {
    return engine == Engine::Dual ? exchange::kDualOutputSettings.at(row).dataLength : 0;
}

std::vector<Limits> FunctionInfo::limits() const {
    switch (engine) {
    case Engine::Integer: {
        std::vector<Limits> out;
        const uint32_t rows = kind == Kind::MemCopy ? 3 : 1; // the copy writes three consecutive rows
        for (uint32_t r = row; r < row + rows; ++r) {
            const auto &s = exchange::kIntegerSettings.at(r);
            out.push_back({static_cast<double>(s.minimum), static_cast<double>(s.maximum)});
        }
        return out;
    }
    case Engine::Real: {
        const auto &s = exchange::kRealSettings.at(row);
        return {{s.minimum, s.maximum}};
    }
    case Engine::Long: {
        const auto &s = exchange::kLongSettings.at(row);
        return {{static_cast<double>(s.minimum), static_cast<double>(s.maximum)}};
    }
    case Engine::Dual: return {};
    }
    return {};
}

std::span<const FunctionInfo> functions() { return kFunctions; }

const FunctionInfo *findFunction(std::string_view name) {
    const std::string wanted = lower(withoutPrefix(name));
    for (const FunctionInfo &f : kFunctions)
        if (lower(f.shortName()) == wanted)
            return &f;
    return nullptr;
}

std::vector<std::string> suggestions(std::string_view name) {
    const std::string wanted = lower(withoutPrefix(name));
    std::vector<std::pair<size_t, std::string>> scored;
    for (const FunctionInfo &f : kFunctions) {
        const std::string candidate = lower(f.shortName());
        size_t d = editDistance(wanted, candidate);
        // A fragment of a longer name ("setupmode") is as good as a small typo.
        if (wanted.size() >= 4 && candidate.find(wanted) != std::string::npos)
            d = std::min<size_t>(d, 2);
        if (d <= std::max<size_t>(2, wanted.size() / 4))
            scored.emplace_back(d, std::string(f.shortName()));
    }
    std::stable_sort(scored.begin(), scored.end(), [](auto &a, auto &b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < scored.size() && i < 3; ++i)
        out.push_back(scored[i].second);
    return out;
}

const char *engineName(Engine e) {
    switch (e) {
    case Engine::Integer: return "integer";
    case Engine::Real: return "real";
    case Engine::Long: return "long";
    case Engine::Dual: return "dual";
    }
    return "?";
}

const char *directionName(const FunctionInfo &f) {
    if (f.readable() && f.writable())
        return "read/write";
    return f.readable() ? "read" : "write";
}

std::string limitsText(const FunctionInfo &f) {
    std::string text;
    for (const Limits &l : f.limits()) {
        if (!text.empty())
            text += ", ";
        text += formatLimit(f.engine, l.minimum) + " to " + formatLimit(f.engine, l.maximum);
    }
    return text;
}


std::string formatLimit(Engine e, double v) {
    char text[32];
    if (e == Engine::Real) {
        std::snprintf(text, sizeof text, "%.6f", v);
        std::string s = text;
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

} // namespace zds4::cli
