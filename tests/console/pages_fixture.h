#pragma once
// A Controller view for the page tests, and how they type, press and read.

#include "pages/main_view.h"
#include "pages/page_builder.h"
#include "pages/tab_control.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>

namespace pages_test {

// The simulated controllers must be in the device list before the library first looks.
inline void UseSimulatedController() {
    setenv("ZDS4_SIMULATOR", "1", 1);
    unsetenv("ZDS4_PORTS");
}

inline QLineEdit* FieldOf(const CMainView& view, int tab, int id) {
    auto* field = qobject_cast<QLineEdit*>(view.Control(tab, id));
    if (!field) {
        qFatal("tab %d has no field %d", tab, id);
    }
    return field;
}

inline void Type(const CMainView& view, int tab, int id, const QString& text) { FieldOf(view, tab, id)->setText(text); }

inline QString Shown(const CMainView& view, int tab, int id) { return FieldOf(view, tab, id)->text(); }

// Brings the tab to front and clicks the button as an operator would.
inline void Press(CMainView& view, int tab, int id) {
    view.Tabs()->Select(tab);
    auto* button = qobject_cast<QAbstractButton*>(view.Control(tab, id));
    if (!button) {
        qFatal("tab %d has no button %d", tab, id);
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// The 94 editable Handle fields, by tab.
inline const std::vector<std::vector<int>>& HandleFields() {
    static const std::vector<std::vector<int>> fields = {
        {1058, 1013},
        {1103, 1109, 1669, 1115, 1822, 1127},
        {1159, 1168, 1174, 1180, 1073},
        {1139, 1061, 1838, 1887, 1895, 1903},
        {1907, 1908},
        {1197, 1203, 1209, 1219, 1225, 1231, 1237},
        {1253, 1259, 1326, 1332, 1338, 1846, 1093},
        {1353, 1361, 1367, 1373},
        {1387, 1393, 1399, 1405, 1662},
        {1419, 1425, 1431, 1437, 1443, 1449, 1690},
        {1694, 1698, 1706, 1712, 1066},
        {1465, 1471, 1476, 1481, 1830},
        {1738, 1741},
        {1622, 1502, 1638, 1628, 1646, 1651, 1507},
        {1512, 1517, 1874, 1880, 1522, 1527, 1532},
        {1556, 1562, 1572, 1582, 1623, 1592, 1854},
        {1600, 1084, 1860, 1014, 1023, 1868},
        {1029, 1051, 1053},
        {1903},
    };
    return fields;
}

}  // namespace pages_test
