// Tabs 5 to 10: the output settings, judgment limits, analog scaling and the
// output states.
#include "console_core/function_rows.h"
#include "console_core/page_set.h"

namespace {

constexpr auto kCommand = ValueLabel::Command;

// Columns: Handle and OUT, I/O and value, BCC, button and its width, outputs, group width.
constexpr Columns kOut1Columns{32, 131, 205, 260, 128, 442, 496};
constexpr FunctionRow kOut1[] = {
    {0, 1187, "Loads/sets output selection. \nZDS4_OutPattern", &S<ZDS4_OutPattern>,
     {1197, 1198, 1199, 1200, 1215, 1201, 1202}},
    {45, 1189, "Loads/sets output selection: transparent object \nZDS4_OutMeasureWork", &S<ZDS4_OutMeasureWork>,
     {1203, 1204, 1205, 1206, 1216, 1207, 1208}},
    {90, 1191,
     "Loads/sets output selection: transparent object refractive index calculation. \nZDS4_OutReflectionCalc",
     &S<ZDS4_OutReflectionCalc>, {1209, 1210, 1211, 1212, 1217, 1213, 1214}},
    {135, 1193, "Loads/sets output selection: transparent object refractive index. \nZDS4_OutReflectionRate",
     &R6<ZDS4_OutReflectionRate>, {1219, 1220, 1221, 1222, 1218, 1223, 1224}},
    {180, 1194, "Loads/sets zero set. \nZDS4_OutZeroSet", &S<ZDS4_OutZeroSet>,
     {1225, 1226, 1227, 1228, 1243, 1229, 1230}},
    {225, 1195, "Loads/sets timing. \nZDS4_OutTiming", &S<ZDS4_OutTiming>,
     {1231, 1232, 1233, 1234, 1245, 1235, 1236}},
    {270, 1196, "Loads/sets reset. \nZDS4_OutReset", &S<ZDS4_OutReset>, {1237, 1238, 1239, 1240, 1247, 1241, 1242}},
};

constexpr Columns kOut2Columns{35, 132, 207, 262, 125, 442, 499};
constexpr FunctionRow kOut2[] = {
    {0, 1244, "Loads/sets hold. \nZDS4_OutHold", &S<ZDS4_OutHold>, {1253, 1254, 1255, 1256, 1295, 1257, 1258}},
    {45, 1246, "Loads/sets measurement mode. \nZDS4_OutMeasureMode", &S<ZDS4_OutMeasureMode>,
     {1259, 1260, 1261, 1262, 1297, 1263, 1264}},
    {90, 1302, "Load/sets filter operation. \nZDS4_OutFilterSelect", &S<ZDS4_OutFilterSelect>,
     {1326, 1327, 1328, 1329, 1350, 1330, 1331}},
    {135, 1304, "Loads/sets average times. \nZDS4_OutAverageTimes", &S<ZDS4_OutAverageTimes>,
     {1332, 1333, 1334, 1335, 1352, 1336, 1337}},
    {180, 1306, "Loads/sets cutoff frequency. \nZDS4_OutCutOffCycle", &S<ZDS4_OutCutOffCycle>,
     {1338, 1339, 1340, 1341, 1354, 1342, 1343}},
    {225, 1845, "Loads/sets operation coefficient. \nZDS4_OutSpan", &R6<ZDS4_OutSpan>,
     {1846, 1847, 1848, 1849, 1850, 1851, 1852}},
    {270, 1088, "Loads/sets offset. \nZDS4_OutOffsetInput", &R6<ZDS4_OutOffsetInput>,
     {1093, 1090, 1094, 1095, 1356, 1092, 1091}},
};

constexpr Columns kOut3Columns{35, 133, 208, 263, 125, 443, 500};
constexpr FunctionRow kOut3[] = {
    {0, 1345, "Loads/sets judgment output: upper limit value. \nZDS4_OutDecisionMax", &R6<ZDS4_OutDecisionMax>,
     {1353, 1355, 1357, 1358, 1379, 1359, 1360}},
    {45, 1347, "Loads/sets judgment output: lower limit value. \nZDS4_OutDecisionMin", &R6<ZDS4_OutDecisionMin>,
     {1361, 1362, 1363, 1364, 1381, 1365, 1366}},
    {90, 1349, "Loads/sets judgment output: upper limit hysteresis. \nZDS4_OutDecisionHisMax",
     &R6<ZDS4_OutDecisionHisMax>, {1367, 1368, 1369, 1370, 1383, 1371, 1372}},
    {135, 1351, "Loads/sets judgment output: lower limit hysteresis. \nZDS4_OutDecisionHisMin",
     &R6<ZDS4_OutDecisionHisMin>, {1373, 1374, 1375, 1376, 1385, 1377, 1378}},
};

constexpr Columns kOut4Columns{35, 134, 209, 264, 129, 444, 500};
constexpr FunctionRow kOut4[] = {
    {0, 1380, "Loads/sets analog scaling measurement value A. \nZDS4_OutScalingMeasureValueA",
     &R6<ZDS4_OutScalingMeasureValueA>, {1387, 1388, 1389, 1390, 1411, 1391, 1392}},
    {45, 1382, "Loads/sets analog scaling voltage a. \nZDS4_OutScalingVoltageValueA",
     &R3<ZDS4_OutScalingVoltageValueA>, {1393, 1394, 1395, 1396, 1413, 1397, 1398}},
    {90, 1384, "Loads/sets analog scaling measurement value B. \nZDS4_OutScalingMeasureValueB",
     &R6<ZDS4_OutScalingMeasureValueB>, {1399, 1400, 1401, 1402, 1415, 1403, 1404}},
    {135, 1386, "Loads/sets analog voltage b. \nZDS4_OutScalingVoltageValueB", &R3<ZDS4_OutScalingVoltageValueB>,
     {1405, 1406, 1407, 1408, 1417, 1409, 1410}},
    {180, 1658, "Executes analog scaling. \nZDS4_ExecAnalogScaling", &XV<ZDS4_ExecAnalogScaling>,
     {1662, 1664, 1665, 1666, 1675, 1667, 0}, kCommand},
};

constexpr Columns kOut5Columns{35, 133, 208, 262, 126, 443, 499};
constexpr FunctionRow kOut5[] = {
    {0, 1412, "Loads/sets analog output selection at alarm. \nZDS4_OutAnalogOutOnAlarm",
     &S<ZDS4_OutAnalogOutOnAlarm>, {1419, 1420, 1421, 1422, 1456, 1423, 1424}},
    {45, 1414, "Loads/sets fixed values. \nZDS4_OutFixedValueInput", &R3<ZDS4_OutFixedValueInput>,
     {1425, 1426, 1427, 1428, 1458, 1429, 1430}},
    {90, 1416, "Loads/sets analog output at data unfixed. \nZDS4_OutAnalogOutOnUnfixed",
     &R3<ZDS4_OutAnalogOutOnUnfixed>, {1431, 1432, 1433, 1434, 1460, 1435, 1436}},
    {135, 1418, "Loads/sets digital output at alarm. \nZDS4_OutDegitalOutOnAlarm", &S<ZDS4_OutDegitalOutOnAlarm>,
     {1437, 1438, 1439, 1440, 1462, 1441, 1442}},
    {180, 1049, "Loads/sets alarm output delay change. \nZDS4_OutAlarmDelayChange", &S<ZDS4_OutAlarmDelayChange>,
     {1443, 1444, 1445, 1446, 1464, 1447, 1448}},
    {225, 1069, "Loads/sets digit number of measurement value. \nZDS4_OutDispDigit", &S<ZDS4_OutDispDigit>,
     {1449, 1450, 1451, 1452, 1466, 1453, 1454}},
    {270, 1678, "Reads out measurement value. \nZDS4_GetMeasureValue", &GR<ZDS4_GetMeasureValue>,
     {1690, 1691, 0, 0, 1720, 1692, 1693}},
};

// All getters: Handle over OUT, then BCC.
constexpr Columns kOut6Columns{35, 110, 110, 165, 125, 345, 400};
constexpr FunctionRow kOut6[] = {
    {0, 1680, "Loads alarm output status. \nZDS4_GetAlarmState", &G<ZDS4_GetAlarmState>,
     {1694, 1695, 0, 0, 1723, 1696, 1697}},
    {45, 1056, "Loads strobe status. \nZDS4_GetStrobeState", &G<ZDS4_GetStrobeState>,
     {1066, 1060, 0, 0, 1733, 1063, 1008}},
    {90, 1682, "Loads judgment output HI status. \nZDS4_GetHighState", &G<ZDS4_GetHighState>,
     {1698, 1700, 0, 0, 1725, 1702, 1704}},
    {135, 1016, "Loads judgment output GO status. \nZDS4_GetGoState", &G<ZDS4_GetGoState>,
     {1706, 1018, 0, 0, 1728, 1708, 1710}},
    {180, 1044, "Loads judgment output LO status. \nZDS4_GetLowState", &G<ZDS4_GetLowState>,
     {1712, 1714, 0, 0, 1731, 1716, 1718}},
};

}  // namespace

PageTable OutPage1() { return {"COutPage1", {527, 326}, LayoutFunctionRows(kOut1, kOut1Columns, "OUT")}; }
PageTable OutPage2() { return {"COutPage2", {527, 326}, LayoutFunctionRows(kOut2, kOut2Columns, "OUT")}; }
PageTable OutPage3() { return {"COutPage3", {527, 326}, LayoutFunctionRows(kOut3, kOut3Columns, "OUT")}; }
PageTable OutPage4() { return {"COutPage4", {527, 326}, LayoutFunctionRows(kOut4, kOut4Columns, "OUT")}; }
PageTable OutPage5() { return {"COutPage5", {527, 326}, LayoutFunctionRows(kOut5, kOut5Columns, "OUT")}; }
PageTable OutPage6() { return {"COutPage6", {527, 326}, LayoutFunctionRows(kOut6, kOut6Columns, "OUT")}; }
