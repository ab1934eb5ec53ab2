#include "main_frame.h"

#include "chooser.h"
#include "console_core/command_state.h"
#include "console_core/file_policy.h"
#include "console_core/live_handle.h"
#include "console_core/procedure_lock.h"
#include "controller_window.h"
#include "document.h"
#include "file_dialogs.h"
#include "file_io.h"
#include "find_replace.h"
#include "latin1.h"
#include "live_window.h"
#include "mdi_child.h"
#include "menus.h"
#include "plot_window.h"
#include "printing.h"
#include "res/resource.h"
#include "res/resources.h"
#include "result_window.h"
#include "settings.h"
#include "version_box.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT_PTR kIndicatorTimer = 1;
constexpr unsigned kIndicators[] = {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr int kIndicatorKeys[] = {VK_KANA, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
constexpr unsigned kEditCommands[] = {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE};

struct Frame {
    HWND hwnd = nullptr, client = nullptr, status = nullptr;
    HMENU mainMenu = nullptr, documentMenu = nullptr, windowPopup = nullptr;
    HACCEL accelerators = nullptr;
    HACCEL acceleratorsInFields = nullptr;  // without the edit commands, which a focused field takes itself
    bool firstChildShown = false;
    bool resultOffered = false;
    int untitled[3] = {};  // per kind, for "Controller1", "Result1", ...
};

Frame* Get(HWND hwnd) { return reinterpret_cast<Frame*>(GetWindowLongPtrW(hwnd, 0)); }

// Field n (0 = window title, 1 = document name, 2 = file-new name, ...) of a template string.
std::wstring TemplateField(unsigned id, int n) {
    const std::string text = res::loadString(id);
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos) {
            return {};
        }
        ++start;
    }
    return Widen(text.substr(start, text.find('\n', start) - start));
}

unsigned TemplateOf(ChildKind kind) { return kind == ChildKind::Controller ? IDR_ZDS4DLLSAMPLE_TYPE : IDR_RESULT_TYPE; }

HWND ActiveChild(const Frame& f) { return reinterpret_cast<HWND>(SendMessageW(f.client, WM_MDIGETACTIVE, 0, 0)); }

ChildKind KindOf(HWND child) {
    return static_cast<ChildKind>(reinterpret_cast<INT_PTR>(GetPropW(child, kKindProperty)));
}

// The first window of the program opens maximized, every later one as it comes;
// but a window opened while the active one is maximized opens maximized, as MDI windows do.
bool OpensMaximized(Frame& f) {
    const bool first = !f.firstChildShown;
    f.firstChildShown = true;
    BOOL maximized = FALSE;
    SendMessageW(f.client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    return first || maximized;
}

void ShowMenuOf(Frame& f, bool documents) {
    SendMessageW(f.client, WM_MDISETMENU, reinterpret_cast<WPARAM>(documents ? f.documentMenu : f.mainMenu),
                 reinterpret_cast<LPARAM>(documents ? f.windowPopup : nullptr));
    DrawMenuBar(f.hwnd);
}

void LayOut(const Frame& f);

// Before the frame is first shown: as large as the start-up Controller window
// needs, within the screen's work area, and that window as large as it needs.
void MakeRoomFor(Frame& f, HWND controller) {
    const SIZE wanted = controller_window::DefaultSize(controller);
    RECT client{}, frame{}, work{};
    GetClientRect(f.client, &client);
    GetWindowRect(f.hwnd, &frame);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG width = std::min(work.right - work.left, frame.right - frame.left + std::max(0L, wanted.cx - client.right));
    const LONG height = std::min(work.bottom - work.top, frame.bottom - frame.top + std::max(0L, wanted.cy - client.bottom));
    const LONG x = std::clamp(frame.left, work.left, work.right - width), y = std::clamp(frame.top, work.top, work.bottom - height);
    SetWindowPos(f.hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut(f);
    FitChildWindow(controller, f.client, wanted);
}

HWND OpenWindow(Frame& f, const DocumentRef& doc) {
    const bool first = !f.firstChildShown;
    const bool maximized = OpensMaximized(f);
    // The start-up Controller window sizes the frame before it is maximized, so that it restores to a whole page.
    const bool makeRoom = first && doc->kind == ChildKind::Controller && !IsWindowVisible(f.hwnd);
    HWND child = nullptr;
    switch (doc->kind) {
    case ChildKind::Controller: child = controller_window::Create(f.client, doc, maximized && !makeRoom); break;
    case ChildKind::Result: child = result_window::Create(f.client, doc, maximized); break;
    case ChildKind::Plot: child = plot_window::Create(f.client, doc, maximized); break;
    case ChildKind::Live: child = live_window::Create(f.client, doc, maximized); break;
    }
    if (child && makeRoom) {
        MakeRoomFor(f, child);
        if (maximized) {
            SendMessageW(f.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
        }
    }
    if (child) {
        ShowMenuOf(f, true);
    }
    return child;
}

void SetIdlePrompt(const Frame& f) {
    SendMessageW(f.status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Widen(res::loadString(AFX_IDS_IDLEMESSAGE)).c_str()));
}

void UpdateIndicators(const Frame& f) {
    for (std::size_t i = 0; i < std::size(kIndicators); ++i) {
        const bool on = (GetKeyState(kIndicatorKeys[i]) & 1) != 0;
        const std::wstring text = on ? Widen(res::loadString(kIndicators[i])) : L"";
        wchar_t shown[16] = L"";
        SendMessageW(f.status, SB_GETTEXTW, i + 1, reinterpret_cast<LPARAM>(shown));
        if (text != shown) {
            SendMessageW(f.status, SB_SETTEXTW, i + 1, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
}

void LayOut(const Frame& f) {
    RECT r;
    GetClientRect(f.hwnd, &r);
    // Its own style, not IsWindowVisible: the frame is laid out before it is first shown.
    if (GetWindowLongW(f.status, GWL_STYLE) & WS_VISIBLE) {
        SendMessageW(f.status, WM_SIZE, 0, 0);
        RECT s;
        GetWindowRect(f.status, &s);
        r.bottom -= s.bottom - s.top;
        // Indicator panes at the right, each as wide as its text, the prompt taking the rest.
        HDC dc = GetDC(f.status);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(f.status, WM_GETFONT, 0, 0)));
        std::array<int, 5> edges{};
        int right = r.right;
        for (std::size_t i = std::size(kIndicators); i-- > 0;) {
            edges[i + 1] = right;
            const std::wstring text = Widen(res::loadString(kIndicators[i]));
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            right -= size.cx + 12;
        }
        edges[0] = right;
        edges[4] = -1;
        SelectObject(dc, old);
        ReleaseDC(f.status, dc);
        SendMessageW(f.status, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    }
    MoveWindow(f.client, 0, 0, r.right, r.bottom, TRUE);
}

void OnFileNew(Frame& f) {
    std::vector<ChildKind> kinds{ChildKind::Controller};
    if (f.resultOffered) {
        kinds.push_back(ChildKind::Result);
    }
    std::vector<std::wstring> names;
    for (ChildKind kind : kinds) {
        names.push_back(TemplateField(TemplateOf(kind), 2));
    }
    const int chosen = ChooseDocumentKind(f.hwnd, names);
    if (chosen >= 0) {
        main_frame::NewDocument(f.hwnd, kinds[static_cast<std::size_t>(chosen)]);
    }
}

void OnFileOpen(Frame& f) {
    const std::wstring name = AskOpenName(f.hwnd);
    if (!name.empty()) {
        main_frame::OpenFile(f.hwnd, name);
    }
}

// A second window on the active document.
void OnWindowNew(Frame& f) {
    HWND active = ActiveChild(f);
    if (DocumentRef doc = active ? DocumentOf(active) : nullptr) {
        OpenWindow(f, doc);
    }
}

// A Controller document has nothing to save: its file is empty.
bool SaveController(Frame& f, HWND child, bool askName) {
    DocumentRef doc = DocumentOf(child);
    if (!doc) {
        return false;
    }
    const std::wstring path = askName || doc->path.empty() ? AskSaveName(f.hwnd, doc->path.empty() ? doc->title : doc->path)
                                                           : doc->path;
    if (path.empty() || !SaveReportingFailure(f.hwnd, path, {})) {
        return false;
    }
    doc->SetPath(path);
    return true;
}

BOOL CALLBACK CollectController(HWND child, LPARAM list) {
    if (GetParent(child) && KindOf(child) == ChildKind::Controller) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    }
    return TRUE;
}

// The open Controller windows.
std::vector<HWND> ControllerWindows(const Frame& f) {
    std::vector<HWND> windows;
    EnumChildWindows(f.client, CollectController, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// What the console's command table needs to know of the active window.
ActiveWindowState ActiveState(const Frame& f) {
    ActiveWindowState state;
    HWND child = ActiveChild(f);
    state.any = child != nullptr;
    state.controllerOpen = !ControllerWindows(f).empty();
    if (!child) {
        return state;
    }
    static constexpr std::pair<ChildKind, WindowKind> kKinds[] = {
        {ChildKind::Controller, WindowKind::Controller}, {ChildKind::Result, WindowKind::Result}, {ChildKind::Plot, WindowKind::Plot},
        {ChildKind::Live, WindowKind::Live}};
    for (const auto& [face, core] : kKinds) {
        if (KindOf(child) == face) {
            state.kind = core;
        }
    }
    if (HWND view = state.kind == WindowKind::Result ? result_window::View(child) : nullptr) {
        DWORD a = 0, b = 0;
        SendMessageW(view, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        state.editable = true;  // a Result window's text is the operator's to edit
        state.selection = a != b;
        state.canUndo = SendMessageW(view, EM_CANUNDO, 0, 0) != 0;
        state.clipboardText = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
    }
    return state;
}

// A Live window on the controller of the active Controller window, else of the first that holds one.
void OpenLive(Frame& f) {
    std::vector<HWND> windows = ControllerWindows(f);
    if (HWND active = ActiveChild(f); active && KindOf(active) == ChildKind::Controller) {
        windows.insert(windows.begin(), active);
    }
    std::optional<intptr_t> handle;
    for (HWND window : windows) {
        if (!handle) {
            handle = ControllerHandle([window](int tab, int id) {
                HWND page = controller_window::Page(window, tab);
                wchar_t text[64] = L"";
                GetDlgItemTextW(page, id, text, 64);
                return Narrow(text);
            });
        }
    }
    if (!handle) {
        MessageBoxW(f.hwnd,
                    L"No Controller window holds an open controller's handle. Open one on the first page, "
                    L"or copy its handle to all pages, and try again.",
                    Widen(res::loadString(AFX_IDS_APP_TITLE)).c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    auto doc = std::make_shared<Document>();
    doc->kind = ChildKind::Live;
    doc->liveHandle = *handle;
    doc->title = L"Live " + std::to_wstring(*handle);
    OpenWindow(f, doc);
}

bool ChildCommand(Frame& f, HWND child, unsigned id) {
    if (KindOf(child) == ChildKind::Controller) {
        switch (id) {
        case ID_FILE_SAVE: SaveController(f, child, false); return true;
        case ID_FILE_SAVE_AS: SaveController(f, child, true); return true;
        case ID_FILE_CLOSE:
            if (DocumentRef doc = DocumentOf(child)) {
                doc->CloseWindows();
            }
            return true;
        // A printed or previewed Controller window is a blank page.
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_DIRECT: printing::Print(child, nullptr, id == ID_FILE_PRINT); return true;
        case ID_FILE_PRINT_PREVIEW: printing::Preview(child, nullptr); return true;
        default: return false;
        }
    }
    if ((KindOf(child) == ChildKind::Plot || KindOf(child) == ChildKind::Live) && id == ID_FILE_CLOSE) {
        SendMessageW(f.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        return true;
    }
    SendMessageW(child, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return true;
}

bool OnCommand(Frame& f, unsigned id) {
    // A key reaches a command whose menu item is greyed: it does nothing, as the item would.
    if (!CommandEnabled(id, ActiveState(f))) {
        return true;
    }
    switch (id) {
    case ID_FILE_NEW: OnFileNew(f); return true;
    case ID_FILE_OPEN: OnFileOpen(f); return true;
    case ID_FILE_PRINT_SETUP: printing::Setup(f.hwnd); return true;
    case ID_APP_ABOUT: ShowVersionBox(f.hwnd); return true;
    case ID_VIEW_LIVE: OpenLive(f); return true;
    case ID_APP_EXIT: PostMessageW(f.hwnd, WM_CLOSE, 0, 0); return true;
    case ID_VIEW_STATUS_BAR:
        ShowWindow(f.status, IsWindowVisible(f.status) ? SW_HIDE : SW_SHOW);
        LayOut(f);
        return true;
    case ID_WINDOW_NEW: OnWindowNew(f); return true;
    case ID_WINDOW_CASCADE: SendMessageW(f.client, WM_MDICASCADE, 0, 0); return true;
    case ID_WINDOW_TILE_HORZ: SendMessageW(f.client, WM_MDITILE, MDITILE_HORIZONTAL, 0); return true;
    case ID_WINDOW_ARRANGE: SendMessageW(f.client, WM_MDIICONARRANGE, 0, 0); return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE: SendMessageW(f.client, WM_MDINEXT, 0, id == ID_PREV_PANE); return true;
    default: break;
    }
    if (HWND child = ActiveChild(f); child && id < static_cast<unsigned>(main_frame::kFirstMdiChild)) {
        return ChildCommand(f, child, id);
    }
    return false;
}

// Which commands the active window offers, as the menu opens.
void EnableCommands(const Frame& f, HMENU menu) {
    const ActiveWindowState state = ActiveState(f);
    for (const CommandRule& rule : CommandRules()) {
        EnableMenuItem(menu, rule.id, MF_BYCOMMAND | (CommandEnabled(rule.id, state) ? MF_ENABLED : MF_GRAYED));
    }
    CheckMenuItem(menu, ID_VIEW_STATUS_BAR, MF_BYCOMMAND | (IsWindowVisible(f.status) ? MF_CHECKED : MF_UNCHECKED));
}

void OnMenuSelect(const Frame& f, unsigned id, unsigned flags, HMENU menu) {
    if (flags == 0xFFFF && !menu) {
        SetIdlePrompt(f);  // the menu closed
        return;
    }
    const res::Command* command = (flags & MF_POPUP) || (flags & MF_SEPARATOR) ? nullptr : res::findCommand(id);
    const std::wstring prompt = command ? Widen(res::statusTip(*command)) : L"";
    SendMessageW(f.status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(prompt.c_str()));
}

void OnChildClosed(Frame& f) {
    if (!ActiveChild(f)) {
        ShowMenuOf(f, false);
    }
}

// A Result window on a text, titled by its first line (the whole text when it has no line end).
void OpenResult(Frame& f, const ResultRequest& request) {
    auto doc = std::make_shared<Document>();
    doc->kind = ChildKind::Result;
    doc->listing = request.listing;
    doc->title = Widen(request.text.substr(0, request.text.find_first_of("\r\n")));
    doc->text = request.text;
    OpenWindow(f, doc);
}

void OpenPlot(Frame& f, const ListingRef& listing) {
    auto doc = std::make_shared<Document>();
    doc->kind = ChildKind::Plot;
    doc->listing = listing;
    doc->title = L"Plot of " + Widen(listing ? listing->title : std::string());
    OpenWindow(f, doc);
}

bool Build(Frame& f, HWND hwnd) {
    f.hwnd = hwnd;
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
    f.mainMenu = GetMenu(hwnd);
    f.documentMenu = BuildMenuBar(IDR_ZDS4DLLSAMPLE_TYPE);
    f.windowPopup = WindowPopup(f.documentMenu);
    f.accelerators = BuildAccelerators(IDR_MAINFRAME);
    std::vector<ACCEL> table(static_cast<std::size_t>(CopyAcceleratorTableW(f.accelerators, nullptr, 0)));
    CopyAcceleratorTableW(f.accelerators, table.data(), static_cast<int>(table.size()));
    std::erase_if(table, [](const ACCEL& a) { return std::find(std::begin(kEditCommands), std::end(kEditCommands), a.cmd) != std::end(kEditCommands); });
    f.acceleratorsInFields = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));

    CLIENTCREATESTRUCT ccs{f.windowPopup, main_frame::kFirstMdiChild};
    f.client = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                               0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(main_frame::kMdiClientId)),
                               instance, &ccs);
    f.status = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(main_frame::kStatusBarId)), instance, nullptr);
    if (!f.client || !f.status || !f.documentMenu || !f.accelerators) {
        return false;
    }
    SetIdlePrompt(f);
    UpdateIndicators(f);
    SetTimer(hwnd, kIndicatorTimer, 250, nullptr);
    // The start-up window comes before the frame is shown: it must find the client area at its size.
    LayOut(f);
    return true;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Frame* f = Get(hwnd);
    HWND client = f ? f->client : nullptr;
    switch (msg) {
    case WM_CREATE:
        f = new Frame;
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(f));
        return Build(*f, hwnd) ? 0 : -1;
    case WM_SIZE:
        if (f) {
            LayOut(*f);
        }
        return 0;
    case WM_TIMER:
        if (f && wp == kIndicatorTimer) {
            UpdateIndicators(*f);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (f && OnCommand(*f, LOWORD(wp))) {
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // The buffering procedure holds the program: the wait cursor over all of it, whatever lies below.
        if (ProgramProcedureLock().IsHeld()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_INITMENUPOPUP:
        if (f) {
            EnableCommands(*f, reinterpret_cast<HMENU>(wp));
        }
        break;
    case WM_MENUSELECT:
        if (f) {
            OnMenuSelect(*f, LOWORD(wp), HIWORD(wp), reinterpret_cast<HMENU>(lp));
            return 0;
        }
        break;
    case kOpenResultWindow:
        if (f) {
            OpenResult(*f, *reinterpret_cast<const ResultRequest*>(lp));
        }
        return 0;
    case kOpenPlotWindow:
        if (f) {
            OpenPlot(*f, *reinterpret_cast<const ListingRef*>(lp));
        }
        return 0;
    case kChildClosed:
        if (f) {
            OnChildClosed(*f);
        }
        return 0;
    case WM_CLOSE:
        // Each window may ask to save its text; one that stays keeps the program open.
        if (f) {
            while (HWND child = ActiveChild(*f)) {
                SendMessageW(child, WM_CLOSE, 0, 0);
                if (IsWindow(child)) {
                    return 0;
                }
            }
        }
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        if (f) {
            KillTimer(hwnd, kIndicatorTimer);
            // The menu not on show is ours to free; the frame frees the one it holds.
            DestroyMenu(GetMenu(hwnd) == f->mainMenu ? f->documentMenu : f->mainMenu);
            DestroyAcceleratorTable(f->accelerators);
            DestroyAcceleratorTable(f->acceleratorsInFields);
        }
        settings::Save();
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        delete f;
        SetWindowLongPtrW(hwnd, 0, 0);
        break;
    default: break;
    }
    return DefFrameProcW(hwnd, client, msg, wp, lp);
}

bool IsEditField(HWND window) {
    wchar_t name[16] = L"";
    return window && GetClassNameW(window, name, 16) && _wcsicmp(name, L"Edit") == 0;
}

}  // namespace

namespace main_frame {

bool Register(HINSTANCE instance) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc) != 0 &&
           controller_window::Register(instance, LoadIconW(instance, MAKEINTRESOURCEW(IDR_ZDS4DLLSAMPLE_TYPE))) &&
           result_window::Register(instance, LoadIconW(instance, MAKEINTRESOURCEW(IDR_RESULT_TYPE))) &&
           plot_window::Register(instance, LoadIconW(instance, MAKEINTRESOURCEW(IDR_RESULT_TYPE))) &&
           live_window::Register(instance, LoadIconW(instance, MAKEINTRESOURCEW(IDR_RESULT_TYPE)));
}

HWND Create(HINSTANCE instance) {
    HMENU menu = BuildMenuBar(IDR_MAINFRAME);
    HWND hwnd = CreateWindowExW(0, kClassName, Widen(res::loadString(IDR_MAINFRAME)).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, menu, instance, nullptr);
    if (!hwnd) {
        DestroyMenu(menu);
    }
    return hwnd;
}

HWND NewDocument(HWND frame, ChildKind kind) {
    Frame* f = Get(frame);
    if (!f) {
        return nullptr;
    }
    auto doc = std::make_shared<Document>();
    doc->kind = kind;
    doc->title = TemplateField(TemplateOf(kind), 1) + std::to_wstring(++f->untitled[static_cast<int>(kind) - 1]);
    return OpenWindow(*f, doc);
}

HWND OpenFile(HWND frame, const std::wstring& path) {
    Frame* f = Get(frame);
    if (!f) {
        return nullptr;
    }
    wchar_t full[MAX_PATH] = L"";
    const std::wstring absolute = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr) ? std::wstring(full) : path;
    // A file already open comes to the front instead of opening twice.
    for (HWND child = GetWindow(f->client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (const DocumentRef open = DocumentOf(child); open && _wcsicmp(open->path.c_str(), absolute.c_str()) == 0) {
            SendMessageW(f->client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            return child;
        }
    }
    std::string bytes;
    std::wstring reason;
    if (!ReadWholeFile(absolute, bytes, reason)) {
        MessageBoxW(frame, CannotOpenText<wchar_t>(FileNameOf(absolute), reason).c_str(), L"ZDS4_DLL_SAMPLE",
                    MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // A saved "Controller" document is an empty file; anything else is a listing the
    // operator saved, which comes back as its text, titled by its file name.
    auto doc = std::make_shared<Document>();
    doc->kind = bytes.empty() ? ChildKind::Controller : ChildKind::Result;
    doc->path = absolute;
    doc->title = FileNameOf(absolute);
    if (!bytes.empty()) {
        doc->listing = std::make_shared<const Listing>(ParseListing(bytes));
        doc->text = std::move(bytes);
    }
    return OpenWindow(*f, doc);
}

void OfferResultKind(HWND frame) {
    if (Frame* f = Get(frame)) {
        f->resultOffered = true;
    }
}

bool TranslateFrameMessage(HWND frame, MSG& msg) {
    Frame* f = Get(frame);
    if (!f) {
        return false;
    }
    if (HWND find = find_replace::Dialog(); find && IsDialogMessageW(find, &msg)) {
        return true;
    }
    if (TranslateMDISysAccel(f->client, &msg)) {
        return true;
    }
    // A page's field keeps its own copy, cut, paste and undo keys.
    if (TranslateAcceleratorW(frame, IsEditField(GetFocus()) ? f->acceleratorsInFields : f->accelerators, &msg)) {
        return true;
    }
    // Tab and the arrow keys between a page's controls.
    HWND child = ActiveChild(*f);
    if (child && KindOf(child) == ChildKind::Controller) {
        HWND tab = GetDlgItem(child, controller_window::kTabControlId);
        const int current = tab ? static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)) : -1;
        if (HWND page = controller_window::Page(child, current); page && IsDialogMessageW(page, &msg)) {
            // Tab may have moved the focus to a field out of sight.
            controller_window::ScrollIntoView(child, GetFocus());
            return true;
        }
    }
    return false;
}

HWND MdiClient(HWND frame) {
    const Frame* f = Get(frame);
    return f ? f->client : nullptr;
}

HWND StatusBar(HWND frame) {
    const Frame* f = Get(frame);
    return f ? f->status : nullptr;
}

}  // namespace main_frame
