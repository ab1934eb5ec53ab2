#include "simulator/core/catalogue.h"

#include <cmath>

#include "buffer/buffer_tables.h"
#include "exchange/setting_tables.h"

namespace zds4::sim {
namespace {

// What each table row is to the controller: its scope and, where it does more
// than hold a value, its role. Rows not named here are stored settings of the
// scope their range gives (see scopeOfIntegerRow and friends).
struct RowUse {
    uint8_t row;
    Role role;
    uint8_t set = 0;
};

constexpr RowUse kIntegerRoles[] = {
    {7, Role::Acknowledged},       // calibration command
    {9, Role::LightIntensity},
    {24, Role::Acknowledged},      // analogue scaling command
    {29, Role::AlarmState},
    {30, Role::StrobeState},
    {31, Role::HighState},
    {32, Role::GoState},
    {33, Role::LowState},
    {34, Role::ExtOut1State},
    {35, Role::ExtOut2State},
    {41, Role::OutConfigCopy},
    {43, Role::MemoryChange},
    {44, Role::MemoryCopySource},
    {45, Role::MemoryCopyDestination},
    {46, Role::MemoryCopyCommand},
    {47, Role::MemoryInitialize},
    {48, Role::MemorySave},
    {67, Role::BufferingOperation},
    {68, Role::BufferState},
    {69, Role::FinalDataPoint},
    {70, Role::JudgeCount, 0},
    {71, Role::JudgeCount, 1},
    {72, Role::JudgeCount, 2},
    {73, Role::JudgeCount, 3},
    {80, Role::TriggerCount},
};

Scope scopeOfIntegerRow(unsigned row) {
    if (row <= 9 || row == 74 || row == 76 || (row >= 81 && row <= 85))
        return Scope::Head;
    if ((row >= 10 && row <= 35) || row == 62 || (row >= 68 && row <= 73) || row == 80)
        return Scope::Output;
    if ((row >= 36 && row <= 40) || (row >= 56 && row <= 61) || row == 75)
        return Scope::Common;
    return Scope::System; // 41-55, 63-67, 77-79
}

Scope scopeOfRealRow(unsigned row) { return row <= 3 ? Scope::Head : Scope::Output; }
Scope scopeOfLongRow(unsigned row) { return row <= 2 ? Scope::Output : Scope::Common; }

// Values after initialisation where the lowest value would not be a sensible
// start: sampling cycle 200 us, a store count of 1000, unit operation
// coefficient and refractive index, judgment limits of +-10.
struct Initial {
    Engine engine;
    uint8_t row;
    int64_t value;
};
constexpr Initial kInitials[] = {
    {Engine::Integer, 36, 3},
    {Engine::Integer, 59, 1000},
    {Engine::Real, 4, 1000000},
    {Engine::Real, 8, 10000000},
    {Engine::Real, 9, -10000000},
    {Engine::Real, 19, 1000000},
};

int64_t millionths(double v) { return std::llround(v * 1e6); }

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

const Catalogue &Catalogue::instance() {
    static const Catalogue catalogue;
    return catalogue;
}

Catalogue::Catalogue() {
    auto add = [this](Setting s) {
        for (const Initial &i : kInitials)
            if (i.engine == s.engine && i.row == s.row)
                s.initial = i.value;
        if (s.initial < s.minimum)
            s.initial = s.minimum;
        if (s.initial > s.maximum)
            s.initial = s.maximum;
        settings_.push_back(s);
    };
    for (size_t r = 0; r < exchange::kIntegerSettings.size(); ++r) {
        const auto &row = exchange::kIntegerSettings[r];
        Setting s{Engine::Integer, static_cast<uint8_t>(r), scopeOfIntegerRow(static_cast<unsigned>(r)),
                  Role::Stored, 0, row.read, row.write, row.minimum, row.maximum, 0, 5};
        for (const RowUse &use : kIntegerRoles)
            if (use.row == r) {
                s.role = use.role;
                s.set = use.set;
            }
        add(s);
    }
    for (size_t r = 0; r < exchange::kRealSettings.size(); ++r) {
        const auto &row = exchange::kRealSettings[r];
        add({Engine::Real, static_cast<uint8_t>(r), scopeOfRealRow(static_cast<unsigned>(r)),
             row.write ? Role::Stored : Role::MeasureValue, 0, row.read, row.write, millionths(row.minimum),
             millionths(row.maximum), 0, 11});
    }
    for (size_t r = 0; r < exchange::kLongSettings.size(); ++r) {
        const auto &row = exchange::kLongSettings[r];
        add({Engine::Long, static_cast<uint8_t>(r), scopeOfLongRow(static_cast<unsigned>(r)), Role::Stored, 0,
             row.read, row.write, row.minimum, row.maximum, 0, 11});
    }
    for (size_t r = 0; r < exchange::kDualOutputSettings.size(); ++r) {
        const auto &row = exchange::kDualOutputSettings[r];
        add({Engine::DualOutput, static_cast<uint8_t>(r), Scope::Common,
             r == 0 ? Role::BothMeasureValues : Role::BothOutputsAll, 0, row.read, nullptr,
             millionths(row.minimum), millionths(row.maximum), 0, row.dataLength});
    }
    constexpr Role kBufferRoles[] = {Role::BufferNormal, Role::BufferRapid, Role::BufferBinary};
    static_assert(buffer::kNormalRow == 0 && buffer::kRapidRow == 1 && buffer::kBinaryRow == 2);
    for (size_t r = 0; r < buffer::kBufferDataTable.size(); ++r) {
        const auto &row = buffer::kBufferDataTable[r];
        add({Engine::BufferData, static_cast<uint8_t>(r), Scope::Output, kBufferRoles[r], 0, row.mnemonic,
             nullptr, row.lowestPoint, row.highestPoint, row.lowestPoint, 0});
    }
    for (size_t r = 0; r < buffer::kLimitDataTable.size(); ++r) {
        const auto &row = buffer::kLimitDataTable[r];
        add({Engine::LimitData, static_cast<uint8_t>(r), Scope::System, Role::LimitData, static_cast<uint8_t>(r),
             row.readMnemonic, row.writeMnemonic, row.lowestPoint, row.highestPoint, row.lowestPoint, 0});
    }

    byMnemonic_.fill(-1);
    for (size_t i = 0; i < settings_.size(); ++i) {
        if (settings_[i].read)
            byMnemonic_[static_cast<size_t>(mnemonicIndex(settings_[i].read))] = static_cast<int16_t>(i * 2);
        if (settings_[i].write)
            byMnemonic_[static_cast<size_t>(mnemonicIndex(settings_[i].write))] = static_cast<int16_t>(i * 2 + 1);
    }
}

Command Catalogue::find(std::string_view mnemonic) const {
    const int index = mnemonicIndex(mnemonic);
    if (index < 0 || byMnemonic_[static_cast<size_t>(index)] < 0)
        return {};
    const int16_t entry = byMnemonic_[static_cast<size_t>(index)];
    return {&settings_[static_cast<size_t>(entry / 2)], (entry & 1) != 0};
}

const Setting *Catalogue::at(Engine engine, uint8_t row) const {
    for (const Setting &s : settings_)
        if (s.engine == engine && s.row == row)
            return &s;
    return nullptr;
}

} // namespace zds4::sim
