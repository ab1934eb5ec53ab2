/*
 * Runs one page of fields and buttons as a child dialog laid out from a table. Create makes the
 * Page state on the heap and hands it to PageProc, which stores it in the window and deletes it
 * when the window goes. A click is looked up in the table, and its handler works through the
 * page's fields and services. A buffering procedure advances one step per timer message; a lock
 * shared by the whole program keeps a second one from starting, and the frame stays disabled until
 * the last step.
 */
#include "page_window.h"

#include "app_messages.h"
#include "console_core/buffering_procedure.h"
#include "console_core/procedure_lock.h"
#include "dialog_template.h"
#include "latin1.h"
#include "text_fit.h"

#include <memory>
#include <vector>

namespace {

constexpr UINT_PTR kProcedureTimer = 1;

// The page's fields as the core's handlers read and write them.
class PageFields : public FieldAccess {
public:
    void Bind(HWND page) { m_page = page; }
    std::string Text(int id) const override {
        HWND field = GetDlgItem(m_page, id);
        // A field of 5 characters gets a buffer of 6, as GetWindowTextW also writes the
        // terminator; the count it returns then cuts the text back to 5.
        const int length = field ? GetWindowTextLengthW(field) : 0;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        if (field) {
            text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), length + 1)));
        }
        return Narrow(text);
    }
    void SetText(int id, std::string_view text) override { SetDlgItemTextW(m_page, id, Widen(text).c_str()); }

private:
    HWND m_page = nullptr;
};

struct Page {
    HWND hwnd = nullptr;
    HWND controller = nullptr;
    PageTable table;
    std::vector<int> handleFields;
    PageFields fields;
    PageServices services;
    // The cycle of a buffering procedure that runs on this page, and where its listing goes.
    std::unique_ptr<BufferingProcedureCycle> cycle;
    ProcedureLock::Hold lock;  // the program's one procedure, while the cycle runs
    int listingField = 0;

    // handleFields reads the member table, not the moved-from argument; this works because table
    // is declared first and members are initialized in declaration order.
    Page(HWND controllerWindow, PageTable pageTable)
        : controller(controllerWindow), table(std::move(pageTable)), handleFields(HandleFieldIds(table)) {}
};

Page* Get(HWND hwnd) { return reinterpret_cast<Page*>(GetWindowLongPtrW(hwnd, DWLP_USER)); }

HWND Frame(HWND window) { return GetAncestor(window, GA_ROOT); }

// Marks the windows that are pages: the enumeration below meets other kinds of child windows too,
// and those have no Page to read.
constexpr wchar_t kPageProperty[] = L"ZDS4Page";

BOOL CALLBACK SetProcedureButtons(HWND child, LPARAM running) {
    if (Page* page = static_cast<Page*>(GetPropW(child, kPageProperty))) {
        for (const PageRow& row : page->table.rows) {
            if (row.procedureButton) {
                EnableWindow(GetDlgItem(child, row.procedureButton), running == 0);
            }
        }
    }
    return TRUE;
}

BOOL CALLBACK SetProcedureButtonsBelow(HWND top, LPARAM running) {
    EnumChildWindows(top, SetProcedureButtons, running);
    return TRUE;
}

// Every page of every Controller window: a second cycle must not start meanwhile.
void DisableProcedureButtons(bool running) {
    EnumThreadWindows(GetCurrentThreadId(), SetProcedureButtonsBelow, running ? 1 : 0);
}

// The buttons follow the program's lock, however it is released.
void FollowTheLock() {
    // The static initializer runs once, so the listener is set a single time. RunProcedure calls
    // this before it takes the lock, so the first procedure is covered too.
    static const bool following = [] {
        ProgramProcedureLock().SetListener(DisableProcedureButtons);
        return true;
    }();
    (void)following;
}

// The program stays still while the cycle runs, as a blocking call would keep
// it, but it keeps painting between polls; the frame shows the wait cursor.
void HoldTheFrame(HWND page, bool hold) { EnableWindow(Frame(page), hold ? FALSE : TRUE); }

// The state is cleared before a message box opens, because the box runs its own message loop: by
// then the timer, cycle and lock are gone and the frame is enabled again. An Ok without a listing,
// or an outcome other than Ok and Error, shows nothing.
void EndProcedure(Page& page, const BufferingProcedureCycle::Step& step) {
    KillTimer(page.hwnd, kProcedureTimer);
    page.cycle.reset();
    page.lock.Reset();
    HoldTheFrame(page.hwnd, false);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (step.outcome == BufferingProcedureCycle::Outcome::Ok && step.listing) {
        page.fields.ShowListing(page.listingField, step.listing);
        MessageBoxW(Frame(page.hwnd), L"Ok!", L"ZDS4_DLL_SAMPLE", MB_OK);
    } else if (step.outcome == BufferingProcedureCycle::Outcome::Error) {
        MessageBoxW(Frame(page.hwnd), L"Error!", L"ZDS4_DLL_SAMPLE", MB_OK | MB_ICONEXCLAMATION);
    }
}

void TakeStep(Page& page, const BufferingProcedureCycle::Step& step) {
    if (step.done) {
        EndProcedure(page, step);
        return;
    }
    // Single-shot: the next poll comes a full interval after this call.
    SetTimer(page.hwnd, kProcedureTimer, static_cast<UINT>(step.wait.count()), nullptr);
}

void RunProcedure(Page& page, ZDS4_HANDLE handle, int listingField) {
    FollowTheLock();
    // A start is dropped without a message when this page already has a cycle or when the lock is
    // held elsewhere.
    if (page.cycle) {
        return;
    }
    page.lock = ProgramProcedureLock().TryTake();
    if (!page.lock) {
        return;
    }
    page.cycle = std::make_unique<BufferingProcedureCycle>();
    page.listingField = listingField;
    // The frame is disabled before the first step, since Start may already be done and
    // EndProcedure then enables it again within this same call.
    HoldTheFrame(page.hwnd, true);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    TakeStep(page, page.cycle->Start(handle));
}

// The lambdas keep a reference to the page, so it must not move or die before them; it is
// heap-allocated and stores these services itself.
PageServices MakeServices(Page& page) {
    PageServices services;
    // SendMessageW returns after the receiver has handled the message, so a pointer to the
    // caller's string, or to the local request below, stays valid long enough.
    services.copyHandleToAllPages = [&page](const std::string& text) {
        SendMessageW(page.controller, kCopyHandleToAllPages, 0, reinterpret_cast<LPARAM>(&text));
    };
    services.openResultWindow = [&page](const std::string& text, ListingRef listing) {
        const ResultRequest request{text, std::move(listing)};
        SendMessageW(Frame(page.hwnd), kOpenResultWindow, 0, reinterpret_cast<LPARAM>(&request));
    };
    // Returns to the handler after the first step, or at once if the start is dropped; the listing
    // reaches listingField later, through the page's own fields.
    services.runBufferingProcedure = [&page](ZDS4_HANDLE handle, FieldAccess&, int listingField) {
        RunProcedure(page, handle, listingField);
    };
    services.beginWait = [] { SetCursor(LoadCursorW(nullptr, IDC_WAIT)); };
    services.endWait = [] { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); };
    return services;
}

DWORD StyleOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Input: return ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    case ControlKind::Output: return ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP;
    case ControlKind::MultilineOutput:
        return ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY | ES_WANTRETURN | WS_BORDER | WS_TABSTOP;
    case ControlKind::Button: return BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP;
    case ControlKind::Group: return BS_GROUPBOX;
    }
    return 0;
}

const wchar_t* ClassOf(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Group ? L"BUTTON" : L"EDIT";
}

// The page's template: per row its box, its groups, then each field's label and the field.
DialogTemplate BuildTemplate(const PageTable& table) {
    DialogTemplate dialog(WS_CHILD | DS_CONTROL, table.size.width, table.size.height, L"", kDialogFont, kDialogPointSize);
    for (const PageRow& row : table.rows) {
        // A hidden row still gets its controls, so handlers can read and write them by id; they
        // just lack WS_VISIBLE and are disabled.
        const DWORD shown = row.hiddenAndDisabled ? WS_DISABLED : WS_VISIBLE;
        dialog.Add(L"BUTTON", L"", -1, WS_CHILD | shown | BS_GROUPBOX, row.box.x, row.box.y, row.box.width,
                   row.box.height);
        const RowLayout layout = LayOutRow(row);
        for (std::size_t i = 1; i < layout.containers.size(); ++i) {
            const ControlEntry& group = *layout.containers[i].group;
            dialog.Add(L"BUTTON", Widen(group.text), -1, WS_CHILD | shown | BS_GROUPBOX, group.du.x, group.du.y,
                       group.du.width, group.du.height);
        }
        for (const RowLayout::Placed& placed : layout.controls) {
            const ControlEntry& c = *placed.control;
            // A label just before its field in the tab order, where screen readers look for a field's name.
            if (placed.label) {
                dialog.Add(L"STATIC", Widen(c.text), -1, WS_CHILD | shown | SS_RIGHT, placed.label->x,
                           placed.label->y + 2, placed.label->width, placed.label->height);
            }
            // A field's table text goes into its label, so the field starts empty; a button shows
            // the text itself.
            const std::wstring text = c.kind == ControlKind::Button ? Widen(c.text) : L"";
            dialog.Add(ClassOf(c.kind), text, c.id, WS_CHILD | shown | StyleOf(c.kind), c.du.x, c.du.y, c.du.width,
                       c.du.height);
        }
    }
    return dialog;
}

void Click(Page& page, int id) {
    for (const PageRow& row : page.table.rows) {
        for (const auto& [button, handler] : row.handlers) {
            if (button == id) {
                handler(page.fields, page.services);
                return;
            }
        }
    }
}

INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until WM_INITDIALOG has stored the page, hence the checks in the cases below.
    Page* page = Get(hwnd);
    switch (msg) {
    case WM_INITDIALOG:
        page = reinterpret_cast<Page*>(lp);
        page->hwnd = hwnd;
        page->fields.Bind(hwnd);
        SetPropW(hwnd, kPageProperty, page);
        page->services = MakeServices(*page);
        SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
        FitTextsToControls(hwnd);
        // A page created while a procedure runs was not there when the buttons were disabled, so
        // it takes their state from the lock here.
        for (const PageRow& row : page->table.rows) {
            if (row.procedureButton) {
                EnableWindow(GetDlgItem(hwnd, row.procedureButton), !page_window::ProcedureRunning());
            }
        }
        return TRUE;
    case WM_COMMAND:
        // Edit fields send WM_COMMAND too, for instance on a change of text; the notification code
        // keeps those from being taken as clicks.
        if (page && HIWORD(wp) == BN_CLICKED) {
            Click(*page, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    case WM_TIMER:
        // A timer message can still be queued after KillTimer, so one that arrives when the cycle
        // has ended is ignored.
        if (page && wp == kProcedureTimer && page->cycle) {
            KillTimer(hwnd, kProcedureTimer);
            TakeStep(*page, page->cycle->Poll());
            return TRUE;
        }
        return FALSE;
    case WM_SETCURSOR:
        // The lock is shared by the program, so a page that does not run the procedure shows the
        // wait cursor as well. In a dialog the answer goes through DWLP_MSGRESULT; TRUE stops
        // Windows from setting another cursor.
        if (page_window::ProcedureRunning()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_NCDESTROY:
        if (page) {
            if (page->cycle) {
                // The window goes while its cycle waits: no further call, buffering left as it is.
                page->cycle->Cancel();
                KillTimer(hwnd, kProcedureTimer);
                page->lock.Reset();
                EnableWindow(Frame(hwnd), TRUE);
            }
            SetWindowLongPtrW(hwnd, DWLP_USER, 0);
            RemovePropW(hwnd, kPageProperty);
            delete page;
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

namespace page_window {

HWND Create(HWND parent, HWND controller, PageTable table) {
    auto* page = new Page(controller, std::move(table));
    const DialogTemplate dialog = BuildTemplate(page->table);
    HWND hwnd = CreateDialogIndirectParamW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                                           dialog.Get(), parent, PageProc, reinterpret_cast<LPARAM>(page));
    if (!hwnd) {
        delete page;
    }
    return hwnd;
}

const std::vector<int>& HandleFields(HWND page) {
    // A window without a page yields this shared empty list, so the caller still gets a valid
    // reference; otherwise the reference lasts as long as the page.
    static const std::vector<int> none;
    const Page* p = Get(page);
    return p ? p->handleFields : none;
}

bool ProcedureRunning() { return ProgramProcedureLock().IsHeld(); }

}  // namespace page_window
