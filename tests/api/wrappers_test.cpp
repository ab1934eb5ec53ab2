// Every setting, state and action function against the scripted transport:
// mnemonic and target sent for each direction, limits on write and on read,
// the index check, the tag. The expected rows below are written from the
// function tables of the interface description, apart from the library's
// own list, so that a wrong row or target in that list shows up here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "frame_text.h"
#include "ZDS4_DLL.h"
#include "link/error_state.h"
#include "scripted_device.h"
#include "trace_capture.h"

namespace zds4::test {
namespace {

// Drives functions of many different signatures through one parameterised test body. An adapter
// wraps a function in an Invoke, notes which Value kind it carries and moves the data through a
// Slot; a row of kExpected adds the shape of the call, its mnemonics, target, index rule and
// limits. The body scripts a reply, invokes the function and compares the frames sent, the Slot,
// the function tag and the last result. The closing test ties the names in the rows to
// functions.inc, so a change to that list needs a matching row here.
enum class Value { Integer, Real, Long, Record, MemCopy };

// Holds the data of one call; the Value kind decides which member counts. The members start at
// zero, so a value that a call failed to store does not pass for the expected one by chance. The
// record has exactly the 34 characters of the longest dual reply and no room for a NUL, so it must
// be compared by length.
struct Slot {
    uint32_t u = 0;
    double d = 0;
    int32_t l = 0;
    char record[34] = {};
};

// One calling convention for all argument lists; each adapter ignores what its function lacks.
using Invoke = std::function<uint32_t(ZDS4_HANDLE, uint32_t index, uint32_t io, Slot &, bool bcc)>;
// Keeps the kind next to the callable, because the type of the data pointer is lost once the
// function is wrapped in Invoke.
struct Call {
    Value value;
    Invoke invoke;
};

using H = ZDS4_HANDLE;
// Overload resolution on the pointer type picks the kind: uint32_t * gives Integer, double * gives
// Real and int32_t * gives Long. A row therefore cannot state a kind that differs from the
// declared signature.
Call rw(uint32_t(ZDS4_CALL *f)(H, uint32_t, uint32_t, uint32_t *, bool)) {
    return {Value::Integer, [f](H h, uint32_t i, uint32_t io, Slot &s, bool b) { return f(h, i, io, &s.u, b); }};
}
Call rw(uint32_t(ZDS4_CALL *f)(H, uint32_t, uint32_t, double *, bool)) {
    return {Value::Real, [f](H h, uint32_t i, uint32_t io, Slot &s, bool b) { return f(h, i, io, &s.d, b); }};
}
Call rw(uint32_t(ZDS4_CALL *f)(H, uint32_t, uint32_t, int32_t *, bool)) {
    return {Value::Long, [f](H h, uint32_t i, uint32_t io, Slot &s, bool b) { return f(h, i, io, &s.l, b); }};
}
// These functions take no I/O selector, so the one passed to Invoke is dropped.
Call byIndex(uint32_t(ZDS4_CALL *f)(H, uint32_t, uint32_t *, bool)) {
    return {Value::Integer, [f](H h, uint32_t i, uint32_t, Slot &s, bool b) { return f(h, i, &s.u, b); }};
}
Call byIndex(uint32_t(ZDS4_CALL *f)(H, uint32_t, double *, bool)) {
    return {Value::Real, [f](H h, uint32_t i, uint32_t, Slot &s, bool b) { return f(h, i, &s.d, b); }};
}
// Has the same parameter types as the integer form of byIndex, but here the first number is the
// I/O selector and not the index. The compiler cannot tell the two apart, so the row must name the
// right adapter; the wrong one would pass the index as the selector.
Call fixedRw(uint32_t(ZDS4_CALL *f)(H, uint32_t, uint32_t *, bool)) {
    return {Value::Integer, [f](H h, uint32_t, uint32_t io, Slot &s, bool b) { return f(h, io, &s.u, b); }};
}
Call fixedRw(uint32_t(ZDS4_CALL *f)(H, uint32_t, int32_t *, bool)) {
    return {Value::Long, [f](H h, uint32_t, uint32_t io, Slot &s, bool b) { return f(h, io, &s.l, b); }};
}
// The value goes in by copy, so nothing can come back through the Slot. This suits a WriteOnly row
// and no row that reads.
Call byValue(uint32_t(ZDS4_CALL *f)(H, uint32_t, uint32_t, uint32_t, bool)) {
    return {Value::Integer, [f](H h, uint32_t i, uint32_t io, Slot &s, bool b) { return f(h, i, io, s.u, b); }};
}
// Takes neither index nor selector: a call is a write by its nature, and both Invoke arguments are
// ignored.
Call fixedWrite(uint32_t(ZDS4_CALL *f)(H, uint32_t *, bool)) {
    return {Value::Integer, [f](H h, uint32_t, uint32_t, Slot &s, bool b) { return f(h, &s.u, b); }};
}
// The function fills the character record directly, and no number is parsed on the way.
Call dual(uint32_t(ZDS4_CALL *f)(H, char *, bool)) {
    return {Value::Record, [f](H h, uint32_t, uint32_t, Slot &s, bool b) { return f(h, s.record, b); }};
}
// Source memory from the slot; destination 0 and copy command 0 always pass.
Call memCopy(uint32_t(ZDS4_CALL *f)(H, const uint8_t *, bool)) {
    return {Value::MemCopy, [f](H h, uint32_t, uint32_t, Slot &s, bool b) {
                // The cast to one byte keeps the out-of-range case intact: the limit is 15, and
                // the 16 tried beyond it still arrives as 16.
                const uint8_t request[3] = {static_cast<uint8_t>(s.u), 0, 0};
                return f(h, request, b);
            }};
}

// Tells the test body which directions a function has and whether it takes an I/O selector.
// WriteOnly has a selector but refuses reading, whereas WriteFixed and ReadFixed have no selector
// at all.
enum class Shape { ReadWrite, WriteOnly, ReadFixed, WriteFixed, DualRead, MemCopy };
// None means the target is fixed. Checked means index 2 is refused before the driver is called.
// Unchecked means index 2 is sent on, so that target '3' becomes '5'.
enum class Index { None, Checked, Unchecked };

// One row of expectations. The member order must match the rows of kExpected, where the F macro
// fills the first two members.
struct Expected {
    const char *name;
    Call call;
    Shape shape;
    const char *read;  // mnemonic, nullptr for none
    const char *write; // for ZDS4_ExecMemCopy the first of its three
    // With target '3', index 0 addresses '3' and index 1 addresses '4'; a row with Index::None
    // uses the character unchanged.
    char target;       // plus the index where there is one
    Index index;
    // Both limits are themselves allowed values. Doubles serve the integer kinds too, since they
    // hold 32-bit integers exactly.
    double minimum, maximum;
};

// Produces two initialisers from one name: F(rw, ZDS4_OutHold) becomes "ZDS4_OutHold",
// rw(ZDS4_OutHold). The string and the function under test thus cannot drift apart.
#define F(adapter, name) #name, adapter(name)

// Mnemonics, targets and limits are literals on purpose: taking them from functions.inc would
// compare the list with itself. Only the names are checked against that list, by the last test.
const Expected kExpected[] = {
    // Head settings
    {F(rw, ZDS4_HeadSetupMode), Shape::ReadWrite, "RMM", "WMM", '1', Index::Checked, 0, 1},
    {F(rw, ZDS4_HeadFloodLightAjust), Shape::ReadWrite, "RFB", "WFB", '1', Index::Checked, 0, 31},
    {F(rw, ZDS4_ExecFloodLight), Shape::ReadWrite, "RFC", "WFC", '1', Index::Checked, 0, 4},
    {F(rw, ZDS4_HeadAlarmDelayTimes), Shape::ReadWrite, "RHC", "WHC", '1', Index::Checked, 0, 65535},
    {F(rw, ZDS4_HeadOpticalFilter), Shape::ReadWrite, "RCM", "WCM", '1', Index::Checked, 0, 3},
    {F(rw, ZDS4_HeadMeasureWorkBasis), Shape::ReadWrite, "RBF", "WBF", '1', Index::Checked, 0, 1},
    {F(rw, ZDS4_HeadDetectLevel), Shape::ReadWrite, "RKL", "WKL", '1', Index::Checked, 0, 3},
    {F(rw, ZDS4_HeadCalibMeasureValueA), Shape::ReadWrite, "RCA", "WCA", '1', Index::Checked, -950, 950},
    {F(rw, ZDS4_HeadCalibCorrectValueA), Shape::ReadWrite, "RHA", "WHA", '1', Index::Checked, -950, 950},
    {F(rw, ZDS4_HeadCalibMeasureValueB), Shape::ReadWrite, "RCB", "WCB", '1', Index::Checked, -950, 950},
    {F(rw, ZDS4_HeadCalibCorrectValueB), Shape::ReadWrite, "RHB", "WHB", '1', Index::Checked, -950, 950},
    {F(rw, ZDS4_ExecCaliburation), Shape::WriteOnly, nullptr, "WCE", '1', Index::Checked, 0, 4},
    {F(rw, ZDS4_HeadLaserOff), Shape::ReadWrite, "RLR", "WLR", '1', Index::Checked, 0, 1},
    {F(byIndex, ZDS4_GetLightWaveData), Shape::ReadFixed, "RID", nullptr, '1', Index::Checked, 0, 1023},
    {F(rw, ZDS4_HeadHMeasureMode), Shape::ReadWrite, "RSM", "WSM", '1', Index::Checked, 0, 6},
    {F(rw, ZDS4_HeadPeakSearchMinLevel), Shape::ReadWrite, "RTH", "WTH", '1', Index::Checked, 100, 400},
    {F(rw, ZDS4_HeadEmissionAdjustmentAreaA), Shape::ReadWrite, "REA", "WEA", '1', Index::Checked, 1, 512},
    {F(rw, ZDS4_HeadEmissionAdjustmentAreaB), Shape::ReadWrite, "REB", "WEB", '1', Index::Checked, 1, 512},
    {F(rw, ZDS4_HeadMedianFilter), Shape::ReadWrite, "RMF", "WMF", '1', Index::Checked, 0, 3},
    {F(rw, ZDS4_HeadMeasuringRangePointA), Shape::ReadWrite, "RPA", "WPA", '1', Index::Checked, 3, 510},
    {F(rw, ZDS4_HeadMeasuringRangePointB), Shape::ReadWrite, "RPB", "WPB", '1', Index::Checked, 3, 510},
    // Output settings
    {F(rw, ZDS4_OutPattern), Shape::ReadWrite, "ROS", "WOS", '3', Index::Checked, 0, 15},
    {F(rw, ZDS4_OutMeasureWork), Shape::ReadWrite, "RMN", "WMN", '3', Index::Checked, 0, 14},
    {F(rw, ZDS4_OutReflectionCalc), Shape::ReadWrite, "RGK", "WGK", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutReflectionRate), Shape::ReadWrite, "RGR", "WGR", '3', Index::Checked, 0.5, 2},
    {F(rw, ZDS4_OutZeroSet), Shape::ReadWrite, "RZS", "WZS", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutTiming), Shape::ReadWrite, "RTI", "WTI", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutReset), Shape::ReadWrite, "RRS", "WRS", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutHold), Shape::ReadWrite, "RHD", "WHD", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutMeasureMode), Shape::ReadWrite, "RHM", "WHM", '3', Index::Checked, 0, 8},
    {F(rw, ZDS4_OutTriggerSelect), Shape::ReadWrite, "RTG", "WTG", '3', Index::Checked, 0, 2},
    {F(rw, ZDS4_OutOuterTriggerSelect), Shape::ReadWrite, "ROT", "WOT", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutInnerTriggerEdge), Shape::ReadWrite, "RIT", "WIT", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutInnerTriggerLevel), Shape::ReadWrite, "RIL", "WIL", '3', Index::Checked, -950, 950},
    {F(rw, ZDS4_OutInnerTriggerHis), Shape::ReadWrite, "RIH", "WIH", '3', Index::Checked, 0, 950},
    {F(rw, ZDS4_OutTriggerDelay), Shape::ReadWrite, "RDL", "WDL", '3', Index::Checked, 0, 10000000},
    {F(rw, ZDS4_OutTriggerSampleTerm), Shape::ReadWrite, "RST", "WST", '3', Index::Checked, 0, 10000000},
    {F(rw, ZDS4_OutCycleTriggerTerm), Shape::ReadWrite, "RCT", "WCT", '3', Index::Checked, 0, 10000000},
    {F(rw, ZDS4_OutFilterSelect), Shape::ReadWrite, "RFL", "WFL", '3', Index::Checked, 0, 2},
    {F(rw, ZDS4_OutAverageTimes), Shape::ReadWrite, "RAV", "WAV", '3', Index::Checked, 0, 16},
    {F(rw, ZDS4_OutCutOffCycle), Shape::ReadWrite, "RCO", "WCO", '3', Index::Checked, 0, 10},
    {F(rw, ZDS4_OutOffsetInput), Shape::ReadWrite, "RML", "WML", '3', Index::Checked, -950, 950},
    {F(rw, ZDS4_OutDecisionMax), Shape::ReadWrite, "RHL", "WHL", '3', Index::Checked, -950, 950},
    {F(rw, ZDS4_OutDecisionMin), Shape::ReadWrite, "RLL", "WLL", '3', Index::Checked, -950, 950},
    {F(rw, ZDS4_OutDecisionHisMax), Shape::ReadWrite, "REH", "WEH", '3', Index::Checked, 0, 950},
    {F(rw, ZDS4_OutDecisionHisMin), Shape::ReadWrite, "REL", "WEL", '3', Index::Checked, 0, 950},
    {F(rw, ZDS4_OutScalingMeasureValueA), Shape::ReadWrite, "RAH", "WAH", '3', Index::Checked, -950, 950},
    {F(rw, ZDS4_OutScalingVoltageValueA), Shape::ReadWrite, "RVH", "WVH", '3', Index::Checked, -10, 10},
    {F(rw, ZDS4_OutScalingMeasureValueB), Shape::ReadWrite, "RAL", "WAL", '3', Index::Checked, -950, 950},
    {F(rw, ZDS4_OutScalingVoltageValueB), Shape::ReadWrite, "RVL", "WVL", '3', Index::Checked, -10, 10},
    {F(byValue, ZDS4_ExecAnalogScaling), Shape::WriteOnly, nullptr, "WAS", '3', Index::Checked, 0, 4},
    {F(rw, ZDS4_OutAnalogOutOnAlarm), Shape::ReadWrite, "RAA", "WAA", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutFixedValueInput), Shape::ReadWrite, "RFM", "WFM", '3', Index::Checked, -10.8, 10.8},
    {F(rw, ZDS4_OutAnalogOutOnUnfixed), Shape::ReadWrite, "RDA", "WDA", '3', Index::Checked, -10.8, 10.8},
    {F(rw, ZDS4_OutDegitalOutOnAlarm), Shape::ReadWrite, "RAD", "WAD", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutAlarmDelayChange), Shape::ReadWrite, "RAC", "WAC", '3', Index::Checked, 0, 1},
    {F(rw, ZDS4_OutDispDigit), Shape::ReadWrite, "RKT", "WKT", '3', Index::Checked, 0, 5},
    {F(rw, ZDS4_OutSpan), Shape::ReadWrite, "RMK", "WMK", '3', Index::Checked, 0.1, 9.999999},
    // Output state and measurement
    {F(byIndex, ZDS4_GetMeasureValue), Shape::ReadFixed, "RMD", nullptr, '3', Index::Checked, -999.999999, 999.999999},
    {F(byIndex, ZDS4_GetAlarmState), Shape::ReadFixed, "ROA", nullptr, '3', Index::Checked, 0, 7},
    {F(byIndex, ZDS4_GetStrobeState), Shape::ReadFixed, "ROB", nullptr, '3', Index::Checked, 0, 1},
    {F(byIndex, ZDS4_GetHighState), Shape::ReadFixed, "RHI", nullptr, '3', Index::Checked, 0, 1},
    {F(byIndex, ZDS4_GetGoState), Shape::ReadFixed, "RGO", nullptr, '3', Index::Checked, 0, 1},
    {F(byIndex, ZDS4_GetLowState), Shape::ReadFixed, "RLO", nullptr, '3', Index::Checked, 0, 1},
    {F(byIndex, ZDS4_GetExtOut1State), Shape::ReadFixed, "REX", nullptr, '3', Index::Checked, 0, 1},
    {F(byIndex, ZDS4_GetExtOut2State), Shape::ReadFixed, "RFX", nullptr, '3', Index::Checked, 0, 1},
    {F(dual, ZDS4_Get2OutMeasureValue), Shape::DualRead, "RMA", nullptr, '5', Index::None, -999.999999, 999.999999},
    {F(dual, ZDS4_GetOutAll), Shape::DualRead, "RMB", nullptr, '5', Index::None, -999.999999, 999.999999},
    // Common, system and memory
    {F(fixedRw, ZDS4_CmnSamplingCycle), Shape::ReadWrite, "RSP", "WSP", '5', Index::None, 0, 9},
    {F(fixedRw, ZDS4_CmnPreventInterference), Shape::ReadWrite, "RXT", "WXT", '5', Index::None, 0, 1},
    {F(fixedRw, ZDS4_CmnTerminalInputCtrl), Shape::ReadWrite, "RIM", "WIM", '5', Index::None, 0, 1},
    {F(fixedRw, ZDS4_CmnTerminalInputChattering), Shape::ReadWrite, "RIC", "WIC", '5', Index::None, 0, 2},
    {F(fixedRw, ZDS4_CmnAlarmOutChange), Shape::ReadWrite, "RAO", "WAO", '5', Index::None, 0, 1},
    {F(fixedRw, ZDS4_CmnOffDaley), Shape::ReadWrite, "ROF", "WOF", '5', Index::None, 0, 4},
    {F(fixedWrite, ZDS4_ExecOutConfigCopy), Shape::WriteFixed, nullptr, "WOC", '0', Index::None, 0, 4},
    {F(fixedRw, ZDS4_SysMemChangePriority), Shape::ReadWrite, "RYU", "WYU", '0', Index::None, 0, 1},
    {F(fixedRw, ZDS4_ExecMemChange), Shape::ReadWrite, "RMC", "WMC", '0', Index::None, 0, 15},
    {F(memCopy, ZDS4_ExecMemCopy), Shape::MemCopy, nullptr, "WSF", '0', Index::None, 0, 15},
    {F(fixedWrite, ZDS4_ExecMemInitialize), Shape::WriteFixed, nullptr, "WIN", '0', Index::None, 0, 4},
    {F(fixedWrite, ZDS4_ExecMemSave), Shape::WriteFixed, nullptr, "WWR", '0', Index::None, 0, 2},
    {F(fixedRw, ZDS4_SysRs232cBaudrate), Shape::ReadWrite, "RSA", "WSA", '0', Index::None, 0, 3},
    {F(fixedRw, ZDS4_SysRs232cDataLen), Shape::ReadWrite, "RSB", "WSB", '0', Index::None, 0, 1},
    {F(fixedRw, ZDS4_SysRs232cParity), Shape::ReadWrite, "RSC", "WSC", '0', Index::None, 0, 2},
    {F(fixedRw, ZDS4_SysMeasureUpdateCycle), Shape::ReadWrite, "RKS", "WKS", '0', Index::None, 0, 3},
    {F(fixedRw, ZDS4_SysConsoleStartNo), Shape::ReadWrite, "RKG", "WKG", '0', Index::None, 0, 15},
    {F(fixedRw, ZDS4_SysConsolePanelLock), Shape::ReadWrite, "RPL", "WPL", '0', Index::None, 0, 1},
    {F(fixedRw, ZDS4_SysConsoleLanguage), Shape::ReadWrite, "RHG", "WHG", '0', Index::None, 0, 1},
    {F(fixedRw, ZDS4_SysRs232cOutMode), Shape::ReadWrite, "RSD", "WSD", '0', Index::None, 0, 2},
    {F(fixedRw, ZDS4_SysRs232cOutType), Shape::ReadWrite, "RSE", "WSE", '0', Index::None, 0, 2},
    // Buffering settings and control
    {F(fixedRw, ZDS4_BufferingMode), Shape::ReadWrite, "RBD", "WBD", '5', Index::None, 0, 5},
    {F(fixedRw, ZDS4_BufferingType), Shape::ReadWrite, "RTT", "WTT", '5', Index::None, 0, 2},
    {F(fixedRw, ZDS4_BufferingRate), Shape::ReadWrite, "RBR", "WBR", '5', Index::None, 0, 15},
    {F(fixedRw, ZDS4_BufferStoreNum), Shape::ReadWrite, "RBC", "WBC", '5', Index::None, 1, 96000},
    {F(fixedRw, ZDS4_BufferSampleTriggerStoreNum), Shape::ReadWrite, "RSR", "WSR", '5', Index::None, 1, 96000},
    {F(fixedRw, ZDS4_BufferTriggerPoint), Shape::ReadWrite, "RTP", "WTP", '5', Index::None, 1, 96000},
    {F(fixedRw, ZDS4_BufferTriggerDelay), Shape::ReadWrite, "RTL", "WTL", '5', Index::None, 0, 100000000},
    {F(fixedRw, ZDS4_BufferSelfStop), Shape::ReadWrite, "RSS", "WSS", '0', Index::None, 0, 1},
    {F(rw, ZDS4_BufferEventCondition), Shape::ReadWrite, "RTR", "WTR", '3', Index::Checked, 0, 8},
    {F(fixedRw, ZDS4_BufferUpperLimit1JudgeCount), Shape::ReadWrite, "RNA", "WNA", '0', Index::None, 0, 96000},
    {F(fixedRw, ZDS4_BufferUpperLimit2JudgeCount), Shape::ReadWrite, "RNB", "WNB", '0', Index::None, 0, 96000},
    {F(fixedRw, ZDS4_BufferLowerLimit1JudgeCount), Shape::ReadWrite, "RNZ", "WNZ", '0', Index::None, 0, 96000},
    {F(fixedRw, ZDS4_BufferLowerLimit2JudgeCount), Shape::ReadWrite, "RNY", "WNY", '0', Index::None, 0, 96000},
    {F(fixedRw, ZDS4_ExecBuffering), Shape::ReadWrite, "RBS", "WBS", '0', Index::None, 0, 1},
    {F(byIndex, ZDS4_GetBufferState), Shape::ReadFixed, "RTS", nullptr, '3', Index::Checked, 0, 3},
    {F(byIndex, ZDS4_GetBufferFinalDataPoint), Shape::ReadFixed, "RLD", nullptr, '3', Index::Checked, 0, 96000},
    {F(byIndex, ZDS4_GetBufferTriggerCount), Shape::ReadFixed, "RLE", nullptr, '3', Index::Checked, 0, 96000},
    {F(byIndex, ZDS4_GetUpperLimit1JudgeCount), Shape::ReadFixed, "RRA", nullptr, '3', Index::Unchecked, 0, 96000},
    {F(byIndex, ZDS4_GetUpperLimit2JudgeCount), Shape::ReadFixed, "RRB", nullptr, '3', Index::Unchecked, 0, 96000},
    {F(byIndex, ZDS4_GetLowerLimit1JudgeCount), Shape::ReadFixed, "RRZ", nullptr, '3', Index::Unchecked, 0, 96000},
    {F(byIndex, ZDS4_GetLowerLimit2JudgeCount), Shape::ReadFixed, "RRY", nullptr, '3', Index::Unchecked, 0, 96000},
};

#undef F

bool reads(Shape s) { return s == Shape::ReadWrite || s == Shape::ReadFixed || s == Shape::DualRead; }
bool writes(Shape s) { return s == Shape::ReadWrite || s == Shape::WriteOnly || s == Shape::WriteFixed || s == Shape::MemCopy; }
// Selects the functions whose I/O argument can be wrong. The other shapes have no such argument,
// so a bad selector would be dropped by the adapter and the call would go through.
bool hasSelector(Shape s) { return s == Shape::ReadWrite || s == Shape::WriteOnly; }

// Builds the text of a value as it stands in a frame. A Real of 0.5 gives "+000.500000", a Long of
// -1 gives "-0000000001" and an Integer of 31 gives "00031". The widths are minimums: a larger
// value makes a longer text instead of being cut, and fitsField relies on that.
std::string field(Value kind, double v) {
    char text[32];
    if (kind == Value::Real)
        std::snprintf(text, sizeof text, "%+011.6f", v);
    else if (kind == Value::Long)
        std::snprintf(text, sizeof text, "%+011lld", static_cast<long long>(v));
    else
        std::snprintf(text, sizeof text, "%05llu", static_cast<unsigned long long>(v));
    return text;
}

// Whether the value field can carry v at all (999.999999 and 99999 are the field's own bounds).
bool fitsField(Value kind, double v) { return field(kind, v).size() == (kind == Value::Integer ? 5u : 11u); }

// Stores the value in the member that the adapter for this kind hands over. MemCopy shares the
// unsigned member with Integer.
void put(Slot &s, Value kind, double v) {
    if (kind == Value::Real)
        s.d = v;
    else if (kind == Value::Long)
        s.l = static_cast<int32_t>(v);
    else
        s.u = static_cast<uint32_t>(v);
}

// Counterpart of put() and must choose the same member for a kind, or the comparisons would look
// at an untouched zero.
double get(const Slot &s, Value kind) {
    if (kind == Value::Real)
        return s.d;
    if (kind == Value::Long)
        return s.l;
    return s.u;
}

// Values just outside the limits that the value type can carry.
std::vector<double> beyondLimits(const Expected &e) {
    const Value kind = e.call.value;
    // The nearest neighbouring doubles show that limits are checked on the number and not on its
    // text: the double just above 950 still prints as "+950.000000" and must be refused all the
    // same.
    if (kind == Value::Real)
        return {std::nextafter(e.minimum, -INFINITY), std::nextafter(e.maximum, INFINITY)};
    std::vector<double> values{e.maximum + 1};
    // An unsigned value with minimum 0 has nothing below it, so only the upper side is tried. With
    // limits of 100 and 400 the values are 401 and 99.
    if (kind == Value::Long || e.minimum > 0)
        values.push_back(e.minimum - 1);
    return values;
}

// Two functions leave a tag other than their own name; for the rest the tag equals the exported
// name.
std::string expectedTag(const std::string &name) {
    if (name == "ZDS4_ExecBuffering")
        return "ZDS4_ExecBufferStoreStop";
    if (name == "ZDS4_ExecMemCopy")
        return "SysMemCopy";
    return name;
}

// Copies the tag into a string, so that a mismatch compares and prints text and not array
// addresses.
std::string currentTag() {
    char tag[kFunctionTagSize];
    copyFunctionTag(tag);
    return tag;
}

// A valid data field for each dual-output row.
std::string dualData(const char *mnemonic) {
    // RMA carries two 11-character values, 22 characters in all. In the other form six digits
    // follow each value, which makes 34 and fills Slot::record completely.
    return std::strcmp(mnemonic, "RMA") == 0 ? "+001.000000-999.999999" : "+001.000000010100-002.000000100011";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Expected. Without it a failing row would be printed as raw bytes.
void PrintTo(const Expected &e, std::ostream *os) { *os << e.name; }

class EveryFunction : public ::testing::TestWithParam<Expected> {};

TEST_P(EveryFunction, SendsItsRowAndTargetAndKeepsItsLimits) {
    const Expected &e = GetParam();
    const Value kind = e.call.value;
    // A row without an index runs once, and so only with BCC on, because the BCC mode follows the
    // index.
    const std::vector<uint32_t> indices = e.index == Index::None ? std::vector<uint32_t>{0} : std::vector<uint32_t>{0, 1};
    for (uint32_t index : indices) {
        SCOPED_TRACE("index " + std::to_string(index));
        const char target = static_cast<char>(e.target + (e.index == Index::None ? 0 : index));
        const bool bcc = index == 0; // both BCC modes across the two indices

        if (reads(e.shape)) {
            ScriptedLink link;
            Slot s;
            // The reply carries the maximum itself, which shows that the upper limit is inclusive
            // on reading.
            const std::string data = kind == Value::Record ? dualData(e.read) : field(kind, e.maximum);
            link->respond(normalReply(data, bcc));
            EXPECT_EQ(e.call.invoke(link.handle, index, 0, s, bcc), 0u);
            // A read sends exactly one frame, and that frame has no data field.
            EXPECT_EQ(link->frames(), std::vector<std::string>{request(e.read, target, "", bcc)});
            // Compared over the length of the reply, since the record is not terminated and RMA
            // fills only 22 of its 34 characters.
            if (kind == Value::Record)
                EXPECT_EQ(std::string(s.record, data.size()), data);
            else
                EXPECT_EQ(get(s, kind), e.maximum);
            EXPECT_EQ(currentTag(), expectedTag(e.name));
            EXPECT_EQ(lastResult(), 0u);
        } else if (hasSelector(e.shape)) {
            ScriptedLink link;
            Slot s;
            EXPECT_EQ(e.call.invoke(link.handle, index, 0, s, bcc), 5u) << "read without a read mnemonic";
            EXPECT_EQ(link->count("Write"), 0u);
        }

        // A value read beyond the maximum is refused and kept for the caller.
        const double above = kind == Value::Real ? e.maximum + 0.000001 : e.maximum + 1;
        // Skips values the field has no room for: 999.999999 plus one millionth becomes
        // "+1000.000000", 12 characters instead of 11, which would test the reply format and not
        // the limit.
        if (reads(e.shape) && kind != Value::Record && fitsField(kind, above)) {
            ScriptedLink link;
            Slot s;
            link->respond(normalReply(field(kind, above), bcc));
            // Results tell the two sides apart: 6 for a reply that breaks the limits, 5 for an
            // argument that does.
            EXPECT_EQ(e.call.invoke(link.handle, index, 0, s, bcc), 6u) << field(kind, above);
            // The sum computed here and the number parsed from the text may differ in the last
            // bits, so exact equality would be too strict.
            EXPECT_DOUBLE_EQ(get(s, kind), above);
        }

        if (writes(e.shape)) {
            for (double v : {e.minimum, e.maximum}) {
                ScriptedLink link;
                Slot s;
                put(s, kind, v);
                // Three replies are queued because ZDS4_ExecMemCopy sends three frames; the other
                // functions use only the first.
                for (int i = 0; i < 3; ++i)
                    link->respond(normalReply("", bcc));
                EXPECT_EQ(e.call.invoke(link.handle, index, 1, s, bcc), 0u) << v;
                // Fatal, because the next line takes the first frame. For ZDS4_ExecMemCopy the
                // other two frames are only counted, not compared.
                ASSERT_EQ(link->frames().size(), e.shape == Shape::MemCopy ? 3u : 1u);
                EXPECT_EQ(link->frames()[0], request(e.write, target, field(kind, v), bcc));
                EXPECT_EQ(get(s, kind), v) << "a write leaves the caller's value alone";
                EXPECT_EQ(currentTag(), expectedTag(e.name));
            }
            // Counts only "Write" calls, so a refused value may still cause other driver calls;
            // what must not happen is that a frame goes out.
            for (double v : beyondLimits(e)) {
                ScriptedLink link;
                Slot s;
                put(s, kind, v);
                EXPECT_EQ(e.call.invoke(link.handle, index, 1, s, bcc), 5u) << v;
                EXPECT_EQ(link->count("Write"), 0u) << v;
            }
        }

        // Selector 0 reads and 1 writes, so 2 is the first value with no meaning.
        if (hasSelector(e.shape)) {
            ScriptedLink link;
            Slot s;
            EXPECT_EQ(e.call.invoke(link.handle, index, 2, s, bcc), 5u) << "I/O selector 2";
            EXPECT_EQ(link->count("Write"), 0u);
        }
    }

    if (e.index == Index::Checked) {
        // 2 is the first index past the end. 0xFFFFFFFF is there for wrap-around: added to '3' in
        // 32 bits it gives '2', which looks like a proper target.
        for (uint32_t index : {2u, 0xFFFFFFFFu}) {
            ScriptedLink link;
            TraceCapture traces;
            Slot s;
            // Plants a tag to prove the order of steps: the index is checked before the function
            // records its own tag, so the old one must survive. The last result is updated
            // nevertheless.
            setFunctionTag("previous");
            EXPECT_EQ(e.call.invoke(link.handle, index, 0, s, true), 5u);
            EXPECT_TRUE(link->calls().empty()) << "nothing reaches the driver";
            EXPECT_EQ(currentTag(), "previous");
            EXPECT_EQ(lastResult(), 5u);
            // The trace text is matched character for character, and this function has its own
            // form of it.
            const std::string expected = std::string(e.name) == "ZDS4_GetBufferFinalDataPoint"
                                             ? "ZDS4_GetBufferFinalDataPoint), <ERROR : Invalid Parameter>\n"
                                             : std::string(e.name) + "(), <ERROR : Invalid Parameter>\n";
            // Comparing the whole list also proves that the refused call traces nothing else.
            EXPECT_EQ(traces.lines(), std::vector<std::string>{expected});
        }
    } else if (e.index == Index::Unchecked) {
        // Pins down that these functions pass index 2 through: the frame goes to '5', that is '3'
        // plus 2, and an ordinary reply makes the call succeed. Adding an index check to them
        // would fail here.
        ScriptedLink link;
        Slot s;
        link->respond(normalReply("00000", true));
        EXPECT_EQ(e.call.invoke(link.handle, 2, 0, s, true), 0u);
        EXPECT_EQ(link->frames(), std::vector<std::string>{request(e.read, '5', "", true)});
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique;
// exported function names meet the first condition by being identifiers.
INSTANTIATE_TEST_SUITE_P(Api, EveryFunction, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expected> &info) { return std::string(info.param.name); });

// Comparing the sets for equality catches both a listed function without a row and a row whose
// function has left the list. Duplicates need the separate check on insert, since a set would
// swallow them.
TEST(EveryFunction, ExpectedRowsNameTheLibrarysFunctionsExactly) {
    std::set<std::string> listed;
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) listed.insert(#name);
#include "protocol/functions.inc"
    std::set<std::string> expected;
    for (const Expected &e : kExpected)
        EXPECT_TRUE(expected.insert(e.name).second) << e.name << " twice";
    EXPECT_EQ(expected, listed);
}

} // namespace
} // namespace zds4::test
