// What the simulated controller answers to each mnemonic: every row of the
// library's setting, buffered-data and limit-data tables, with the target it
// belongs to and what it does beyond storing a value. Mnemonics and limits
// come from those tables only.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zds4::sim {

enum class Engine : uint8_t { Integer, Real, Long, DualOutput, BufferData, LimitData };

// Which targets a setting lives on: head "1"/"2", output "3"/"4", common "5", system "0".
enum class Scope : uint8_t { Head, Output, Common, System };

enum class Role : uint8_t {
    Stored,          // a plain setting: reads give what writes stored
    Acknowledged,    // a command that is accepted and has no lasting effect
    MeasureValue,    // current measurement value of an output
    LightIntensity,  // received light intensity of a head
    AlarmState,
    StrobeState,
    HighState,
    GoState,
    LowState,
    ExtOut1State,
    ExtOut2State,
    OutConfigCopy,   // copies the output settings between OUT1 and OUT2
    MemoryChange,    // the active memory bank
    MemoryCopySource,
    MemoryCopyDestination,
    MemoryCopyCommand,
    MemoryInitialize,
    MemorySave,
    BufferingOperation, // 1 starts buffering, 0 stops it
    BufferState,
    FinalDataPoint,
    TriggerCount,
    JudgeCount,      // points beyond one limit-data set (index in `set`)
    BothMeasureValues,  // dual-output row 0
    BothOutputsAll,     // dual-output row 1
    BufferNormal,
    BufferRapid,
    BufferBinary,
    LimitData,       // one of the four limit-data sets (index in `set`)
};

struct Setting {
    Engine engine;
    uint8_t row;
    Scope scope;
    Role role;
    uint8_t set;          // limit-data set of JudgeCount and LimitData rows
    const char *read;     // nullptr: cannot be read
    const char *write;    // nullptr: cannot be written
    int64_t minimum;      // integer units; millionths for real rows
    int64_t maximum;
    int64_t initial;      // value after initialisation
    uint32_t dataLength;  // reply data of the dual-output rows
};

// A mnemonic resolved to its setting and direction.
struct Command {
    const Setting *setting = nullptr;
    bool write = false;
};

class Catalogue {
public:
    static const Catalogue &instance();

    Command find(std::string_view mnemonic) const;
    const std::vector<Setting> &settings() const { return settings_; }
    size_t indexOf(const Setting &s) const { return static_cast<size_t>(&s - settings_.data()); }
    // The setting of a given table row, or nullptr.
    const Setting *at(Engine engine, uint8_t row) const;
    // The setting that a mnemonic reads or writes; it must be one of the tables'.
    const Setting &named(std::string_view mnemonic) const;

private:
    Catalogue();
    std::vector<Setting> settings_;
    std::array<int16_t, 26 * 26 * 26> byMnemonic_{}; // setting * 2 + write, or -1
};

// Target characters that a scope answers on.
bool servesTarget(Scope scope, char target);

} // namespace zds4::sim
