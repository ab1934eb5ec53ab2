// What each setting, state and action function reads, writes or runs, and
// what its values are where that is known beyond the limits: the one table
// that the zds4 tool (zds4 functions --long), the Python package's docstrings
// and the reference (each function's brief begins with `setting`) share.
//
// The library itself gives a value no meaning beyond its row's limits; what a
// code of a mode or a selection picks is the controller's, and its manual
// says it. `values` is empty for those.
#pragma once

#include <array>
#include <string_view>

namespace zds4::protocol {

// One row of kSettingMeanings. The three fields are all string_view and the table fills them by
// position, so swapping two of them, here or in a row, still compiles and silently changes what
// readers get; keep the order function, setting, values. The table's rows are string literals,
// which live as long as the program, so their views may be kept. The table is declared for 110
// rows: one row more is a compile error, but raising the number without adding a row leaves a last
// row of empty views, which would match an empty name in settingMeaning.
struct SettingMeaning {
    // The lookup key of settingMeaning, compared letter for letter and with case, prefix included.
    // It must carry the spelling of the exported name as it stands, as in
    // ZDS4_HeadFloodLightAjust, ZDS4_CmnOffDaley or ZDS4_OutDegitalOutOnAlarm: respelling one here
    // makes the lookup of that function return nullptr. Keep the names distinct too, since a
    // second row with the same name would never be returned.
    std::string_view function; // exported name
    // A phrase to be read, not a key: "trigger delay" stands both for ZDS4_OutTriggerDelay and for
    // ZDS4_BufferTriggerDelay, so a row cannot be found by it. Some rows hold a noun phrase such
    // as "zero set", others a clause with a verb such as "saves all memory with the given
    // command", so text built around it must read well with both. Letter case is part of the
    // wording, as in measurement value A and correction value a. Where writing and reading do
    // different things, as for ZDS4_ExecMemChange, the phrase says both.
    std::string_view setting;  // what the function reads, writes or runs
    // Text for a person, not a range to check a value against; the limits are in the rows of
    // setting_tables.h. It may describe a single value, such as "a point number", or several, as
    // for ZDS4_ExecMemCopy. An empty view does not mean that no code is explained:
    // ZDS4_ExecBuffering names its 1 and 0 in the setting phrase, so the two fields are best shown
    // together.
    std::string_view values;   // what its values are, where known; else empty
};

// One row per function of the function list (a test holds them to it).
inline constexpr std::array<SettingMeaning, 110> kSettingMeanings{{
    {"ZDS4_HeadSetupMode", "installation mode", ""},
    {"ZDS4_HeadFloodLightAjust", "emission adjustment", ""},
    {"ZDS4_ExecFloodLight", "emitted light intensity search: a write starts it with the given command, a read loads its status", ""},
    {"ZDS4_HeadAlarmDelayTimes", "alarm delay times", ""},
    {"ZDS4_HeadOpticalFilter", "optical filter", ""},
    {"ZDS4_HeadMeasureWorkBasis", "measurement surface reference", ""},
    {"ZDS4_HeadDetectLevel", "detection level", ""},
    {"ZDS4_HeadCalibMeasureValueA", "calibration measurement value A", ""},
    {"ZDS4_HeadCalibCorrectValueA", "calibration correction value a", ""},
    {"ZDS4_HeadCalibMeasureValueB", "calibration measurement value B", ""},
    {"ZDS4_HeadCalibCorrectValueB", "calibration correction value b", ""},
    {"ZDS4_ExecCaliburation", "executes the calibration with the given command", ""},
    {"ZDS4_HeadLaserOff", "laser control", ""},
    {"ZDS4_GetLightWaveData", "received light intensity data", ""},
    {"ZDS4_HeadHMeasureMode", "measurement mode of the head", ""},
    {"ZDS4_HeadPeakSearchMinLevel", "peak recognition sensitivity", ""},
    {"ZDS4_HeadEmissionAdjustmentAreaA", "emission adjustment area a", ""},
    {"ZDS4_HeadEmissionAdjustmentAreaB", "emission adjustment area b", ""},
    {"ZDS4_HeadMedianFilter", "median filter", ""},
    {"ZDS4_HeadMeasuringRangePointA", "measuring range point a", ""},
    {"ZDS4_HeadMeasuringRangePointB", "measuring range point b", ""},
    {"ZDS4_OutPattern", "output selection", ""},
    {"ZDS4_OutMeasureWork", "output selection: transparent object", ""},
    {"ZDS4_OutReflectionCalc", "transparent object refractive index calculation", ""},
    {"ZDS4_OutReflectionRate", "transparent object refractive index", ""},
    {"ZDS4_OutZeroSet", "zero set", ""},
    {"ZDS4_OutTiming", "timing", ""},
    {"ZDS4_OutReset", "reset", ""},
    {"ZDS4_OutHold", "hold", ""},
    {"ZDS4_OutMeasureMode", "measurement mode", ""},
    {"ZDS4_OutTriggerSelect", "trigger selection", ""},
    {"ZDS4_OutOuterTriggerSelect", "outer trigger selection", ""},
    {"ZDS4_OutInnerTriggerEdge", "inner trigger edge", ""},
    {"ZDS4_OutInnerTriggerLevel", "inner trigger level", ""},
    {"ZDS4_OutInnerTriggerHis", "inner trigger hysteresis", ""},
    {"ZDS4_OutTriggerDelay", "trigger delay", ""},
    {"ZDS4_OutTriggerSampleTerm", "trigger sampling term", ""},
    {"ZDS4_OutCycleTriggerTerm", "cycle trigger term", ""},
    {"ZDS4_OutFilterSelect", "filter operation", ""},
    {"ZDS4_OutAverageTimes", "average times", ""},
    {"ZDS4_OutCutOffCycle", "cutoff frequency", ""},
    {"ZDS4_OutOffsetInput", "offset", ""},
    {"ZDS4_OutDecisionMax", "judgment output: upper limit value", ""},
    {"ZDS4_OutDecisionMin", "judgment output: lower limit value", ""},
    {"ZDS4_OutDecisionHisMax", "judgment output: upper limit hysteresis", ""},
    {"ZDS4_OutDecisionHisMin", "judgment output: lower limit hysteresis", ""},
    {"ZDS4_OutScalingMeasureValueA", "analogue scaling: measurement value A", ""},
    {"ZDS4_OutScalingVoltageValueA", "analogue scaling: voltage a", ""},
    {"ZDS4_OutScalingMeasureValueB", "analogue scaling: measurement value B", ""},
    {"ZDS4_OutScalingVoltageValueB", "analogue scaling: voltage b", ""},
    {"ZDS4_ExecAnalogScaling", "executes the analogue scaling with the given command", ""},
    {"ZDS4_OutAnalogOutOnAlarm", "analogue output selection at alarm", ""},
    {"ZDS4_OutFixedValueInput", "fixed value (analogue output)", ""},
    {"ZDS4_OutAnalogOutOnUnfixed", "analogue output while the data is not fixed", ""},
    {"ZDS4_OutDegitalOutOnAlarm", "digital output at alarm", ""},
    {"ZDS4_OutAlarmDelayChange", "alarm output delay change", ""},
    {"ZDS4_OutDispDigit", "number of digits of the measurement value", ""},
    {"ZDS4_OutSpan", "operation coefficient", ""},
    {"ZDS4_GetMeasureValue", "measurement value of the output", ""},
    {"ZDS4_GetAlarmState", "alarm output state", ""},
    {"ZDS4_GetStrobeState", "strobe state", ""},
    {"ZDS4_GetHighState", "judgment output HI state", ""},
    {"ZDS4_GetGoState", "judgment output GO state", ""},
    {"ZDS4_GetLowState", "judgment output LO state", ""},
    {"ZDS4_GetExtOut1State", "ExtOut1 state", ""},
    {"ZDS4_GetExtOut2State", "ExtOut2 state", ""},
    {"ZDS4_Get2OutMeasureValue", "measurement values of OUT1 and OUT2", ""},
    {"ZDS4_GetOutAll", "measurement value and six output states of OUT1 and of OUT2", ""},
    {"ZDS4_CmnSamplingCycle", "sampling cycle", ""},
    {"ZDS4_CmnPreventInterference", "interference prevention", ""},
    {"ZDS4_CmnTerminalInputCtrl", "terminal input control", ""},
    {"ZDS4_CmnTerminalInputChattering", "chattering prevention of the terminal input", ""},
    {"ZDS4_CmnAlarmOutChange", "alarm output change", ""},
    {"ZDS4_CmnOffDaley", "judgment output off delay", ""},
    {"ZDS4_ExecOutConfigCopy", "copies the settings between OUT1 and OUT2 with the given command", ""},
    {"ZDS4_SysMemChangePriority", "memory change priority", ""},
    {"ZDS4_ExecMemChange", "memory change: a write changes to the given memory number, a read loads its status", ""},
    {"ZDS4_ExecMemCopy", "memory copy", "three values: source memory number, destination memory number, copy command"},
    {"ZDS4_ExecMemInitialize", "initialises memory with the given command", ""},
    {"ZDS4_ExecMemSave", "saves all memory with the given command", ""},
    {"ZDS4_SysRs232cBaudrate", "RS-232C baud rate", ""},
    {"ZDS4_SysRs232cDataLen", "RS-232C data length", ""},
    {"ZDS4_SysRs232cParity", "RS-232C parity check", ""},
    {"ZDS4_SysMeasureUpdateCycle", "display update cycle of the measurement value", ""},
    {"ZDS4_SysConsoleStartNo", "console start-up screen", ""},
    {"ZDS4_SysConsolePanelLock", "console panel lock", ""},
    {"ZDS4_SysConsoleLanguage", "console language", ""},
    {"ZDS4_SysRs232cOutMode", "RS-232C output mode", ""},
    {"ZDS4_SysRs232cOutType", "RS-232C output type", ""},
    {"ZDS4_BufferingMode", "buffering mode", ""},
    {"ZDS4_BufferingType", "buffering type", ""},
    {"ZDS4_BufferingRate", "buffering rate", ""},
    {"ZDS4_BufferStoreNum", "number of points to store (accumulated amount)", "a number of points"},
    {"ZDS4_BufferSampleTriggerStoreNum", "sampling trigger accumulation amount", "a number of points"},
    {"ZDS4_BufferTriggerPoint", "trigger point", ""},
    {"ZDS4_BufferTriggerDelay", "trigger delay", ""},
    {"ZDS4_BufferSelfStop", "self stop", ""},
    {"ZDS4_BufferEventCondition", "trigger condition of the output", ""},
    {"ZDS4_BufferUpperLimit1JudgeCount", "judge count setting of upper limit 1", ""},
    {"ZDS4_BufferUpperLimit2JudgeCount", "judge count setting of upper limit 2", ""},
    {"ZDS4_BufferLowerLimit1JudgeCount", "judge count setting of lower limit 1", ""},
    {"ZDS4_BufferLowerLimit2JudgeCount", "judge count setting of lower limit 2", ""},
    {"ZDS4_ExecBuffering", "buffering operation: a write starts (1) or stops (0) it, a read loads it", ""},
    {"ZDS4_GetBufferState", "buffering state of the output", "3 once the configured number of points is stored"},
    {"ZDS4_GetBufferFinalDataPoint", "final data point of the output's buffering", "a point number"},
    {"ZDS4_GetBufferTriggerCount", "trigger count of the output", "a count"},
    {"ZDS4_GetUpperLimit1JudgeCount", "judge count of upper limit 1 for the output", ""},
    {"ZDS4_GetUpperLimit2JudgeCount", "judge count of upper limit 2 for the output", ""},
    {"ZDS4_GetLowerLimit1JudgeCount", "judge count of lower limit 1 for the output", ""},
    {"ZDS4_GetLowerLimit2JudgeCount", "judge count of lower limit 2 for the output", ""},
}};

// The row of a function by its exported name, or nullptr.
constexpr const SettingMeaning *settingMeaning(std::string_view function) {
    // Compares the name with the rows in table order and stops at the first match:
    // "ZDS4_HeadAlarmDelayTimes" fails on three rows and is found at index 3. The loop variable
    // must stay a reference, because the function returns its address; a copy would leave the
    // caller with a pointer to a dead local. The pointer returned leads into the constant table
    // and stays valid for the whole run, so the caller must not free it.
    for (const SettingMeaning &m : kSettingMeanings)
        if (m.function == function)
            return &m;
    // Reached when no row has exactly this name, as for "HeadSetupMode" without its prefix,
    // "ZDS4_OutReset()" with its parentheses, or an empty name, so a caller has to test the
    // pointer before it reads a field.
    return nullptr;
}

} // namespace zds4::protocol
