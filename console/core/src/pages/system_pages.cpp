// Tabs 13 and 14: the system settings and the memory commands.
#include "console_core/function_rows.h"
#include "console_core/page_set.h"

#include "ZDS4_DLL.h"

#include <algorithm>

namespace {

constexpr auto kCommand = ValueLabel::Command;

// Columns: Handle over I/O or Command, value over BCC, button and its width, outputs, group width.
constexpr Columns kSystem1Columns{40, 158, 158, 312, 114, 474, 528};
// The memory copy row (top 135) is MemCopyRow below.
constexpr FunctionRow kSystem1[] = {
    {0, 1608, "Setting copy between OUT1 and OUT2 \nZDS4_ExecOutConfigCopy", &X3<ZDS4_ExecOutConfigCopy>,
     {1622, 0, 0, 1624, 1649, 1626, 0}, kCommand},
    {45, 1492, "Loads/sets memory change priority setting. \nZDS4_SysMemChangePriority",
     &S4<ZDS4_SysMemChangePriority>, {1502, 0, 1503, 1504, 1537, 1505, 1506}},
    {90, 1613, "Specifies memory No., then executes memory change or loads its status. \nZDS4_ExecMemChange",
     &S4<ZDS4_ExecMemChange>, {1638, 0, 1640, 1642, 1657, 1644, 1645}},
    {180, 1616, "Initialize memory. \nZDS4_ExecMemInitialize", &X3Wait<ZDS4_ExecMemInitialize>,
     {1646, 0, 0, 1647, 1659, 1648, 0}, kCommand},
    {225, 1621, "Saves all memory. \nZDS4_ExecMemSave", &X3Wait<ZDS4_ExecMemSave>, {1651, 0, 0, 1055, 1661, 1652, 0},
     kCommand},
    {265, 1494, " Loads/sets RS-232C baud rate. \nZDS4_SysRs232cBaudrate", &S4<ZDS4_SysRs232cBaudrate>,
     {1507, 0, 1508, 1509, 1539, 1510, 1511}},
};
constexpr int kMemCopyTop = 135;

// The copy request: source, destination and command, each the low 8 bits of its field.
void MemCopy(FieldAccess& f, const PageServices&) {
    const ZDS4_HANDLE handle = row_handlers::Handle(f, 1628);
    const uint8_t request[3] = {static_cast<uint8_t>(f.Int(1632)), static_cast<uint8_t>(f.Int(1634)),
                                static_cast<uint8_t>(f.Int(1630))};
    const bool bcc = f.Bcc(1650);
    row_handlers::ShowResult(f, 1636, ZDS4_ExecMemCopy(handle, request, bcc));
}

PageRow MemCopyRow() {
    const auto in = ControlKind::Input;
    const int y = kMemCopyTop;
    return {DuRect{0, y, kSystem1Columns.groupWidth, 45},
            {Field(in, 1628, "Handle", 40, y + 10), Field(in, 1630, "Command", 40, y + 25),
             Field(in, 1632, "Copy source memory No.", 190, y + 10),
             Field(in, 1634, "Copy destination memory No.", 190, y + 25), Field(in, 1650, "BCC", 259, y + 10),
             {ControlKind::Button, 1610,
              "Specify copy source and copy destination, and then execute memory copy.\n"
              "ZDS4_ExecMemCopy",
              DuRect{kSystem1Columns.button, y + 4, kSystem1Columns.buttonWidth, 37}},
             Field(ControlKind::Output, 1636, "Result code", kSystem1Columns.outputs, y + 17)},
            {{1610, MemCopy}}};
}

constexpr Columns kSystem2Columns{35, 143, 143, 215, 133, 412, 471};
constexpr FunctionRow kSystem2[] = {
    {0, 1496, "Loads/sets RS-232C data length \nZDS4_SysRs232cDataLen", &S4<ZDS4_SysRs232cDataLen>,
     {1512, 0, 1513, 1514, 1815, 1515, 1516}},
    {45, 1498, "Loads/sets RS-232C parity check. \nZDS4_SysRs232cParity", &S4<ZDS4_SysRs232cParity>,
     {1517, 0, 1518, 1519, 1816, 1520, 1521}},
    {90, 1873, "Loads/sets RS-232C output mode. \nZDS4_SysRs232cOutMode", &S4<ZDS4_SysRs232cOutMode>,
     {1874, 0, 1875, 1876, 1877, 1878, 1879}},
    {135, 1884, "Loads/sets RS-232C output type. \nZDS4_SysRs232cOutType", &S4<ZDS4_SysRs232cOutType>,
     {1880, 0, 1881, 1882, 1883, 1885, 1886}},
    {180, 1500, "Loads/sets selection of display update cycle of measurement value. \nZDS4_SysMeasureUpdateCycle",
     &S4<ZDS4_SysMeasureUpdateCycle>, {1522, 0, 1523, 1524, 1814, 1525, 1526}},
    {225, 1072, "Loads/sets console startup screen selection. \nZDS4_SysConsoleStartNo",
     &S4<ZDS4_SysConsoleStartNo>, {1527, 0, 1528, 1529, 1813, 1530, 1531}},
    {270, 1501, "Loads/sets console panel lock status. \nZDS4_SysConsolePanelLock", &S4<ZDS4_SysConsolePanelLock>,
     {1532, 0, 1533, 1534, 1557, 1535, 1536}},
};

}  // namespace

PageTable SystemPage1() {
    std::vector<PageRow> rows = LayoutFunctionRows(kSystem1, kSystem1Columns, "OUT");
    // In page order, the copy row between the memory change and the initialisation.
    const auto at = std::find_if(rows.begin(), rows.end(), [](const PageRow& r) { return r.box.y > kMemCopyTop; });
    rows.insert(at, MemCopyRow());
    return {"CSystemPage1", {530, 326}, std::move(rows)};
}

PageTable SystemPage2() {
    return {"CSystemPage2", {531, 326}, LayoutFunctionRows(kSystem2, kSystem2Columns, "OUT")};
}
