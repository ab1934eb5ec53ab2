/*
 * Joins the shared function list with the setting tables to give the Python generator one row per
 * function. functionRows() expands the list, and row() picks the table by engine, copies its
 * mnemonics and turns its limits into text. snakeCase() derives the Python method name from the C
 * name.
 */
#include "setting_rows.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "protocol/setting_tables.h"

namespace zds4::python {
namespace {

std::string limitText(std::string_view engine, double value) {
    char text[32];
    if (engine != "Real") {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    // The decimal point stops this loop, so zeros of the whole part survive: 10 goes from
    // "10.000000" to "10." and then to "10".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

Limit limit(std::string_view engine, double minimum, double maximum) {
    return {minimum, maximum, limitText(engine, minimum) + " to " + limitText(engine, maximum)};
}

// A null mnemonic in the tables marks a missing direction and becomes an empty string here.
std::string mnemonic(const char *m) { return m ? m : ""; }

FunctionRow row(int ordinal, const char *name, std::string_view engine, std::size_t index, char target,
                const char *kind) {
    using namespace zds4::exchange;
    FunctionRow f{ordinal, name, snakeCase(name), std::string(engine), kind, std::string(1, target), {}, {}, {}, false,
                  0};
    if (engine == "Integer" || engine == "Long") {
        // The memory copy writes three consecutive rows, one per byte.
        const std::size_t rows = f.kind == "MemCopy" ? 3 : 1;
        for (std::size_t r = index; r < index + rows; ++r) {
            const auto &s = engine == "Integer" ? kIntegerSettings.at(r) : kLongSettings.at(r);
            f.limits.push_back(limit(engine, s.minimum, s.maximum));
        }
        const auto &s = engine == "Integer" ? kIntegerSettings.at(index) : kLongSettings.at(index);
        f.read = mnemonic(s.read);
        f.write = mnemonic(s.write);
    } else if (engine == "Real") {
        const auto &s = kRealSettings.at(index);
        f.limits.push_back(limit(engine, s.minimum, s.maximum));
        f.read = mnemonic(s.read);
        f.write = mnemonic(s.write);
        f.threeDecimals = s.threeDecimals != 0;
    } else {
        const auto &s = kDualOutputSettings.at(index);
        // The limits are formatted as "Real" because the engine name "Dual" would otherwise drop
        // their decimals.
        f.limits.push_back(limit("Real", s.minimum, s.maximum));
        f.read = mnemonic(s.read);
        f.recordLength = s.dataLength;
    }
    return f;
}

} // namespace

std::string snakeCase(const std::string &name) {
    const std::string stem = name.rfind("ZDS4_", 0) == 0 ? name.substr(5) : name;
    std::string out;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const auto c = static_cast<unsigned char>(stem[i]);
        if (i > 0 && std::isupper(c)) {
            const auto before = static_cast<unsigned char>(stem[i - 1]);
            const bool wordEnds = std::islower(before) || std::isdigit(before);
            // The last capital of a run starts a new word when a small letter follows, so
            // "OUTConfig" becomes "out_config".
            const bool acronymEnds = std::isupper(before) && i + 1 < stem.size() &&
                                     std::islower(static_cast<unsigned char>(stem[i + 1]));
            if (wordEnds || acronymEnds)
                out += '_';
        }
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

std::vector<FunctionRow> functionRows() {
    std::vector<FunctionRow> rows;
// The parameter is called row_ because a parameter called row would also replace the name of the
// function called here.
#define ZDS4_FUNCTION(ordinal, name, engine, row_, target, kind) rows.push_back(row(ordinal, #name, #engine, row_, target, #kind));
#include "protocol/functions.inc"
    return rows;
}

} // namespace zds4::python
