// Tabs 1 to 4: the head settings, calibration and head actions.
#include "console_core/function_rows.h"
#include "console_core/page_set.h"

namespace {

constexpr auto kCommand = ValueLabel::Command;

// Columns: Handle and Head, I/O and value, BCC, button and its width, outputs, group width.
constexpr Columns kHead1Columns{35, 139, 214, 269, 118, 445, 500};
constexpr FunctionRow kHead1[] = {
    {0, 1096, "Loads/sets installation mode. \nZDS4_HeadSetupMode", &S<ZDS4_HeadSetupMode>,
     {1103, 1104, 1105, 1106, 1146, 1107, 1108}},
    {45, 1097, "Loads/sets emission adjustment. \nZDS4_HeadFloodLightAjust", &S<ZDS4_HeadFloodLightAjust>,
     {1109, 1110, 1111, 1112, 1149, 1113, 1114}},
    {90, 1660, "Executes emitted light intensity search or loads its status. \nZDS4_ExecFloodLight",
     &S<ZDS4_ExecFloodLight>, {1669, 1670, 1672, 1671, 1677, 1673, 1674}, kCommand},
    {135, 1098, "Loads/sets alarm delay times. \nZDS4_HeadAlarmDelayTimes", &S<ZDS4_HeadAlarmDelayTimes>,
     {1115, 1116, 1117, 1118, 1152, 1119, 1120}},
    {180, 1821, "Loads/sets measurement mode. \nZDS4_HeadHMeasureMode", &S<ZDS4_HeadHMeasureMode>,
     {1822, 1823, 1824, 1825, 1826, 1827, 1828}},
    {225, 1100, "Loads/sets measurement surface reference. \nZDS4_HeadMeasureWorkBasis",
     &S<ZDS4_HeadMeasureWorkBasis>, {1127, 1128, 1129, 1130, 1158, 1131, 1132}},
};

constexpr Columns kHead2Columns{35, 138, 214, 268, 128, 445, 500};
constexpr FunctionRow kHead2[] = {
    {0, 1147, "Loads/sets calibration measurement \nvalue A. \nZDS4_HeadCalibMeasureValueA",
     &R6<ZDS4_HeadCalibMeasureValueA>, {1159, 1162, 1164, 1165, 1186, 1166, 1167}},
    {45, 1150, "Loads/sets calibration correction \nvalue a. \nZDS4_HeadCalibCorrectValueA",
     &R6<ZDS4_HeadCalibCorrectValueA>, {1168, 1169, 1170, 1171, 1188, 1172, 1173}},
    {90, 1153, "Loads/sets calibration measurement \nvalue B. \nZDS4_HeadCalibMeasureValueB",
     &R6<ZDS4_HeadCalibMeasureValueB>, {1174, 1175, 1176, 1177, 1190, 1178, 1179}},
    {135, 1156, "Loads/sets calibration correction \nvalue b. \nZDS4_HeadCalibCorrectValueB",
     &R6<ZDS4_HeadCalibCorrectValueB>, {1180, 1181, 1182, 1183, 1192, 1184, 1185}},
    {180, 1059, "Executes calibration. \nZDS4_ExecCaliburation", &X<ZDS4_ExecCaliburation>,
     {1073, 1653, 1654, 1655, 1663, 1070, 0}},
};

constexpr Columns kHead3Columns{34, 136, 211, 264, 140, 455, 510};
constexpr FunctionRow kHead3[] = {
    {0, 1102, "Loads/sets laser control. \nZDS4_HeadLaserOff", &S<ZDS4_HeadLaserOff>,
     {1139, 1140, 1141, 1142, 1163, 1143, 1144}},
    {45, 1036, "Loads received light intensity data. \nZDS4_GetLightWaveData", &G<ZDS4_GetLightWaveData>,
     {1061, 1057, 0, 0, 1766, 1040, 1010}},
    {90, 1837, "Loads/sets peak recognition sensitivity. \nZDS4_HeadPeakSearchMinLevel",
     &S<ZDS4_HeadPeakSearchMinLevel>, {1838, 1839, 1840, 1841, 1842, 1843, 1844}},
    {135, 1892, "Loads/sets emission adjustment area a. \nZDS4_HeadEmissionAdjustmentAreaA",
     &S<ZDS4_HeadEmissionAdjustmentAreaA>, {1887, 1888, 1889, 1890, 1891, 1893, 1894}},
    {180, 1900, "Loads/sets emission adjustment area b. \nZDS4_HeadEmissionAdjustmentAreaB",
     &S<ZDS4_HeadEmissionAdjustmentAreaB>, {1895, 1896, 1897, 1898, 1899, 1901, 1902}},
    {225, 1908, "Loads/sets median filter.\nZDS4_HeadMedianFilter", &S<ZDS4_HeadMedianFilter>,
     {1903, 1904, 1905, 1906, 1907, 1909, 1910}},
};

constexpr Columns kHead4Columns{35, 139, 214, 265, 125, 445, 500};
constexpr FunctionRow kHead4[] = {
    {0, 1917, "Loads/sets measuring range point a.\nZDS4_HeadMeasuringRangePointA",
     &S<ZDS4_HeadMeasuringRangePointA>, {1907, 1909, 1911, 1913, 1915, 1919, 1921}},
    {45, 1918, "Loads/sets measuring range point b.\nZDS4_HeadMeasuringRangePointB",
     &S<ZDS4_HeadMeasuringRangePointB>, {1908, 1910, 1912, 1914, 1916, 1920, 1922}},
};

}  // namespace

PageTable HeadPage1() { return {"CHeadPage1", {527, 326}, LayoutFunctionRows(kHead1, kHead1Columns, "Head")}; }
PageTable HeadPage2() { return {"CHeadPage2", {527, 326}, LayoutFunctionRows(kHead2, kHead2Columns, "Head")}; }
PageTable HeadPage3() { return {"CHeadPage3", {527, 326}, LayoutFunctionRows(kHead3, kHead3Columns, "Head")}; }
PageTable HeadPage4() { return {"CHeadPage4", {527, 326}, LayoutFunctionRows(kHead4, kHead4Columns, "Head")}; }
