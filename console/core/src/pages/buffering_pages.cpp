// Tabs 15 and 16: the buffering settings, its start and stop, and its states.
#include "console_core/function_rows.h"
#include "console_core/page_set.h"

namespace {

constexpr auto kCommand = ValueLabel::Command;

// Columns: Handle over I/O, value over BCC, button and its width, outputs, group width.
constexpr Columns kBuffering1Columns{35, 155, 155, 250, 125, 430, 485};
constexpr FunctionRow kBuffering1[] = {
    {0, 1545, "Loads/sets buffering mode. \nZDS4_BufferingMode", &S4<ZDS4_BufferingMode>,
     {1556, 0, 1558, 1559, 1607, 1560, 1561}},
    {45, 1547, "Loads/sets buffering type. \nZDS4_BufferingType", &S4<ZDS4_BufferingType>,
     {1562, 0, 1564, 1566, 1609, 1568, 1570}},
    {90, 1550, "Loads/sets buffering rate. \nZDS4_BufferingRate", &S4<ZDS4_BufferingRate>,
     {1572, 0, 1574, 1576, 1612, 1578, 1580}},
    {135, 1552, "Loads/sets accumulated amount. \nZDS4_BufferStoreNum", &S4<ZDS4_BufferStoreNum>,
     {1582, 0, 1584, 1586, 1615, 1588, 1590}},
    {180, 1631, "Loads/sets sampling trigger accumulation amount. \nZDS4_BufferSampleTriggerStoreNum",
     &S4<ZDS4_BufferSampleTriggerStoreNum>, {1623, 0, 1625, 1627, 1629, 1633, 1635}},
    {225, 1554, "Loads/sets trigger point. \nZDS4_BufferTriggerPoint", &S4<ZDS4_BufferTriggerPoint>,
     {1592, 0, 1027, 1594, 1618, 1596, 1598}},
    {270, 1853, "Loads/sets trigger delay. \nZDS4_BufferTriggerDelay", &S4<ZDS4_BufferTriggerDelay>,
     {1854, 0, 1855, 1856, 1857, 1858, 1859}},
};

// Handle over OUT or I/O, value (or a getter's BCC); the trigger-condition row
// has its BCC in a third column.
constexpr Columns kBuffering2Columns{34, 133, 206, 258, 118, 431, 485};
constexpr FunctionRow kBuffering2[] = {
    {0, 1050, "Loads/sets trigger conditions. \nZDS4_BufferEventCondition", &S<ZDS4_BufferEventCondition>,
     {1600, 1602, 1603, 1604, 1620, 1605, 1606}},
    {45, 1076, "Loads/sets buffering operation. \nZDS4_ExecBuffering", &S4<ZDS4_ExecBuffering>,
     {1084, 0, 1086, 1089, 1681, 1082, 1079}, kCommand},
    {90, 1864, "Loads/sets self stop. \nZDS4_BufferSelfStop", &S4<ZDS4_BufferSelfStop>,
     {1860, 0, 1861, 1862, 1863, 1865, 1866}},
    {135, 1015, "Reads out buffering status. \nZDS4_GetBufferState", &G<ZDS4_GetBufferState>,
     {1014, 1017, 0, 0, 1767, 1030, 1002}},
    {180, 1020, "Loads final data point for buffering.\nZDS4_GetBufferFinalDataPoint",
     &G<ZDS4_GetBufferFinalDataPoint>, {1023, 1022, 0, 0, 1768, 1031, 1004}},
    {225, 1867, "Reads out trigger counter. \nZDS4_GetBufferTriggerCount", &G<ZDS4_GetBufferTriggerCount>,
     {1868, 1869, 0, 0, 1870, 1871, 1872}},
};

}  // namespace

PageTable BufferingPage1() {
    return {"CBufferingPage1", {527, 326}, LayoutFunctionRows(kBuffering1, kBuffering1Columns, "OUT")};
}

PageTable BufferingPage2() {
    return {"CBufferingPage2", {527, 326}, LayoutFunctionRows(kBuffering2, kBuffering2Columns, "OUT")};
}
