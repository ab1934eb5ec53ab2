// Tabs 11 and 12: the common settings, and the two reads of both outputs at
// once whose records are shown as text.
#include "console_core/function_rows.h"
#include "console_core/page_set.h"
#include "console_core/text_routines.h"

#include "ZDS4_DLL.h"
#include "zds4_facts/point_widths.h"

namespace {

// Columns: Handle over I/O, value over BCC, button and its width, outputs, group width.
constexpr Columns kCommon1Columns{35, 144, 144, 199, 127, 382, 475};
constexpr FunctionRow kCommon1[] = {
    {0, 1455, "Loads/sets sampling cycle. \nZDS4_CmnSamplingCycle", &S4<ZDS4_CmnSamplingCycle>,
     {1465, 0, 1467, 1468, 1491, 1469, 1470}},
    {45, 1457, "Loads/sets interference prevention. \nZDS4_CmnPreventInterference",
     &S4<ZDS4_CmnPreventInterference>, {1471, 0, 1472, 1473, 1493, 1474, 1475}},
    {90, 1459, "Loads/sets terminal input control. \nZDS4_CmnTerminalInputCtrl", &S4<ZDS4_CmnTerminalInputCtrl>,
     {1476, 0, 1477, 1478, 1495, 1479, 1480}},
    {135, 1461, "Loads/sets chattering prevention for terminal input. \nZDS4_CmnTerminalInputChattering",
     &S4<ZDS4_CmnTerminalInputChattering>, {1481, 0, 1482, 1483, 1497, 1484, 1485}},
    {180, 1829, "Loads/sets judgment output off delay. \nZDS4_CmnOffDaley", &S4<ZDS4_CmnOffDaley>,
     {1830, 0, 1831, 1832, 1833, 1835, 1836}},
};

// The 22-byte record is OUT1's and OUT2's measurement text; the 34-byte one
// is, per output, the measurement text and six state characters.
constexpr size_t kMeasureText = zds4::facts::kMeasurementTextBytes;
constexpr int kStates = 6;
constexpr size_t kFullOutput = zds4::facts::kOutAllRecordBytes / 2;
static_assert(kFullOutput == kMeasureText + kStates);
static_assert(2 * kMeasureText == zds4::facts::kTwoOutMeasureRecordBytes);

std::string Measure(const char* text) { return FormatMeasureRecord(text); }

std::string State(char byte) {
    std::string text;
    AppendEscapedByte(text, static_cast<unsigned char>(byte));
    return text;
}

void TwoOutMeasureValue(FieldAccess& f, const PageServices&) {
    const ZDS4_HANDLE handle = row_handlers::Handle(f, 1738);
    const bool bcc = f.Bcc(1764);
    char record[2 * kMeasureText] = {};
    row_handlers::ShowResult(f, 1739, ZDS4_Get2OutMeasureValue(handle, record, bcc));
    f.SetText(1740, Measure(record));
    f.SetText(1006, Measure(record + kMeasureText));
}

struct OutAllFields {
    int measure;
    int states[kStates];  // strobe, HI, GO, LO, not used, alarm
};
constexpr OutAllFields kOutAllFields[2] = {
    {1743, {1744, 1746, 1749, 1752, 1753, 1754}},
    {1755, {1756, 1757, 1758, 1759, 1760, 1761}},
};
constexpr const char* kStateLabels[kStates] = {"Strobe output",      "Judgment output HI", "Judgment output GO",
                                               "Judgment output LO", "Not used",           "Alarm output"};

void OutAll(FieldAccess& f, const PageServices&) {
    const ZDS4_HANDLE handle = row_handlers::Handle(f, 1741);
    const bool bcc = f.Bcc(1765);
    char record[2 * kFullOutput] = {};
    row_handlers::ShowResult(f, 1742, ZDS4_GetOutAll(handle, record, bcc));
    for (int out = 0; out < 2; ++out) {
        const char* bytes = record + out * kFullOutput;
        f.SetText(kOutAllFields[out].measure, Measure(bytes));
        for (int s = 0; s < kStates; ++s) {
            f.SetText(kOutAllFields[out].states[s], State(bytes[kMeasureText + s]));
        }
    }
}

const auto in = ControlKind::Input;
const auto out = ControlKind::Output;

PageRow TwoOutMeasureRow() {
    return {DuRect{0, 0, 499, 44},
            {Field(in, 1738, "Handle", 35, 9), Field(in, 1764, "BCC", 35, 25),
             {ControlKind::Button, 1726,
              "Load 2 output measurement values. \nZDS4_Get2OutMeasureValue", DuRect{90, 9, 125, 27}},
             Field(out, 1739, "Result code", 293, 10), Field(out, 1740, "Measurement value 1", 432, 10),
             Field(out, 1006, "Measurement value 2", 432, 25)},
            {{1726, TwoOutMeasureValue}}};
}

PageRow OutAllRow() {
    PageRow row{DuRect{0, 45, 500, 155},
                {Field(in, 1741, "Handle", 35, 115), Field(in, 1765, "BCC", 35, 130),
                 {ControlKind::Button, 1729, "Loads all [once] output readout. \nZDS4_GetOutAll",
                  DuRect{90, 115, 125, 28}},
                 Field(out, 1742, "Result code", 293, 55)},
                {{1729, OutAll}}};
    constexpr int groupX[2] = {220, 357};
    constexpr int fieldX[2] = {294, 433};
    for (int o = 0; o < 2; ++o) {
        row.controls.push_back({ControlKind::Group, 0, o == 0 ? "OUT1" : "OUT2",
                                DuRect{groupX[o], 70, 135, 125}});
        row.controls.push_back(Field(out, kOutAllFields[o].measure, "Measurement value", fieldX[o], 85));
        for (int s = 0; s < kStates; ++s) {
            row.controls.push_back(Field(out, kOutAllFields[o].states[s], kStateLabels[s], fieldX[o], 100 + 15 * s));
        }
    }
    return row;
}

}  // namespace

PageTable CommonPage1() {
    return {"CCommonPage1", {527, 326}, LayoutFunctionRows(kCommon1, kCommon1Columns, "OUT")};
}

PageTable CommonPage2() { return {"CCommonPage2", {527, 326}, {TwoOutMeasureRow(), OutAllRow()}}; }
