/*
 * Builds the table of callable functions at compile time from the library's own list and answers
 * questions about its entries. Each entry carries an adapter, so functions with different argument
 * lists are called through one signature with a CallValue. Names, kinds and engines come from the
 * table, while mnemonics, limits and record lengths come from the interface model, whose rows are
 * looked up once and then matched by position. Name searches ignore case and the prefix, and
 * suggestions ranks near misses when findFunction has no match.
 */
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

// Picks the field whose type matches the engine. The branches are resolved at compile time, which
// is what lets one function return references to different types.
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
    // Only the branch for K is compiled. With a plain if, the other calls would have to fit Fn's
    // argument list as well and the build would fail. Kinds that take no index or direction ignore
    // those arguments.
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

// Each line of functions.inc becomes one entry: #name gives the text and &name the exported
// function the adapter is built for. A new line there also means changing the count asserted
// below.
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind)                                                    \
    FunctionInfo{#name, ordinal, Engine::engine, row, target, Kind::kind, &invoke<Kind::kind, Engine::engine, &name>},
constexpr FunctionInfo kFunctions[] = {
#include "protocol/functions.inc"
};
static_assert(std::size(kFunctions) == 110, "the 110 setting, state and action functions");
// The adapter hands over v.record without its size, so a record longer than the array would be
// written past its end.
static_assert(sizeof(CallValue::record) >= std::max(exchange::kDualOutputSettings[0].dataLength,
                                                    exchange::kDualOutputSettings[1].dataLength),
              "a dual read's record fits");

// The model's rows in the order of kFunctions, found once.
std::vector<const model::Setting *> modelRows() {
    std::vector<const model::Setting *> rows;
    // Each name in the table must have a setting in the model, as the result is dereferenced
    // unchecked. The pointers are kept until the program ends, so the model has to live that long.
    for (const FunctionInfo &f : kFunctions)
        rows.push_back(&*model::builtInterface().find(f.name)->setting);
    return rows;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be; hence the cast to unsigned char.
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view withoutPrefix(std::string_view name) {
    // A bare "ZDS4_" is left whole, so the prefix alone does not turn into an empty name.
    if (name.size() > 5 && lower(name.substr(0, 5)) == "zds4_")
        name.remove_prefix(5);
    return name;
}

// Counts the insertions, deletions and replacements that turn a into b, keeping a single row of
// the usual table. For "ab" and "b" the row goes from 0 1 to 1 1 and then to 2 1, so the distance
// is 1.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal.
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

const model::Setting &FunctionInfo::setting() const {
    static const std::vector<const model::Setting *> rows = modelRows();
    // The place in the table is found by pointer subtraction, so this works only on entries of
    // kFunctions itself. Pass a FunctionInfo by reference: a copy would give a meaningless
    // position.
    return *rows[static_cast<size_t>(this - kFunctions)];
}

bool FunctionInfo::readable() const {
    switch (kind) {
    // These kinds have no way to hand a value back: their calls take no direction, or take the
    // number by value. They are refused whatever mnemonics the row holds.
    case Kind::FixedWrite:
    case Kind::MemCopy:
    case Kind::IndexedByValue: return false;
    default: return !setting().read.empty();
    }
}

bool FunctionInfo::writable() const {
    switch (kind) {
    case Kind::IndexedRead:
    case Kind::UncheckedRead:
    case Kind::DualRead: return false;
    case Kind::MemCopy: return true;
    default: return !setting().write.empty();
    }
}

uint32_t FunctionInfo::recordLength() const { return setting().recordLength; }

std::vector<Limits> FunctionInfo::limits() const {
    if (engine == Engine::Dual)
        return {}; // a record to read, no value to check
    std::vector<Limits> out;
    for (const model::Limit &l : setting().limits)
        out.push_back({l.minimum, l.maximum});
    return out;
}

std::span<const FunctionInfo> functions() { return kFunctions; }

// The pointer refers to the static table and stays valid for the whole run; it is null when no
// name matches.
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
    // Longer names may contain more typos: 20 letters allow 5 edits, while 11 or fewer allow 2.
    const size_t allowed = std::max<size_t>(2, wanted.size() / 4);
    for (const FunctionInfo &f : kFunctions) {
        const std::string candidate = lower(f.shortName());
        // A fragment of a longer name ("setupmode") is as good as a small typo.
        const bool fragment = wanted.size() >= 4 && candidate.find(wanted) != std::string::npos;
        // The distance is at least the difference in length: a name of a megabyte costs no edit table.
        const size_t apart = wanted.size() > candidate.size() ? wanted.size() - candidate.size()
                                                              : candidate.size() - wanted.size();
        if (!fragment && apart > allowed)
            continue;
        size_t d = editDistance(wanted, candidate);
        // A fragment's distance is capped at 2, which allowed never falls below, so it is always
        // kept. A 9-letter fragment of a 20-letter name is 11 edits away and would otherwise be
        // dropped.
        if (fragment)
            d = std::min<size_t>(d, 2);
        if (d <= allowed)
            scored.emplace_back(d, std::string(f.shortName()));
    }
    // The stable sort keeps names at equal distance in table order, so the same typo gives the
    // same three suggestions.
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

// The dual reads get an empty text, in line with limits(), which has no entries for them.
std::string limitsText(const FunctionInfo &f) { return f.engine == Engine::Dual ? "" : model::limitsText(f.setting()); }

std::string formatLimit(Engine e, double v) { return model::limitText(e, v); }

} // namespace zds4::cli
