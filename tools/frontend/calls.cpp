/*
 * Carries one call from the user's text to the device and back. A caller gets the function from
 * lookUp, its index from chooseIndex and its value from parseValue, checks the direction with
 * requireReadable or requireWritable, and then uses readSetting or writeSetting; these two do not
 * check the direction themselves. Mistakes visible in the text throw a usage Failure before the
 * device is touched. Limits are left to the library, and only after it refuses a call does
 * refusalDetail look for the cause.
 */
#include "calls.h"

#include "errors.h"
#include "values.h"
#include "zds4_facts/point_widths.h"

namespace zds4::cli {
namespace {

const char *indexOption(IndexKind k) { return k == IndexKind::Head ? "--head" : "--out"; }

// Why the library may have refused a call with "invalid parameter", as far as the tool can tell.
std::string refusalDetail(const FunctionInfo &f, uint32_t index, const CallValue &v, bool writing) {
    // The index is checked first because it can be at fault in reads as well as writes. Index 2 on
    // an output function gives "output 2 does not exist (0 or 1)".
    if (f.index() != IndexKind::None && f.kind != Kind::UncheckedRead && index > 1)
        return std::string(f.index() == IndexKind::Head ? "head " : "output ") + std::to_string(index) +
               " does not exist (0 or 1)";
    if (!writing)
        return {};
    const std::vector<Limits> limits = f.limits();
    auto outside = [&](double value, const Limits &l) { return value < l.minimum || value > l.maximum; };
    switch (f.engine) {
    case Engine::Integer:
        // The memory copy keeps its value in memCopy and not in integer, so it must be handled
        // before the general integer check. Its limits stand in the order of the bytes: with 0 to
        // 15 for the first, a 16 there is reported as byte 1.
        if (f.kind == Kind::MemCopy) {
            for (size_t i = 0; i < 3; ++i)
                if (outside(v.memCopy[i], limits[i]))
                    return "byte " + std::to_string(i + 1) + " (" + std::to_string(v.memCopy[i]) + ") outside the limits " +
                           formatLimit(f.engine, limits[i].minimum) + " to " + formatLimit(f.engine, limits[i].maximum);
            return {};
        }
        if (outside(v.integer, limits[0]))
            return std::to_string(v.integer) + " is outside the limits " + limitsText(f);
        return {};
    case Engine::Long:
        // The library compares as unsigned numbers: every negative value is outside.
        if (v.longValue < 0 || outside(v.longValue, limits[0]))
            return std::to_string(v.longValue) + " is outside the limits " + limitsText(f);
        return {};
    case Engine::Real:
        if (outside(v.real, limits[0]))
            return formatReal(v.real) + " is outside the limits " + limitsText(f);
        return {};
    case Engine::Dual: return {};
    }
    return {};
}

// A call that failed; refused for what the user gave (an index or value outside its limits), it is bad input.
[[noreturn]] void refused(const FunctionInfo &f, uint32_t result, const std::string &userFault) {
    // Only an invalid parameter with a cause found in the user's input counts as a usage error.
    // Other result codes drop the detail, since the guess explains nothing about them. Both paths
    // rely on callFailed not returning.
    if (result == ZDS4_RESULT_INVALID_PARAMETER && !userFault.empty())
        callFailed(f.name, result, userFault, kExitUsage);
    callFailed(f.name, result, result == ZDS4_RESULT_INVALID_PARAMETER ? userFault : std::string());
}

} // namespace

const FunctionInfo &lookUp(const std::string &name) {
    if (const FunctionInfo *f = findFunction(name))
        return *f;
    std::string line = "zds4: unknown function " + name;
    const std::vector<std::string> near = suggestions(name);
    // Two names read "A or B", three read "A, B or C": the last one gets " or " and those between
    // get a comma.
    for (size_t i = 0; i < near.size(); ++i)
        line += (i == 0 ? "; did you mean " : i + 1 == near.size() ? " or " : ", ") + near[i];
    line += near.empty() ? " (zds4 functions lists them)" : "?";
    throw Failure(kExitUsage, line);
}

// The index the function takes, from the option that belongs to it.
uint32_t chooseIndex(const FunctionInfo &f, const IndexOptions &index) {
    const IndexKind k = f.index();
    if (k == IndexKind::None) {
        if (index.head || index.out)
            throw Failure(kExitUsage, std::string("zds4: ") + f.name + " takes neither --head nor --out");
        return 0;
    }
    const auto &given = k == IndexKind::Head ? index.head : index.out;
    const auto &other = k == IndexKind::Head ? index.out : index.head;
    // The wrong option is an error even when the right one is given too, so that it is not
    // silently ignored.
    if (other)
        throw Failure(kExitUsage, std::string("zds4: ") + f.name + " takes " + indexOption(k) + ", not " +
                                      indexOption(k == IndexKind::Head ? IndexKind::Out : IndexKind::Head));
    // A missing option means index 0. The range is not checked here, so a 2 passes and is left for
    // the library to judge.
    return given.value_or(0);
}

// Fills only the field that belongs to the function's kind or engine and leaves the rest of v as
// it was. bad always throws, so no case carries on with a value that failed to parse.
void parseValue(const FunctionInfo &f, const std::string &text, CallValue &v) {
    auto bad = [&](const char *what) {
        throw Failure(kExitUsage, "zds4: " + std::string(f.name) + " takes " + what + ", not \"" + text + "\"");
    };
    if (f.kind == Kind::MemCopy) {
        // source,destination,command
        size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t comma = text.find(',', start);
            // The first two parts must end in a comma and the third must not. "1,2,0" is cut at
            // starts 0, 2 and 4; "1,2" fails on the second part and "1,2,0,5" on the third.
            if ((i < 2) != (comma != std::string::npos))
                bad("SOURCE,DESTINATION,COMMAND");
            const auto n = parseUnsigned(std::string_view(text).substr(start, i < 2 ? comma - start : std::string::npos));
            // The bound of 255 only makes sure that the cast to a byte keeps the number; the
            // function's own limits may be tighter.
            if (!n || *n > 255)
                bad("SOURCE,DESTINATION,COMMAND");
            v.memCopy[i] = static_cast<uint8_t>(*n);
            start = comma + 1;
        }
        return;
    }
    switch (f.engine) {
    case Engine::Integer:
        if (const auto n = parseUnsigned(text))
            v.integer = *n;
        else
            bad("a whole number from 0");
        break;
    case Engine::Long:
        if (const auto n = parseSigned(text))
            v.longValue = *n;
        else
            bad("a whole number");
        break;
    case Engine::Real:
        if (const auto n = parseReal(text))
            v.real = *n;
        else
            bad("a number");
        break;
    case Engine::Dual: bad("no value"); break;
    }
}

std::vector<DualOutput> decodeDual(const FunctionInfo &f, const CallValue &v) {
    // Per output a measurement text, followed by six state characters in the longer record.
    const size_t block = f.recordLength() / 2;
    std::vector<DualOutput> outputs;
    for (size_t o = 0; o < 2; ++o) {
        // states points into v.record and is not a copy, so v must outlive the returned outputs.
        // The record length covers both outputs, and half of it is where the second one begins.
        const char *at = v.record + o * block;
        constexpr size_t text = facts::kMeasurementTextBytes;
        const auto m = fixedTextMillionths(std::string_view(at, text));
        // A text that is not a number is passed on as received instead of failing the read. A
        // block no longer than the text has no state characters, which gives the null pointer.
        outputs.push_back({m ? formatMillionths(*m) : std::string(at, text), block > text ? at + text : nullptr});
    }
    return outputs;
}


std::string valueText(const FunctionInfo &f, const CallValue &v) {
    // The engine selects the one field that the call filled; the others still hold their defaults.
    switch (f.engine) {
    case Engine::Integer: return std::to_string(v.integer);
    case Engine::Long: return std::to_string(v.longValue);
    case Engine::Real: return formatReal(v.real);
    case Engine::Dual: return {};
    }
    return {};
}

void requireReadable(const FunctionInfo &f) {
    if (!f.readable())
        throw Failure(kExitUsage, std::string("zds4: ") + f.name + " cannot be read (write only); use: zds4 set " +
                                      std::string(f.shortName()) + " VALUE");
}

void requireWritable(const FunctionInfo &f) {
    if (!f.writable())
        throw Failure(kExitUsage, std::string("zds4: ") + f.name + " cannot be written (read only); use: zds4 get " +
                                      std::string(f.shortName()));
}

CallValue readSetting(const Device &device, const FunctionInfo &f, uint32_t index) {
    CallValue v;
    // The value is not examined after a failed read, because the user did not supply one; only the
    // index can be blamed.
    if (const uint32_t r = f.invoke(device.handle(), index, ZDS4_READ, v, device.bcc()); r != 0)
        refused(f, r, refusalDetail(f, index, v, false));
    return v;
}

void writeSetting(const Device &device, const FunctionInfo &f, uint32_t index, const CallValue &v) {
    CallValue sent = v; // the engines take the value by pointer, also when writing
    // The explanation uses v and not sent, because the call receives sent by a non-const reference
    // and could have changed it.
    if (const uint32_t r = f.invoke(device.handle(), index, ZDS4_WRITE, sent, device.bcc()); r != 0)
        refused(f, r, refusalDetail(f, index, v, true));
}

} // namespace zds4::cli
