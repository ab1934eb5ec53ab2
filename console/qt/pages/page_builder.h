#pragma once
// CPage: one page of the Controller window, built from its table in the core
// (console_core/page_table.h). Every control carries its control id as
// object name; every field gets its label, placed right-aligned to its left,
// as buddy, so that it is found by id and read by its label's text. Button
// presses run the table's handlers on the page's fields.

#include "pages/page_fields.h"

#include "console_core/page_table.h"

#include <QWidget>

#include <vector>

class CPage : public QWidget {
    Q_OBJECT

public:
    CPage(const PageTable& table, const PageServices& services, QWidget* parent);

    PageFields& Fields() { return m_fields; }
    const PageFields& Fields() const { return m_fields; }
    // The editable fields labelled "Handle", the targets of the handle copy.
    const std::vector<int>& HandleFieldIds() const { return m_handleFields; }

private:
    void BuildRow(const PageRow& row);
    // The page's runner, made at the first press and owned by the page.
    void RunProcedure(ZDS4_HANDLE handle, int listingField);

    PageServices m_services;
    PageFields m_fields;
    std::vector<int> m_handleFields;
};
