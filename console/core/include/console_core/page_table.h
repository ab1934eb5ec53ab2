#pragma once
// The tables of the Controller window's pages. A page is a list of rows; a
// row is a group box with its controls, given in dialog units of the page
// (not of the row), and the handlers of its buttons.
//
// A face builds a page like this:
//   for each row: a group box at row.box (hidden and disabled when
//   row.hiddenAndDisabled); then LayOutRow(row) tells, for every control,
//   which container it lies in (the row's box or a Group inside it) and
//   where its label goes. Create the controls in LayOutRow's order, each
//   label right after its field, right-aligned, with the field as its buddy
//   (so a screen reader names the field by it). Give each control its id
//   (Qt: object name = decimal id; Win32: the control id).
//   A button press calls its handler (row.handlers, by button id) with the
//   page's FieldAccess and the window's PageServices.
//   row.procedureButton, when not 0, is a button the face disables while a
//   buffering procedure runs anywhere in the program.
//
// The handlers refer to static table lines, so a table may be built again
// and again; PageSet() (page_set.h) gives the nineteen in tab order.

#include "console_core/du_rect.h"
#include "console_core/field_access.h"

#include "ZDS4_DLL.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class ControlKind {
    Input,            // editable field
    Output,           // read-only field
    MultilineOutput,  // read-only field of several lines (listings), no scroll bars, no wrapping
    Button,           // push button; its text may hold line breaks ("\n")
    Group,            // a group box inside the row's box, holding what lies within it
};

struct ControlEntry {
    ControlKind kind;
    int id;            // 0 for a group box
    std::string text;  // a field's label, a button's text, a group's title
    DuRect du;         // page dialog units
};

inline constexpr int kFieldWidth = 50;
inline constexpr int kFieldHeight = 12;

inline ControlEntry Field(ControlKind kind, int id, const char* label, int x, int y, int width = kFieldWidth) {
    return {kind, id, label, {x, y, width, kFieldHeight}};
}

// What a handler may ask of the window beyond its own page. A face fills what
// it offers; a handler does nothing for an empty one.
struct PageServices {
    // Puts the text as it stands into every Handle field of the window (HandleFieldIds).
    std::function<void(const std::string& handleText)> copyHandleToAllPages;
    // Opens a Result window on a listing field's text as it stands, with the
    // points of the listing kept there (FieldAccess::KeptListing).
    std::function<void(const std::string& text, ListingRef listing)> openResultWindow;
    // Starts the buffering procedure (buffering_procedure.h) on the handle;
    // when it completes the face shows its listing in listingField of the
    // same page and "Ok!", when it fails "Error!". The face keeps the
    // program still meanwhile (wait cursor, no input, no second procedure).
    std::function<void(ZDS4_HANDLE handle, FieldAccess& fields, int listingField)> runBufferingProcedure;
    // The wait cursor around a long call; both or neither.
    std::function<void()> beginWait;
    std::function<void()> endWait;
};

// The wait cursor for the life of a scope, also when the call fails.
class WaitScope {
public:
    explicit WaitScope(const PageServices& services);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    const PageServices& m_services;
};

using ButtonHandler = std::function<void(FieldAccess&, const PageServices&)>;

struct PageRow {
    DuRect box;  // page dialog units
    std::vector<ControlEntry> controls;
    std::vector<std::pair<int, ButtonHandler>> handlers;  // by button id
    bool hiddenAndDisabled = false;                       // built, but neither shown nor usable
    int procedureButton = 0;                              // disabled while a procedure runs
};

struct PageTable {
    const char* className;  // the page's object name (CUsbControlPage1, ...)
    DuSize size;
    std::vector<PageRow> rows;
};

// Where a row's controls go. containers[0] is the row's box; the others are
// its Group controls. Every control but the groups is listed in table order.
struct RowLayout {
    struct Container {
        const ControlEntry* group;  // null for the row's box
        DuRect du;
    };
    struct Placed {
        const ControlEntry* control;
        size_t container;             // index into containers
        std::optional<DuRect> label;  // a field with a label text: where the label goes
    };
    std::vector<Container> containers;
    std::vector<Placed> controls;
};
RowLayout LayOutRow(const PageRow& row);

// The editable fields labelled "Handle", the targets of the handle copy.
std::vector<int> HandleFieldIds(const PageTable& table);
