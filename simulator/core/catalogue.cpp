/*
 * Builds the simulator's single table of commands from the protocol tables shared with the
 * library. The constructor turns table rows into settings with a scope, a role, limits and a start
 * value, then indexes them by mnemonic. The scope comes from the function list and the role of an
 * integer row from kIntegerRoles. Afterwards find() resolves a request's mnemonic to a setting and
 * a direction, and servesTarget() tells whether the setting answers on the requested target. The
 * table does not change after construction, so pointers into it stay valid.
 */
#include "zds4_sim/catalogue.h"

#include <cmath>
#include <cstdlib>

#include "protocol/buffer_tables.h"
#include "protocol/setting_tables.h"

namespace zds4::sim {
namespace {

// What an integer row is to the controller where it does more than hold a
// value, named by one of its mnemonics. Rows not named here are stored settings.
struct RowUse {
    const char *mnemonic;
    Role role;
    uint8_t set = 0;
};

// Either mnemonic of a row may stand here, since names() compares with both. The third value tells
// apart rows that share a role, as with the four judge counts.
constexpr RowUse kIntegerRoles[] = {
    {"WCE", Role::Acknowledged}, // calibration command
    {"RID", Role::LightIntensity},
    {"WAS", Role::Acknowledged}, // analogue scaling command
    {"ROA", Role::AlarmState},
    {"ROB", Role::StrobeState},
    {"RHI", Role::HighState},
    {"RGO", Role::GoState},
    {"RLO", Role::LowState},
    {"REX", Role::ExtOut1State},
    {"RFX", Role::ExtOut2State},
    {"WOC", Role::OutConfigCopy},
    {"WMC", Role::MemoryChange},
    {"WSF", Role::MemoryCopySource},
    {"WDF", Role::MemoryCopyDestination},
    {"WCF", Role::MemoryCopyCommand},
    {"WIN", Role::MemoryInitialize},
    {"WWR", Role::MemorySave},
    {"WBS", Role::BufferingOperation},
    {"RTS", Role::BufferState},
    {"RLD", Role::FinalDataPoint},
    {"RRA", Role::JudgeCount, 0},
    {"RRB", Role::JudgeCount, 1},
    {"RRZ", Role::JudgeCount, 2},
    {"RRY", Role::JudgeCount, 3},
    {"RLE", Role::TriggerCount},
};

constexpr bool names(const char *mnemonic, const char *read, const char *write) {
    const std::string_view m(mnemonic);
    // The null tests come first because a row may lack one direction, and a string view must not
    // be compared with a null pointer.
    return (read && m == read) || (write && m == write);
}

// Checked while compiling, so a misspelt mnemonic stops the build instead of leaving its row a
// plain stored setting.
constexpr bool everyRoleNamesARow() {
    for (const RowUse &use : kIntegerRoles)
        if (exchange::rowNamed(exchange::kIntegerSettings, use.mnemonic) < 0)
            return false;
    return true;
}
static_assert(everyRoleNamesARow(), "a role names a mnemonic that no integer row has");

// Which target each row answers on comes from the library's one list of
// functions (name, engine, row, target): the simulator serves a row where the
// library sends it. The memory copy's entry stands for its three rows.
namespace listed {
// These names repeat the engine and kind words of the function list, so that the macro below can
// turn them into values. A new kind in the list does not compile until its row count is added
// here.
constexpr Engine Integer = Engine::Integer, Real = Engine::Real, Long = Engine::Long, Dual = Engine::DualOutput;
constexpr uint8_t IndexedReadWrite = 1, IndexedRead = 1, UncheckedRead = 1, IndexedByValue = 1, FixedReadWrite = 1,
                  FixedWrite = 1, DualRead = 1, MemCopy = 3;
} // namespace listed

struct ListedRows {
    Engine engine;
    uint8_t firstRow;
    uint8_t rows;
    char target;
};

constexpr ListedRows kListedRows[] = {
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) {listed::engine, row, listed::kind, target},
#include "protocol/functions.inc"
};

// The list gives the first target of a scope, while servesTarget() also accepts the second: '1'
// here covers '1' and '2', and '3' covers '3' and '4'.
Scope scopeOfTarget(char target) {
    switch (target) {
    case '1': return Scope::Head;
    case '3': return Scope::Output;
    case '5': return Scope::Common;
    default: return Scope::System;
    }
}

Scope scopeOfRow(Engine engine, size_t row) {
    for (const ListedRows &l : kListedRows)
        if (l.engine == engine && row >= l.firstRow && row < static_cast<size_t>(l.firstRow) + l.rows)
            return scopeOfTarget(l.target);
    return Scope::System; // not reached: every row has its function
}

// Values after initialisation where the lowest value would not be a sensible
// start: sampling cycle 200 us, a store count of 1000, unit operation
// coefficient and refractive index, judgment limits of +-10.
struct Initial {
    const char *mnemonic;
    int64_t value;
};
constexpr Initial kInitials[] = {
    {"WSP", 3}, {"WBC", 1000}, {"WGR", 1000000}, {"WHL", 10000000}, {"WLL", -10000000}, {"WMK", 1000000},
};

constexpr bool everyInitialNamesARow() {
    for (const Initial &i : kInitials)
        if (exchange::rowNamed(exchange::kIntegerSettings, i.mnemonic) < 0 &&
            exchange::rowNamed(exchange::kRealSettings, i.mnemonic) < 0)
            return false;
    return true;
}
static_assert(everyInitialNamesARow(), "an initial value names a mnemonic that no row has");

// Real values are kept as whole millionths, so 1.5 becomes 1500000 and comparisons with limits are
// exact.
int64_t millionths(double v) { return std::llround(v * 1e6); }

// Reads three capitals as a base-26 number: "AAA" is 0, "AAB" is 1 and "ZZZ" is 17575. Other
// lengths or characters give -1, which find() reports as an unknown command.
int mnemonicIndex(std::string_view m) {
    if (m.size() != 3)
        return -1;
    int index = 0;
    for (char c : m) {
        if (c < 'A' || c > 'Z')
            return -1;
        index = index * 26 + (c - 'A');
    }
    return index;
}

} // namespace

bool servesTarget(Scope scope, char target) {
    switch (scope) {
    case Scope::Head: return target == '1' || target == '2';
    case Scope::Output: return target == '3' || target == '4';
    case Scope::Common: return target == '5';
    case Scope::System: return target == '0';
    }
    return false;
}

// Built on the first call and shared from then on; the language makes that first construction safe
// across threads.
const Catalogue &Catalogue::instance() {
    static const Catalogue catalogue;
    return catalogue;
}

Catalogue::Catalogue() {
    auto add = [this](Setting s) {
        for (const Initial &i : kInitials)
            if (names(i.mnemonic, s.read, s.write))
                s.initial = i.value;
        // The start value, 0 unless kInitials names the row, is pulled into the row's range: with
        // limits of 1 to 9 a 0 becomes 1.
        if (s.initial < s.minimum)
            s.initial = s.minimum;
        if (s.initial > s.maximum)
            s.initial = s.maximum;
        settings_.push_back(s);
    };
    for (size_t r = 0; r < exchange::kIntegerSettings.size(); ++r) {
        const auto &row = exchange::kIntegerSettings[r];
        Setting s{Engine::Integer, static_cast<uint8_t>(r), scopeOfRow(Engine::Integer, r),
                  Role::Stored, 0, row.read, row.write, row.minimum, row.maximum, 0, 5};
        for (const RowUse &use : kIntegerRoles)
            if (names(use.mnemonic, row.read, row.write)) {
                s.role = use.role;
                s.set = use.set;
            }
        add(s);
    }
    for (size_t r = 0; r < exchange::kRealSettings.size(); ++r) {
        const auto &row = exchange::kRealSettings[r];
        // A real row without a write mnemonic is a measured value, computed when it is read
        // instead of stored.
        add({Engine::Real, static_cast<uint8_t>(r), scopeOfRow(Engine::Real, r),
             row.write ? Role::Stored : Role::MeasureValue, 0, row.read, row.write, millionths(row.minimum),
             millionths(row.maximum), 0, 11});
    }
    for (size_t r = 0; r < exchange::kLongSettings.size(); ++r) {
        const auto &row = exchange::kLongSettings[r];
        add({Engine::Long, static_cast<uint8_t>(r), scopeOfRow(Engine::Long, r), Role::Stored, 0,
             row.read, row.write, row.minimum, row.maximum, 0, 11});
    }
    for (size_t r = 0; r < exchange::kDualOutputSettings.size(); ++r) {
        const auto &row = exchange::kDualOutputSettings[r];
        add({Engine::DualOutput, static_cast<uint8_t>(r), scopeOfRow(Engine::DualOutput, r),
             r == 0 ? Role::BothMeasureValues : Role::BothOutputsAll, 0, row.read, nullptr,
             millionths(row.minimum), millionths(row.maximum), 0, row.dataLength});
    }
    // The roles are picked by row number, so their order must match the table; the assertion below
    // holds the two together.
    constexpr Role kBufferRoles[] = {Role::BufferNormal, Role::BufferRapid, Role::BufferBinary};
    static_assert(buffer::kNormalRow == 0 && buffer::kRapidRow == 1 && buffer::kBinaryRow == 2);
    for (size_t r = 0; r < buffer::kBufferDataTable.size(); ++r) {
        const auto &row = buffer::kBufferDataTable[r];
        add({Engine::BufferData, static_cast<uint8_t>(r), Scope::Output, kBufferRoles[r], 0, row.mnemonic,
             nullptr, row.lowestPoint, row.highestPoint, row.lowestPoint, 0});
    }
    for (size_t r = 0; r < buffer::kLimitDataTable.size(); ++r) {
        const auto &row = buffer::kLimitDataTable[r];
        // The row number doubles as the set number, by which the controller chooses the limit
        // texts and tells upper sets from lower ones.
        add({Engine::LimitData, static_cast<uint8_t>(r), Scope::System, Role::LimitData, static_cast<uint8_t>(r),
             row.readMnemonic, row.writeMnemonic, row.lowestPoint, row.highestPoint, row.lowestPoint, 0});
    }

    // An entry holds twice the setting's index, plus 1 for the write mnemonic, and -1 marks a free
    // place. Entry 7 therefore means setting 3, write. Table mnemonics must be three capitals,
    // because the index is used here without a test. If two rows shared a mnemonic, the later one
    // would win.
    byMnemonic_.fill(-1);
    for (size_t i = 0; i < settings_.size(); ++i) {
        if (settings_[i].read)
            byMnemonic_[static_cast<size_t>(mnemonicIndex(settings_[i].read))] = static_cast<int16_t>(i * 2);
        if (settings_[i].write)
            byMnemonic_[static_cast<size_t>(mnemonicIndex(settings_[i].write))] = static_cast<int16_t>(i * 2 + 1);
    }
}

// An unknown or malformed mnemonic gives a command without a setting, which callers must test
// before use.
Command Catalogue::find(std::string_view mnemonic) const {
    const int index = mnemonicIndex(mnemonic);
    if (index < 0 || byMnemonic_[static_cast<size_t>(index)] < 0)
        return {};
    const int16_t entry = byMnemonic_[static_cast<size_t>(index)];
    return {&settings_[static_cast<size_t>(entry / 2)], (entry & 1) != 0};
}

// Meant for mnemonics fixed in the code; text from a request goes through find(), which does not
// abort.
const Setting &Catalogue::named(std::string_view mnemonic) const {
    const Command command = find(mnemonic);
    if (!command.setting)
        std::abort(); // a mnemonic the model relies on is missing from the tables
    return *command.setting;
}

const Setting *Catalogue::at(Engine engine, uint8_t row) const {
    for (const Setting &s : settings_)
        if (s.engine == engine && s.row == row)
            return &s;
    return nullptr;
}

} // namespace zds4::sim
