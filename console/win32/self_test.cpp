/*
 * Works the running program by messages to its windows, as an operator would by hand, and checks
 * what those windows then show. RunSelfTest calls the steps in a fixed order because they build on
 * each other: Rows opens the simulated device and spreads its handle over the pages, Procedure
 * fills the buffer that MoreRowKinds reads and leaves a Result window for EditAndFind and
 * SaveAndReopen, and LiveWindow measures on the device Rows opened. Where a step brings up a modal
 * box, its answer is armed with AnswerNextDialog before the box can appear. Failures() supplies
 * the number that RunSelfTest returns.
 */
#include "self_test.h"

#include "chooser.h"
#include "console_core/buffer_listings.h"
#include "console_core/page_set.h"
#include "controller_window.h"
#include "document.h"
#include "file_io.h"
#include "find_replace.h"
#include "latin1.h"
#include "layout_check.h"
#include "live_window.h"
#include "main_frame.h"
#include "mdi_child.h"
#include "page_window.h"
#include "plot_window.h"
#include "printing.h"
#include "res/resource.h"
#include "result_window.h"
#include "self_test_support.h"
#include "text_buffer.h"
#include "version_box.h"

#include <commctrl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace self_test;
using namespace std::chrono_literals;

// Null when no child window is open; CloseAll ends its loop on that.
HWND ActiveChild(HWND frame) {
    return reinterpret_cast<HWND>(SendMessageW(main_frame::MdiClient(frame), WM_MDIGETACTIVE, 0, 0));
}

// EnumChildWindows visits the controls inside the MDI children too, so only windows that carry the
// kind property are counted. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CountChild(HWND child, LPARAM count) {
    if (GetParent(child) && GetPropW(child, kKindProperty)) {
        ++*reinterpret_cast<int*>(count);
    }
    return TRUE;
}

int ChildCount(HWND frame) {
    int count = 0;
    EnumChildWindows(main_frame::MdiClient(frame), CountChild, reinterpret_cast<LPARAM>(&count));
    return count;
}

// BM_CLICK is sent, so the button's handler has returned before the next line reads its result
// fields.
void Click(HWND page, int id) { SendMessageW(GetDlgItem(page, id), BM_CLICK, 0, 0); }
void SetItem(HWND page, int id, const char* text) { SetDlgItemTextW(page, id, Widen(text).c_str()); }

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A rapid listing of many points, as the procedure makes one, values on a slow wave.
ListingRef LargeListing(uint32_t points) {
    std::string data;
    // The values stand one after another without a separator, 12 characters each, so the length
    // alone tells where a point begins.
    data.reserve(points * 12u);
    char text[16];
    for (uint32_t i = 0; i < points; ++i) {
        // Width 12 with sign and zero padding keeps each value at 12 characters: i = 0 gives
        // "+0000.000000" and i = 500 gives 5 sin(1) as "+0004.207355". The buffer of 16 has room
        // for these and the closing NUL.
        std::snprintf(text, sizeof text, "%+012.6f", 5.0 * std::sin(i / 500.0));
        data.append(text, 12);
    }
    return std::make_shared<const Listing>(ProcedureListing(points, data.data()));
}

// Must run before any step opens or closes a window, since it expects exactly the one that
// start-up made.
void StartUp(HWND frame) {
    HWND child = ActiveChild(frame);
    Check(ChildCount(frame) == 1, "start-up opens exactly one window");
    // The property holds the kind's number itself in place of a handle, so the expected kind is
    // cast to a handle for the comparison.
    Check(child && GetPropW(child, kKindProperty) == reinterpret_cast<HANDLE>(static_cast<INT_PTR>(ChildKind::Controller)),
          "it is a Controller window");
    BOOL maximized = FALSE;
    SendMessageW(main_frame::MdiClient(frame), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    Check(maximized, "the first window opens maximized");
    Check(Text(child) == "Controller1", "it is titled Controller1", Text(child));
    Check(GetMenuItemCount(GetMenu(frame)) >= 5, "a Controller window brings the document menu");
    HWND status = main_frame::StatusBar(frame);
    wchar_t part[64] = L"";
    SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(part));
    Check(Narrow(part) == "Ready", "the status bar says Ready", Narrow(part));
    // Sending the message Windows sends while a menu item is highlighted brings up the prompt
    // without opening a menu.
    SendMessageW(frame, WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(frame)));
    SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(part));
    Check(Narrow(part) == "Creates a new file. ", "a menu item's prompt shows in the status bar", Narrow(part));
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed.
    SendMessageW(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(part));
    Check(Narrow(part) == "Ready", "a closed menu brings Ready back", Narrow(part));
    HKEY key = nullptr;
    Check(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Korveth\\ZDS4_DLL_SAMPLE\\Settings", 0, KEY_READ, &key) == ERROR_SUCCESS,
          "the settings key is under Software\\Korveth\\ZDS4_DLL_SAMPLE");
    if (key) {
        RegCloseKey(key);
    }
}

void Tabs(HWND controller) {
    HWND tab = GetDlgItem(controller, controller_window::kTabControlId);
    const auto pages = PageSet();
    Check(TabCtrl_GetItemCount(tab) == static_cast<int>(pages.size()), "19 tabs");
    bool titles = true;
    for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
        wchar_t text[64] = L"";
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // One mismatch keeps the flag false for the rest of the loop, so a single check covers the
        // titles and their order.
        titles = titles && Narrow(text) == pages[static_cast<std::size_t>(i)].title;
    }
    Check(titles, "the tabs carry the page titles in order");
    // Each page's visibility must equal "is the shown one", so both a second visible page and a
    // missing one fail. IsWindowVisible also looks at the parents, and the != 0 makes its result a
    // plain bool for the comparison.
    auto onlyVisible = [controller](int shown) {
        for (int i = 0; i < static_cast<int>(kPageSetSize); ++i) {
            if ((IsWindowVisible(controller_window::Page(controller, i)) != 0) != (i == shown)) {
                return false;
            }
        }
        return true;
    };
    Check(TabCtrl_GetCurSel(tab) == 0 && onlyVisible(0), "tab 0 is selected and only its page shows");
    // Written while page 3 is still hidden; the text must outlast the changes to tab 3, on to tab
    // 9 and back.
    SetItem(controller_window::Page(controller, 3), 1139, "kept");
    // TabCtrl_SetCurFocus makes the tab control send its selection notifications, which
    // TabCtrl_SetCurSel does not; without them the code that switches pages would not run.
    TabCtrl_SetCurFocus(tab, 3);
    Check(onlyVisible(3), "selecting tab 3 shows page 3 alone");
    TabCtrl_SetCurFocus(tab, 9);
    TabCtrl_SetCurFocus(tab, 3);
    Check(onlyVisible(3) && ItemText(controller_window::Page(controller, 3), 1139) == "kept",
          "page 3 keeps its fields across tab changes");
    // Back to the first tab, so that page 0 is the one showing while its position is measured and
    // for the steps that follow.
    TabCtrl_SetCurFocus(tab, 0);
    const int rows = TabCtrl_GetRowCount(tab);
    RECT page;
    GetWindowRect(controller_window::Page(controller, 0), &page);
    POINT top{page.left, page.top};
    ScreenToClient(tab, &top);
    HDC dc = GetDC(tab);
    // MulDiv rounds to the nearest pixel, and the row height is rounded before it is multiplied by
    // the rows. At 144 DPI with two rows the page is expected at x = 8 (7.5 rounded) and y = 2 *
    // 30 = 60.
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(tab, dc);
    // 20 pixels a row and 5 from the left at 96 DPI, as many more as the resolution is higher.
    Check(top.x == MulDiv(5, dpi, 96) && top.y == rows * MulDiv(20, dpi, 96), "pages sit 20 pixels per tab row below the tabs' top",
          std::to_string(top.x) + "," + std::to_string(top.y));
}

// Every text of every page whole, every tab title whole, every control reachable by scrolling.
void Layout(HWND frame, HWND controller) {
    // Problems are gathered into two strings, one for cut texts and one for controls out of reach,
    // and checked once at the end, so one run names many faulty places instead of the first.
    HWND tab = GetDlgItem(controller, controller_window::kTabControlId);
    HDC dc = GetDC(controller);
    const std::string dpi = std::to_string(GetDeviceCaps(dc, LOGPIXELSY));
    Print("     at " + dpi + " DPI");
    std::string cut;
    // An empty problem means the text fits. The limit of 2000 characters stops a general failure,
    // such as a wrong font, from flooding the report.
    const auto report = [&cut](const std::string& where, const layout_check::ShownText& shown, const std::string& problem) {
        if (!problem.empty() && cut.size() < 2000) {
            cut += "\n       " + where + " \"" + layout_check::Narrow(shown.text) + "\" " + problem;
        }
    };
    // Page 0's font is used to measure the tab titles and the texts of the other pages as well, so
    // the pages and the tab control are taken to share one font.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(controller_window::Page(controller, 0), WM_GETFONT, 0, 0));
    for (const layout_check::ShownText& title : layout_check::TabTexts(tab, nullptr)) {
        RECT inside{};
        GetClientRect(tab, &inside);
        report("tab", title, layout_check::CutText(dc, font, title));
        // A title can be whole in its own box and still be out of sight, so the box is also held
        // against the tab control's client area.
        if (title.box.right > inside.right || title.box.bottom > inside.bottom || title.box.left < 0) {
            report("tab", title, "lies outside the tab control");
        }
    }
    std::string unreachable;
    for (int i = 0; i < static_cast<int>(kPageSetSize); ++i) {
        HWND page = controller_window::Page(controller, i);
        for (const layout_check::ShownText& shown : layout_check::PageTexts(page)) {
            const std::string where = "tab " + std::to_string(i);
            report(where, shown, layout_check::CutText(dc, font, shown));
        }
        // Scrolled to the top left: the farthest scroll adds to the client area.
        SendMessageW(controller, WM_HSCROLL, SB_LEFT, 0);
        SendMessageW(controller, WM_VSCROLL, SB_TOP, 0);
        RECT client{};
        GetClientRect(controller, &client);
        SCROLLINFO h{}, v{};
        h.cbSize = v.cbSize = sizeof h;
        h.fMask = v.fMask = SIF_ALL;
        // The style bit is tested along with the range, so a range kept for a scroll bar that is
        // not showing adds nothing to the reachable area.
        const bool hs = GetScrollInfo(controller, SB_HORZ, &h) && (GetWindowLongW(controller, GWL_STYLE) & WS_HSCROLL);
        const bool vs = GetScrollInfo(controller, SB_VERT, &v) && (GetWindowLongW(controller, GWL_STYLE) & WS_VSCROLL);
        RECT extent = client;
        // nMax is the last position, counted from 0, so nMax + 1 is the full length. With nMax 999
        // and a page of 600 the content can move by another 400 pixels, and the reachable area
        // grows to the right by that much.
        extent.right += hs ? std::max(0, h.nMax + 1 - static_cast<int>(h.nPage)) : 0;
        extent.bottom += vs ? std::max(0, v.nMax + 1 - static_cast<int>(v.nPage)) : 0;
        for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            // The style bit is read instead of calling IsWindowVisible, because the pages of
            // unselected tabs are hidden and IsWindowVisible would report their controls as hidden
            // too.
            if (!(GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE)) {
                continue;
            }
            RECT r{};
            GetWindowRect(control, &r);
            // A null source window means screen coordinates. Both corners are converted into the
            // controller's client area, the same system that extent uses.
            MapWindowPoints(nullptr, controller, reinterpret_cast<POINT*>(&r), 2);
            // A control that must show whole has to fit into the client area at one scroll
            // position; for the others LONG_MAX lifts that limit, and being reachable piece by
            // piece is enough.
            const SIZE room = layout_check::MustShowWhole(control) ? SIZE{client.right, client.bottom} : SIZE{LONG_MAX, LONG_MAX};
            if (!layout_check::Reachable(r, extent, room) && unreachable.size() < 1000) {
                const std::string tabNumber = std::to_string(i), id = std::to_string(GetDlgCtrlID(control));
                unreachable += " " + tabNumber + ":" + id;
            }
        }
    }
    ReleaseDC(controller, dc);
    Check(cut.empty(), "no text of any page or tab is cut", cut);
    Check(unreachable.empty(), "every control of every page is reachable by scrolling", unreachable);
    (void)frame;
}

// Opens the simulated controller, copies its handle and calls a row of each page kind.
std::string Rows(HWND controller) {
    // The device opened here is not closed again in this step, and the handle copied below is what
    // later rows on other pages use, so MoreRowKinds and LiveWindow depend on it.
    HWND usb = controller_window::Page(controller, 0);
    SetItem(usb, 1046, "0");
    Click(usb, 1005);
    const std::string handle = ItemText(usb, 1052);
    Check(ItemText(usb, 1048) == "0" && handle != "666" && !handle.empty(), "ZDS4_OpenByIndex opens device 0",
          ItemText(usb, 1048) + " " + handle);
    Click(usb, 1003);
    Check(ItemText(usb, 1026) == "0" && ItemText(usb, 1054) != "555", "ZDS4_GetCount counts the devices");
    Click(usb, 1041);
    SetItem(usb, 1075, "0");
    Click(usb, 1041);
    Check(ItemText(usb, 1081) == "SIM00001", "ZDS4_GetSerialNumber names the simulated controller", ItemText(usb, 1081));
    Click(usb, 1751);
    int copied = 0, fields = 0;
    for (int i = 0; i < static_cast<int>(kPageSetSize); ++i) {
        HWND page = controller_window::Page(controller, i);
        // The fields come from each page's own list, so the test needs no list of ids. Fields and
        // copies are counted apart: a Handle field missing from a list fails the check as much as
        // one left unfilled.
        for (int id : page_window::HandleFields(page)) {
            ++fields;
            copied += ItemText(page, id) == handle ? 1 : 0;
        }
    }
    Check(fields == 94 && copied == 94, "the handle copy fills all 94 Handle fields",
          std::to_string(copied) + " of " + std::to_string(fields));
    // Head No. 1, installation mode: write 1, read it back.
    HWND head = controller_window::Page(controller, 1);
    // Four inputs are set before the button is pressed, because the click reads the fields as they
    // stand at that moment.
    SetItem(head, 1104, "0");
    SetItem(head, 1105, "1");
    SetItem(head, 1106, "1");
    SetItem(head, 1146, "1");
    Click(head, 1096);
    Check(ItemText(head, 1107) == "0" && ItemText(head, 1108) == "1", "a setting row writes",
          ItemText(head, 1107) + " " + ItemText(head, 1108));
    SetItem(head, 1105, "0");
    SetItem(head, 1106, "");
    Click(head, 1096);
    Check(ItemText(head, 1107) == "0" && ItemText(head, 1108) == "1", "and reads back what it wrote");
    // Only the selector changes; the other inputs keep their values from the calls above, so the
    // result code can only come from the 7.
    SetItem(head, 1105, "7");
    Click(head, 1096);
    Check(ItemText(head, 1107) == "5", "an I/O selector of 7 gives result code 5", ItemText(head, 1107));
    return handle;
}

// The buffering procedure on the simulated controller, then its listing in a Result window and a plot.
HWND Procedure(HWND frame, HWND controller) {
    HWND page = controller_window::Page(controller, 18);
    // Armed before the click, because the procedure reports its end in a message box that appears
    // while messages are being pumped further down.
    AnswerNextDialog([](HWND box) { SendMessageW(box, WM_COMMAND, IDOK, 0); });
    const auto start = std::chrono::steady_clock::now();
    // The click returns while the procedure is still at work; that is why the running state and
    // the disabled button can be checked right after it.
    Click(page, 1904);
    Check(page_window::ProcedureRunning() && !IsWindowEnabled(GetDlgItem(page, 1904)),
          "the procedure runs with its button disabled");
    // Wherever the mouse is over the frame, the cursor says the program is busy.
    bool waiting = true;
    for (HWND over : {frame, main_frame::MdiClient(frame), main_frame::StatusBar(frame), controller,
                      GetDlgItem(controller, controller_window::kTabControlId), GetDlgItem(page, 1906)}) {
        // The arrow is set first, so a window that leaves the cursor alone is caught: the wait
        // cursor from the window before it would otherwise count for it too.
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        // The low word says the mouse is over the client area and the high word which mouse
        // message caused it, as Windows itself fills them in.
        SendMessageW(over, WM_SETCURSOR, reinterpret_cast<WPARAM>(over), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        waiting = waiting && GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
    }
    Check(waiting, "the wait cursor shows over the whole frame while it runs");
    // Messages must keep running while the procedure works, so the wait pumps them; after 60
    // seconds the test goes on and the check fails.
    const bool ended = PumpUntil([] { return DialogAnswered(); }, 60s);
    Check(ended && DialogTexts().find("Ok!") != std::string::npos, "the procedure ends with Ok!", DialogTexts());
    Print("     buffering procedure took " + std::to_string(Seconds(std::chrono::steady_clock::now() - start)) + " s");
    // Answering the box does not by itself mean that the procedure has finished, so the running
    // flag gets up to 5 seconds to fall before the fields and the button are looked at.
    PumpUntil([] { return !page_window::ProcedureRunning(); }, 5s);
    const std::string listing = ItemText(page, 1906);
    // rfind with position 0 can only match at the start, so it tests the beginning of the text
    // without searching the rest; other checks here use the same form.
    Check(listing.rfind("Result of Buffering procedure\r\n\r\nFinalDataPoint = ", 0) == 0,
          "its listing shows in Loaded data with CR LF", listing.substr(0, 60));
    Check(IsWindowEnabled(GetDlgItem(page, 1904)) && IsWindowEnabled(frame), "the program takes input again");

    Click(page, 1905);
    HWND result = ActiveChild(frame);
    Check(Text(result) == "Result of Buffering procedure", "Displays Window. opens a Result window titled by the first line",
          Text(result));
    HWND view = result_window::View(result);
    Check(Text(view) == listing, "the Result window shows the whole listing");
    // Goes through the Result window's own command handling, as a choice in its context menu does.
    // It is sent, so the plot is already the active child on the next line.
    SendMessageW(result, WM_COMMAND, result_window::kPlotCommand, 0);
    HWND plot = ActiveChild(frame);
    Check(Text(plot) == "Plot of Result of Buffering procedure", "Plot opens a plot window", Text(plot));
    // The menus follow the console's one command table.
    // By their items: a maximized window puts its own menu first in the bar.
    const auto menuWith = [frame](unsigned id) {
        HMENU bar = GetMenu(frame);
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            // GetMenuState gives -1 as an unsigned number when the popup does not hold the
            // command, which tells the right popup from the others whatever its place in the bar.
            if (HMENU popup = GetSubMenu(bar, i); popup && GetMenuState(popup, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
                return popup;
            }
        }
        return HMENU{};
    };
    HMENU file = menuWith(ID_FILE_PRINT);
    HMENU edit = menuWith(ID_EDIT_COPY);
    // Nobody opens the menus with a mouse here, so the message that comes before a popup is shown
    // is sent by hand; it gives the frame its chance to grey items to suit the active window, the
    // plot.
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);
    Check(!(GetMenuState(file, ID_FILE_PRINT, MF_BYCOMMAND) & MF_GRAYED) &&
              !(GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED) &&
              (GetMenuState(edit, ID_EDIT_COPY, MF_BYCOMMAND) & MF_GRAYED),
          "a plot prints and saves, and has no text to copy");
    SendMessageW(frame, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    // The preview is a top-level window of its own class and no MDI child, so it is looked up by
    // class and not through ActiveChild.
    HWND preview = FindWindowW(printing::kPreviewClass, nullptr);
    Check(preview && Text(preview).rfind("Print preview - page 1 of 1 ", 0) == 0, "a plot previews as one page",
          preview ? Text(preview) : "no window");
    if (preview) {
        // Forces the paint now. Destroyed without it, the window might go before its drawing code
        // had run once.
        UpdateWindow(preview);  // the drawing is painted into the page
        DestroyWindow(preview);
    }
    const std::string shown = Text(GetDlgItem(plot, plot_window::kViewId));
    Check(shown.rfind("10000 points", 0) == 0, "the plot holds the 10000 buffered points", shown);
    // Only the plot goes; the Result window stays open and is handed back for the editing and
    // saving steps.
    SendMessageW(main_frame::MdiClient(frame), WM_MDIDESTROY, reinterpret_cast<WPARAM>(plot), 0);
    return result;
}

// A real setting and a read-only getter, once the procedure has filled the buffer.
void MoreRowKinds(HWND controller) {
    // Each entry lists just the inputs it changes. The second relies on the first having left 1162
    // and 1186 at "0": it switches 1164 to "0", empties 1165, and must get back the 1.25 written
    // before as "1.250000". The handle fields were filled by Rows.
    const struct {
        int tab;
        std::vector<std::pair<int, const char*>> inputs;
        int button, result, loaded;
        const char* expected;  // the Loaded value, or its start
        const char* name;
    } rows[] = {
        {2, {{1162, "0"}, {1164, "1"}, {1165, "1.25"}, {1186, "0"}}, 1147, 1166, 1167, "1.250000",
         "a real setting row writes and shows six decimals"},
        {2, {{1164, "0"}, {1165, ""}}, 1147, 1166, 1167, "1.250000", "and reads the real back"},
        {16, {{1022, "0"}, {1768, "0"}}, 1020, 1031, 1004, "10000", "a getter row shows the final data point"},
    };
    for (const auto& row : rows) {
        HWND page = controller_window::Page(controller, row.tab);
        for (const auto& [id, text] : row.inputs) {
            SetItem(page, id, text);
        }
        Click(page, row.button);
        // Result code and loaded value are both compared whole, and both are printed when the
        // check fails.
        Check(ItemText(page, row.result) == "0" && ItemText(page, row.loaded) == row.expected, row.name,
              ItemText(page, row.result) + " " + ItemText(page, row.loaded));
    }
}

// Every text of a Live window whole in its control, and every control inside the window.
void LiveLayout(HWND live) {
    HDC dc = GetDC(live);
    // The Pause button's font stands for the window's: the texts of the other controls are
    // measured with it.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(live, live_window::kPauseId), WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    const auto across = [dc](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    RECT client{};
    GetClientRect(live, &client);
    std::string cut, outside;
    // GW_CHILD and GW_HWNDNEXT walk the window's direct children only.
    for (HWND control = GetWindow(live, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        if (!(style & WS_VISIBLE)) {
            continue;
        }
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, live, reinterpret_cast<POINT*>(&r), 2);
        const std::wstring text = Widen(Text(control));
        // Control and client area are both in the window's client coordinates here, so a negative
        // left or top means the control begins outside it.
        if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) {
            outside += " \"" + Text(control) + "\"";
        }
        wchar_t name[32] = L"";
        GetClassNameW(control, name, 32);
        const int id = GetDlgCtrlID(control), width = r.right - r.left;
        const bool button = _wcsicmp(name, L"Button") == 0, label = _wcsicmp(name, L"Static") == 0;
        std::string problem;
        // An owner-drawn label is a lamp. Its window text names output, judgement and state, but
        // only the judgement is drawn: for "OUT1 GO: on" the blank is at 4 and the colon at 7, so
        // two characters from position 5 give "GO".
        if (label && (style & SS_TYPEMASK) == SS_OWNERDRAW) {
            // A lamp draws its judgement's name after a disc as high as the lamp.
            const std::wstring shown = text.substr(text.find(L' ') + 1, text.find(L':') - text.find(L' ') - 1);
            // The disc takes the lamp's height less 4 pixels, and 5 more are counted beside it. A
            // lamp 20 pixels high therefore leaves its width less 21 for the name.
            if (across(shown) + (r.bottom - r.top - 4) + 5 > width) {
                problem = "lamp too narrow";
            }
        } else if (button && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
            // The square of the check box takes part of the width, so its size and a gap of 4
            // pixels are added to the text's.
            if (across(text) + GetSystemMetrics(SM_CXMENUCHECK) + 4 > width) {
                problem = "check box too narrow";
            }
        } else if ((button || label) && id != live_window::kValueId && id != live_window::kValueId + 1) {
            // The two controls at kValueId and the id after it are not measured here. The kind
            // follows from the button style: a group box counts as a group title, another button
            // as a button, and a static control as a label.
            const layout_check::TextKind kind = !button ? layout_check::TextKind::Label
                                                : (style & BS_TYPEMASK) == BS_GROUPBOX ? layout_check::TextKind::GroupTitle
                                                                                        : layout_check::TextKind::Button;
            RECT box{};
            GetClientRect(control, &box);
            problem = layout_check::CutText(dc, font, {kind, text, box, button ? control : nullptr});
        }
        if (!problem.empty()) {
            cut += "\n       \"" + Text(control) + "\" " + problem;
        }
    }
    // The former font goes back into the device context before it is released, so the window's
    // font is no longer selected there.
    SelectObject(dc, old);
    ReleaseDC(live, dc);
    Check(cut.empty(), "no text of the Live window is cut", cut);
    Check(outside.empty(), "every control of the Live window lies inside it",
          std::to_string(client.right) + "x" + std::to_string(client.bottom) + ":" + outside);
}

// A Live window on the controller the rows opened: values that change,
// lamps and statistics, pause, CSV, close.
void LiveWindow(HWND frame, HWND controller) {
    // Kept so that the child that was active before can be activated again at the end; EditAndFind
    // and SaveAndReopen follow, and the Save command sent to the frame is meant for the Result
    // window.
    HWND previous = ActiveChild(frame);
    // The command is meant to use the handle of the active Controller window, so that window has
    // to be brought to the front first.
    SendMessageW(main_frame::MdiClient(frame), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(controller), 0);
    const int before = ChildCount(frame);
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_VIEW_LIVE, 0), 0);
    HWND live = ActiveChild(frame);
    const LiveSession* session = live_window::Session(live);
    Check(session && ChildCount(frame) == before + 1 && Text(live).rfind("Live ", 0) == 0,
          "Live measurement opens a Live window on the Controller window's handle", Text(live));
    // The session belongs to the Live window, and the rest of the step reads through this pointer,
    // so there is nothing to go on with when it is null.
    if (!session) {
        return;
    }
    HWND rate = GetDlgItem(live, live_window::kRateId);
    SendMessageW(rate, CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL changes the selection without telling the parent, so the notification an
    // operator's choice would cause is sent by hand.
    SendMessageW(live, WM_COMMAND, MAKEWPARAM(live_window::kRateId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(rate));
    Check(ItemText(live, live_window::kRateId) == "100 reads/s", "the rate is picked", ItemText(live, live_window::kRateId));
    // A "-" stands in the field until the first value arrives. The change is waited for only if a
    // value came, so a dead display costs 3 seconds and not 6.
    const bool first = PumpUntil([&] { return ItemText(live, live_window::kValueId) != "-"; }, 3s);
    const std::string value = ItemText(live, live_window::kValueId);
    const bool moves = first && PumpUntil([&] { return ItemText(live, live_window::kValueId) != value; }, 3s);
    Check(moves, "OUT1's value shows and changes", value + " " + ItemText(live, live_window::kValueId));
    // At 100 reads a second, 20 reads take about 0.2 s. The outcome is not tested here; if they do
    // not come, the check on the statistics below fails.
    PumpUntil([&] { return session->TotalStats(0).count >= 20; }, 3s);
    Check(session->Limits(0).upper == 10 && session->Limits(1).lower == -10, "the decision limits are read");
    Check(ItemText(live, live_window::kLampId + 1) == "OUT1 GO: on" &&
              ItemText(live, live_window::kLampId + 10) == "OUT2 HIGH: off",
          "the lamps name their output, judgement and state", ItemText(live, live_window::kLampId + 1));
    LiveLayout(live);
    // As low as on a small laptop screen: the outputs go side by side and stay whole.
    SendMessageW(main_frame::MdiClient(frame), WM_MDIRESTORE, reinterpret_cast<WPARAM>(live), 0);
    // The window has been restored from its maximized state just before, so that it can take the
    // smaller size; the layout is then measured a second time.
    SetWindowPos(live, nullptr, 0, 0, 1000, 520, SWP_NOZORDER | SWP_NOMOVE);
    LiveLayout(live);
    SendMessageW(main_frame::MdiClient(frame), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(live), 0);
    Pump(100ms);
    const std::string count = ItemText(live, live_window::kStatId + 1);
    // The order of the tests matters: std::stoul throws on a text without digits, so an empty
    // field and "-" are ruled out first.
    Check(!count.empty() && count != "-" && std::stoul(count) >= 20 && ItemText(live, live_window::kStatId + 2 * 7) != "-",
          "the statistics count the reads and give a Cpk", count + " " + ItemText(live, live_window::kStatId + 2 * 7));
    Check(ItemText(live, live_window::kStatusId).find("reads/s") != std::string::npos, "the achieved rate shows",
          ItemText(live, live_window::kStatusId));
    // Runs only when the environment variable is set, and adds about 9 seconds. The line printed
    // after the first 3 tells a waiting program outside that the window can be seen.
    if (_wgetenv(L"ZDS4_SELF_TEST_LINGER")) {
        // Time for a picture of the display from outside, for the documentation.
        ShowWindow(frame, SW_RESTORE);
        SetWindowPos(frame, nullptr, 0, 0, 1200, 880, SWP_NOZORDER);
        SendMessageW(main_frame::MdiClient(frame), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(live), 0);
        Pump(3s);
        Print("Live window on show");
        Pump(6s);
    }

    // The chart's keys and mouse move the core viewport and stop it following; Home follows again.
    HWND chart = GetDlgItem(live, live_window::kChartId);
    const AxisRange followed = live_window::TimeInSight(live);
    SendMessageW(chart, WM_KEYDOWN, VK_ADD, 0);
    const AxisRange zoomed = live_window::TimeInSight(live);
    // New reads keep arriving during these 200 ms. A chart still following would move its time
    // range on, so an unchanged range shows that it stopped.
    Pump(200ms);
    Check(!live_window::IsFollowing(live) && zoomed.Span() < followed.Span() && live_window::TimeInSight(live) == zoomed,
          "+ zooms the time and the chart stays where it was put");
    RECT area;
    GetClientRect(chart, &area);
    // From a third to two thirds of the chart, well inside its plot area.
    const LPARAM from = MAKELPARAM(area.right / 3, area.bottom / 3), to = MAKELPARAM(area.right * 2 / 3, area.bottom * 2 / 3);
    // Press, move and release are sent as the mouse would cause them, in the chart's client
    // coordinates; on a chart 900 pixels wide the box runs from 300 to 600.
    SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, from);
    SendMessageW(chart, WM_MOUSEMOVE, MK_LBUTTON, to);
    SendMessageW(chart, WM_LBUTTONUP, 0, to);
    Check(live_window::TimeInSight(live).Span() < zoomed.Span(), "a drag zooms to its box",
          std::to_string(zoomed.Span()) + " s to " + std::to_string(live_window::TimeInSight(live).Span()) + " s in " +
              std::to_string(area.right) + " pixels");
    SendMessageW(chart, WM_KEYDOWN, VK_HOME, 0);
    Check(live_window::IsFollowing(live) && live_window::TimeInSight(live).Span() == session->Span(),
          "Home follows the newest reads again");

    Click(live, live_window::kPauseId);
    // Reads already under way get 150 ms to come in before the counts are taken. Another 300 ms
    // follow, in which about 30 reads would arrive at the chosen rate if the pause did not work.
    Pump(150ms);
    const std::size_t held = session->Ring().size(), counted = session->TotalStats(0).count;
    Pump(300ms);
    Check(live_window::IsPaused(live) && session->TotalStats(0).count == counted && ItemText(live, live_window::kStatusId) == "Paused",
          "Pause stops the reads", std::to_string(counted) + " " + std::to_string(session->TotalStats(0).count));
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"zds4_self_test_live.csv";
    std::string bytes;
    std::wstring reason;
    const bool saved = live_window::SaveCsv(live, path) && ReadWholeFile(path, bytes, reason);
    std::size_t lines = 0;
    for (char c : bytes) {
        lines += c == '\n';
    }
    // The file has one line for the headings and one for each read in the ring, so 500 reads held
    // must give 501 line ends. Reads must be paused for this, or the ring could change between the
    // count and the save.
    Check(saved && bytes.rfind("time_s,result,out1_value,out1_judgement", 0) == 0 && lines == held + 1,
          "Save as CSV writes every read the window holds", std::to_string(lines) + " lines");
    DeleteFileW(path.c_str());
    Click(live, live_window::kPauseId);
    // The same button now resumes, and the total has to pass the number noted while paused.
    Check(PumpUntil([&] { return session->TotalStats(0).count > counted; }, 3s), "Resume reads again");

    const auto closing = std::chrono::steady_clock::now();
    // Sent, so the time measured runs until the frame has handled the command; a close that waited
    // long for the reading to stop would go past the limit of one second.
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE, 0), 0);
    const double closed = Seconds(std::chrono::steady_clock::now() - closing);
    Check(!IsWindow(live) && ChildCount(frame) == before && closed < 1.0, "closing the window stops it at once",
          std::to_string(closed) + " s");
    SendMessageW(main_frame::MdiClient(frame), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), 0);
}

// A Live window's layout alone, on device 0.
void LiveLayoutOnly(HWND frame, HWND controller) {
    // The device is opened here because Rows does not run in the layout-only test; without it the
    // Live window would have no handle to measure with.
    HWND usb = controller_window::Page(controller, 0);
    SetItem(usb, 1046, "0");
    Click(usb, 1005);
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_VIEW_LIVE, 0), 0);
    HWND live = ActiveChild(frame);
    // Check hands back its condition, so a missing session is both reported and a reason to stop.
    if (!Check(live_window::Session(live) != nullptr, "Live measurement opens a Live window")) {
        return;
    }
    Pump(300ms);
    LiveLayout(live);
    SendMessageW(main_frame::MdiClient(frame), WM_MDIDESTROY, reinterpret_cast<WPARAM>(live), 0);
    Pump(100ms);
}

void EditAndFind(HWND result) {
    HWND view = result_window::View(result);
    const std::string before = Text(view);
    // The listing begins with "Result", so positions 0 to 6 copy that word. The copy replaces what
    // the clipboard held.
    SendMessageW(view, EM_SETSEL, 0, 6);
    SendMessageW(view, WM_COPY, 0, 0);
    // The selection is dropped so that the paste does not replace the copied word; the check
    // expects the word at the end of the text.
    SendMessageW(view, EM_SETSEL, -1, -1);
    SendMessageW(view, WM_PASTE, 0, 0);
    Check(Text(view) == before + "Result", "copy and paste through the clipboard");
    SendMessageW(view, WM_UNDO, 0, 0);
    Check(Text(view) == before, "undo takes the paste back");
    // The caret goes back to the start, so that the search has the whole text ahead of it.
    SendMessageW(view, EM_SETSEL, 0, 0);
    Check(find_replace::FindNext(view, "number", true, false), "find is case-blind unless asked");
    DWORD a = 0, b = 0;
    SendMessageW(view, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    // The search asked for "number", while the text holds "Number"; cutting the selected range out
    // of the text shows which spelling was really found.
    Check(before.substr(a, b - a) == "Number", "and selects the match", before.substr(a, b - a));
    Check(!find_replace::FindNext(view, "number", true, true), "a case-exact search finds no lower-case number");
    const int replaced = find_replace::ReplaceAll(view, "FinalDataPoint", "Final", true);
    Check(replaced == 1 && Text(view).find("Final = ") != std::string::npos, "replace all", std::to_string(replaced));
    // One undo must take back the whole replacement; the text is then the listing again, as
    // SaveAndReopen needs it to find points in the file.
    SendMessageW(view, WM_UNDO, 0, 0);
    Check(Text(view) == before, "undo takes the replacement back");
}

void SaveAndReopen(HWND frame, HWND result) {
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"zds4_self_test_listing.txt";
    // A file left by an earlier run would bring up a question about overwriting it, and only one
    // dialog has an answer waiting.
    DeleteFileW(path.c_str());
    // Save asks for a name: the test types it into the common dialog's name field.
    AnswerNextDialog([path](HWND dialog) {
        for (int field : {1148, 1152}) {  // the name box of the Explorer-style and of the old-style dialog
            SetDlgItemTextW(dialog, field, path.c_str());
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    // Posted, so that the name dialog opens inside PumpUntil, where the wait ends after 10 seconds
    // if no dialog gets answered.
    PostMessageW(frame, WM_COMMAND, ID_FILE_SAVE, 0);
    PumpUntil([] { return DialogAnswered(); }, 10s);
    Pump(300ms);
    std::string bytes;
    std::wstring reason;
    const std::string shown = Text(result_window::View(result));
    // The file is compared byte for byte with the window's text, so a change to the line ends
    // during saving would fail here.
    Check(ReadWholeFile(path, bytes, reason) && bytes == shown, "Save writes the text as it shows, CR LF included");
    Check(Text(result) == "zds4_self_test_listing.txt", "a saved window is titled by its file", Text(result));
    // WM_MDIDESTROY goes past WM_CLOSE, where the Result window would ask about changes. The
    // handle is of no use after this line.
    SendMessageW(main_frame::MdiClient(frame), WM_MDIDESTROY, reinterpret_cast<WPARAM>(result), 0);
    HWND reopened = main_frame::OpenFile(frame, path);
    Check(reopened && Text(reopened) == "zds4_self_test_listing.txt" && Text(result_window::View(reopened)) == shown,
          "the file opens again as a Result window titled by its name");
    // The file holds nothing but text, so points found here show that a saved listing can be read
    // back from its lines.
    const ListingRef points = reopened ? result_window::CurrentListing(reopened) : nullptr;
    Check(points && points->points.size() > 0, "and its points are there for a plot");
    if (reopened) {
        SendMessageW(main_frame::MdiClient(frame), WM_MDIDESTROY, reinterpret_cast<WPARAM>(reopened), 0);
    }
    DeleteFileW(path.c_str());
    // What is no listing is refused with the console's one text for it.
    std::wstring kept;
    // The length is given because a string built from the literal alone would end at the first
    // NUL: 13 characters, CR LF, two NULs and "more" make 21.
    SaveFileAtomically(path, std::string("Buffered data\r\n\0\0more", 21), kept);
    // The message for the folder is matched only from the colon on, since the name of the
    // temporary folder differs from one machine to another.
    const std::pair<std::wstring, std::string> refused[] = {
        {L"NUL", "Cannot open the file NUL: it is not a regular file."},
        {path, "Cannot open the file zds4_self_test_listing.txt: it holds NUL bytes, so it is no text file."},
        {folder, ": it is a folder."},
    };
    for (const auto& [name, text] : refused) {
        AnswerNextDialog([](HWND box) { SendMessageW(box, WM_COMMAND, IDOK, 0); });
        // Three things must hold for each name: no window comes back, a box was shown and
        // answered, and its text holds the expected sentence.
        Check(!main_frame::OpenFile(frame, name) && PumpUntil([] { return DialogAnswered(); }, 5s) &&
                  DialogTexts().find(text) != std::string::npos,
              "refused: " + text, DialogTexts());
    }
    DeleteFileW(path.c_str());
}

void Speed(HWND frame) {
    const ListingRef listing = LargeListing(99999);
    const ResultRequest request{ShownListing(listing->text), listing};
    auto start = std::chrono::steady_clock::now();
    // The request is a local variable passed by address, which works because the message is sent
    // and has been handled before the function goes on.
    SendMessageW(frame, kOpenResultWindow, 0, reinterpret_cast<LPARAM>(&request));
    HWND result = ActiveChild(frame);
    // Paints the window at once, so that the measured time includes the first drawing of the text
    // and not only the opening.
    UpdateWindow(result);
    const double shown = Seconds(std::chrono::steady_clock::now() - start);
    // The listing has one line for each point and six more around them, so 99999 points must give
    // 100005 lines.
    Check(SendMessageW(result_window::View(result), EM_GETLINECOUNT, 0, 0) == 99999 + 6,
          "a 99 999-point listing opens whole");
    Check(shown < 0.5, "and shows in under 0.5 s", std::to_string(shown) + " s");
    Print("     99 999-line listing shown in " + std::to_string(shown) + " s");

    SendMessageW(frame, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    HWND preview = FindWindowW(printing::kPreviewClass, nullptr);
    Check(preview && Text(preview).rfind("Print preview - page 1 of ", 0) == 0, "print preview shows page 1",
          preview ? Text(preview) : "no window");
    if (preview) {
        SendMessageW(preview, WM_KEYDOWN, VK_NEXT, 0);
        Check(Text(preview).rfind("Print preview - page 2 of ", 0) == 0, "Page Down turns to page 2", Text(preview));
        DestroyWindow(preview);
    }

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's device context: a new memory context holds a monochrome bitmap, and
    // one compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1200, 700);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT area{0, 0, 1200, 700};
    PlotViewport viewport;
    viewport.ShowAll(listing->points);
    start = std::chrono::steady_clock::now();
    constexpr int kDraws = 10;
    // The average of ten drawings evens out a single slow one.
    for (int i = 0; i < kDraws; ++i) {
        plot_window::Draw(dc, area, listing->points, viewport);
    }
    // GDI may hold drawing calls back in a batch; flushing them before the clock is read puts
    // their cost into the measured time.
    GdiFlush();
    const double drawn = Seconds(std::chrono::steady_clock::now() - start) / kDraws;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    Check(drawn < 0.1, "a 99 999-point plot draws in under 0.1 s", std::to_string(drawn) + " s");
    Print("     99 999-point plot drawn in " + std::to_string(drawn) + " s");
    SendMessageW(main_frame::MdiClient(frame), WM_MDIDESTROY, reinterpret_cast<WPARAM>(result), 0);
}

void ChooserAndVersionBox(HWND frame) {
    const int before = ChildCount(frame);
    AnswerNextDialog([](HWND dialog) {
        // The list counts from 0, so this picks the second entry, Result. The steps that only
        // press OK get the entry already selected, a Controller window.
        SendDlgItemMessageW(dialog, kChooserListId, LB_SETCURSEL, 1, 0);
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    PostMessageW(frame, WM_COMMAND, ID_FILE_NEW, 0);
    PumpUntil([] { return DialogAnswered(); }, 10s);
    Pump(100ms);
    // The whole text of the dialog is compared, so an added, missing or renamed control fails the
    // check too.
    Check(DialogTexts() == "New\n&New\n\nOK\nCancel\n", "New creation offers a chooser", DialogTexts());
    HWND made = ActiveChild(frame);
    Check(ChildCount(frame) == before + 1 && Text(made) == "Result1" && Text(result_window::View(made)).empty(),
          "choosing Result makes an empty Result1", Text(made));
    SendMessageW(main_frame::MdiClient(frame), WM_MDIDESTROY, reinterpret_cast<WPARAM>(made), 0);

    AnswerNextDialog([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); });
    PostMessageW(frame, WM_COMMAND, ID_APP_ABOUT, 0);
    PumpUntil([] { return DialogAnswered(); }, 10s);
    Check(DialogTexts().rfind("Version information of ZDS4_DLL_SAMPLE\n", 0) == 0 &&
              DialogTexts().find("ZDS4_DLL_SAMPLE Version 2.0\n") != std::string::npos,
          "the version box", DialogTexts());
}

// The outer size, borders and title included, which is what SetWindowPos sets.
SIZE SizeOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Windows keep the size they were given: a new window opens maximized beside a
// maximized one, a restored one comes back whole, a maximized one owns the area.
void MdiRules(HWND frame, HWND controller) {
    HWND client = main_frame::MdiClient(frame);
    const SIZE wanted = controller_window::DefaultSize(controller);
    RECT area{};
    GetClientRect(client, &area);
    const SIZE opened = SizeOf(controller);
    // In each direction the smaller of wish and room is expected: a form wanting 1200 by 900 in an
    // area of 1000 by 950 must open at 1000 by 900.
    Check(opened.cx == std::min<LONG>(wanted.cx, area.right) && opened.cy == std::min<LONG>(wanted.cy, area.bottom),
          "a new Controller window shows its whole form where the frame allows",
          std::to_string(opened.cx) + "x" + std::to_string(opened.cy));
    const LONG style = GetWindowLongW(controller, GWL_STYLE);
    // Scroll bars are ruled out only if the window got its full size in both directions; if the
    // frame cut it short, the check passes without looking at them.
    Check(opened.cx < wanted.cx || opened.cy < wanted.cy || !(style & (WS_HSCROLL | WS_VSCROLL)),
          "and needs no scroll bar then", std::to_string(wanted.cx) + "x" + std::to_string(wanted.cy) + " style " + std::to_string(style & (WS_HSCROLL | WS_VSCROLL)));
    SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(controller), 0);
    AnswerNextDialog([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); });
    SendMessageW(frame, WM_COMMAND, ID_FILE_NEW, 0);
    HWND second = ActiveChild(frame);
    BOOL maximized = FALSE;
    SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    Check(second != controller && maximized, "a window opened beside a maximized one opens maximized");
    SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(second), 0);
    const SIZE restored = SizeOf(second);
    // The second window was opened maximized, so its normal size has not been seen until now; it
    // must match that of the first, which opened in normal size.
    Check(restored.cx == opened.cx && restored.cy == opened.cy, "restored, it has the size it opened with",
          std::to_string(restored.cx) + "x" + std::to_string(restored.cy));
    // Smaller than its form, the window scrolls it.
    SetWindowPos(second, nullptr, 0, 0, 300, 250, SWP_NOMOVE | SWP_NOZORDER);
    Check((GetWindowLongW(second, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == (WS_HSCROLL | WS_VSCROLL),
          "a Controller window smaller than its form has both scroll bars");
    // The last button of the first page, far right and down: brought into sight when it takes the focus.
    HWND distant = GetDlgItem(controller_window::Page(second, 0), 1748);
    controller_window::ScrollIntoView(second, distant);
    RECT field{}, shown{};
    GetWindowRect(distant, &field);
    // Converted to the window's client coordinates, so that the button can be compared with the
    // client area after scrolling.
    MapWindowPoints(nullptr, second, reinterpret_cast<POINT*>(&field), 2);
    GetClientRect(second, &shown);
    Check(field.left >= 0 && field.top >= 0 && field.right <= shown.right && field.bottom <= shown.bottom,
          "a control out of sight scrolls into sight");
    // Asks for far less than the least size, so that the limit and not the request decides the
    // result.
    SetWindowPos(second, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    const SIZE least = SizeOf(second);
    Check(least.cx >= kUsableWidth && least.cy >= kUsableHeight, "and no window shrinks below a usable size",
          std::to_string(least.cx) + "x" + std::to_string(least.cy));

    // 2000 lines are far more than a window shows at once, so the Result window has a need for
    // scrolling of its own.
    const ListingRef listing = LargeListing(2000);
    const ResultRequest request{ShownListing(listing->text), listing};
    SendMessageW(frame, kOpenResultWindow, 0, reinterpret_cast<LPARAM>(&request));
    HWND result = ActiveChild(frame);
    SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(result), 0);
    Pump(100ms);
    // The styles read here are those of the MDI client, which shows scroll bars when a child
    // reaches past its area.
    Check(!(GetWindowLongW(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)),
          "a maximized window shows no scroll bars of the frame beside its own");
    for (HWND window : {result, second}) {
        SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    }
}

void CloseAll(HWND frame) {
    while (HWND child = ActiveChild(frame)) {
        // Clears the modified flag of a text view, so that its text no longer counts as unsaved
        // when the window goes.
        SendMessageW(result_window::View(child), EM_SETMODIFY, FALSE, 0);
        SendMessageW(main_frame::MdiClient(frame), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    }
    // A Result window posts kChildClosed to the frame as it goes, and a posted message is handled
    // only once messages are pumped; the menu is looked at after that.
    Pump(100ms);
    Check(GetMenuItemCount(GetMenu(frame)) == 3, "with no window left the frame shows its own menu");
    AnswerNextDialog([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); });
    SendMessageW(frame, WM_COMMAND, ID_FILE_NEW, 0);
    HWND child = ActiveChild(frame);
    // Starts as TRUE, so that the check for a normal size fails if the message leaves the variable
    // untouched.
    BOOL maximized = TRUE;
    SendMessageW(main_frame::MdiClient(frame), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    Check(child && !maximized, "a later window opens in normal size");
    // MdiRules compares sizes with the one the window opened with, so it is given this new window,
    // still in its normal size.
    MdiRules(frame, child);
}

}  // namespace

// Returns the number of failed checks, 0 when all passed, and destroys the frame in both modes, so
// the caller cannot use it afterwards.
int RunSelfTest(HWND frame, bool layoutOnly) {
    // Gives the frame 300 ms to work through messages left from start-up before its windows are
    // examined.
    Pump(300ms);
    StartUp(frame);
    HWND controller = ActiveChild(frame);
    Tabs(controller);
    Layout(frame, controller);
    // The short way leaves out the rows, the procedure, editing, saving and the speed tests; it
    // still covers start-up, the tabs, the layouts and the window rules.
    if (layoutOnly) {
        LiveLayoutOnly(frame, controller);
        CloseAll(frame);  // and the window rules on a new window
        const int failures = Failures();
        Print(std::to_string(failures) + " failure(s)");
        DestroyWindow(frame);
        Pump(100ms);
        return failures;
    }
    Rows(controller);
    // The Result window made here is passed on to EditAndFind and then to SaveAndReopen, which
    // destroys it; no later step may use the handle.
    HWND result = Procedure(frame, controller);
    MoreRowKinds(controller);
    LiveWindow(frame, controller);
    EditAndFind(result);
    SaveAndReopen(frame, result);
    Speed(frame);
    ChooserAndVersionBox(frame);
    CloseAll(frame);
    // Read before the frame is destroyed, and after the last check has run.
    const int failures = Failures();
    Print(std::to_string(failures) + " failure(s)");
    DestroyWindow(frame);
    Pump(100ms);
    return failures;
}
