#pragma once
// The one builder of the Controller window's pages. A page is a list of rows;
// a row is a group box with its controls, given in dialog units of the page,
// and the handlers of its buttons. Every control carries its control id as
// object name; every field gets its label, placed right-aligned to its left,
// as buddy, so that it is found by id and read by its label's text.
//
// Adding a row kind: write a function that turns the row's table line into a
// PageRow (controls plus a ButtonHandler for each button) and use it in the
// page's table; the builder places and wires whatever it is given. Handlers
// reach the page's fields through PageFields and the window through
// PageServices (handle copy, Result window); WaitCursor (page_fields.h) shows
// the wait cursor for a scope. function_rows.h does this for the function rows.

#include "pages/page_fields.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

enum class ControlKind {
    Input,            // editable field
    Output,           // read-only field
    MultilineOutput,  // read-only field of several lines (listings)
    Button,           // push button; its text may hold line breaks
    Group,            // a group box inside the row's box, holding what lies within it
};

struct ControlEntry {
    ControlKind kind;
    int id;        // 0 for a group box
    QString text;  // a field's label, a button's text, a group's title
    QRect du;      // page dialog units
};

constexpr int kFieldWidth = 50;
constexpr int kFieldHeight = 12;

inline ControlEntry Field(ControlKind kind, int id, const char* label, int x, int y, int width = kFieldWidth) {
    return {kind, id, QString::fromLatin1(label), QRect(x, y, width, kFieldHeight)};
}

// What a handler may ask of the window beyond its own page.
struct PageServices {
    std::function<void(const QString&)> copyHandleToAllPages;
    std::function<void(const QString&)> openResultWindow;
};

using ButtonHandler = std::function<void(const PageFields&, const PageServices&)>;

struct PageRow {
    QRect box;  // page dialog units
    std::vector<ControlEntry> controls;
    std::vector<std::pair<int, ButtonHandler>> handlers;  // by button id
    bool hiddenAndDisabled = false;                       // built, but neither shown nor usable
    // Runs once the row is built, with its group box (which holds all its controls).
    std::function<void(QWidget* box)> finish = {};
};

struct PageTable {
    const char* className;  // the page's object name
    int dialogId;
    QSize sizeDu;
    std::vector<PageRow> rows;
};

// A built page: a plain widget holding its fields.
class CPage : public QWidget {
    Q_OBJECT

public:
    CPage(const PageTable& table, const PageServices& services, QWidget* parent);

    const PageFields& Fields() const { return m_fields; }
    // The editable fields labelled "Handle", the targets of the handle copy.
    const std::vector<int>& HandleFieldIds() const { return m_handleFields; }
    int DialogId() const { return m_dialogId; }

private:
    void BuildRow(const PageRow& row, const PageServices& services);

    PageFields m_fields;
    std::vector<int> m_handleFields;
    int m_dialogId;
};
