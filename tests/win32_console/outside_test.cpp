// The Windows console seen from another process, as a screen reader or an
// operator's test tool sees it: window texts, control ids, the 19 tab titles,
// a tab change, a button press and the field that shows its result.
// Only what crosses processes under Wine is used: WM_GETTEXT, WM_SETTEXT,
// BM_CLICK, posted WM_COMMAND and TCM_SETCURFOCUS.

#include <windows.h>
#include <commctrl.h>

#include "layout_check.h"
#include "start_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Starts the console as a separate process, finds its windows by class, title and control id,
// drives them with messages and checks what they then show. The fixture launches it once for the
// suite and keeps the process, frame, controller and tab handles in statics, so each test meets
// the window state the one before it left. Since the console reacts in its own time, results are
// mostly polled for through WaitForWindow and Eventually rather than read at once. The helpers at
// the top read texts, walk child windows, fetch tab titles through the other process's memory and
// save pictures.
constexpr int kTabControl = 1001;
constexpr unsigned kAbout = 57664;  // ID_APP_ABOUT

// Gives up after five seconds or on a hung window; the buffer starts empty, so the result is then
// normally an empty string. Each UTF-16 unit is cut to one char, so only ASCII texts compare
// faithfully, and at most 4095 characters are read.
std::string Text(HWND window) {
    wchar_t text[4096] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    std::string narrow;
    for (const wchar_t* p = text; *p; ++p) {
        narrow.push_back(static_cast<char>(*p));
    }
    return narrow;
}

// A failed call leaves the buffer empty, which equals none of the class names searched for here.
std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Carries the criteria into MatchWindow and the hit back out, through the one LPARAM that
// EnumWindows hands on.
struct Search {
    DWORD process;
    std::string className;
    std::string title;  // empty: any
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Process and class are compared first, so Text sends its message only to windows that already
    // fit, not to every window on the desktop.
    if (process == s->process && ClassOf(window) == s->className && (s->title.empty() || Text(window) == s->title)) {
        s->found = window;
        // FALSE ends the enumeration at the first hit. EnumWindows then returns FALSE as well,
        // which is why the caller looks at found and not at the return value.
        return FALSE;
    }
    return TRUE;
}

// A top-level window of the process, waited for.
HWND WaitForWindow(DWORD process, const std::string& className, const std::string& title = {}) {
    // Each round enumerates afresh with a new Search, every 50 ms for up to a minute, so a window
    // created late is still found.
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
        Search s{process, className, title};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
        if (s.found) {
            return s.found;
        }
        std::this_thread::sleep_for(50ms);
    }
    return nullptr;
}

// Looks at direct children only, in z-order, and returns the first of the class. A null parent has
// no children and gives null, so calls can be nested without a check in between.
HWND Child(HWND parent, const std::string& className) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == className) {
            return child;
        }
    }
    return nullptr;
}

// #32770 is the system's class for dialogs, which is what the pages are. They come in z-order, so
// an index into this list is not a tab number.
std::vector<HWND> Pages(HWND tab) {
    std::vector<HWND> pages;
    for (HWND child = GetWindow(tab, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == "#32770") {
            pages.push_back(child);
        }
    }
    return pages;
}

// A window as the screen shows it, written as a 24-bit BMP file.
bool SavePicture(HWND window, const std::string& path) {
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the bitmap bottom-up, the row order a BMP file uses, so the bits can
    // be written out unchanged.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The source is the screen, not the window's own DC, so whatever covers the window is in the
    // picture too.
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // GDI may batch its drawing; the flush completes the copy before the bits are read directly.
    GdiFlush();
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const DWORD rowBytes = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(h);
    // 0x4D42 is stored low byte first as the letters BM. The last member is the offset of the
    // pixels, just behind the two headers.
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageBytes), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    bool written = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                  std::fwrite(bits, imageBytes, 1, out) == 1;
        // fclose stands first so that the file is closed even after a failed write; its own
        // failure, such as a full disk at the last flush, also counts.
        written = std::fclose(out) == 0 && written;
    }
    // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

// Polls for up to 20 seconds and asks once more after the deadline, so a change during the last
// sleep still counts. The predicate may run many times; several callers use it to store the window
// it finds.
bool Eventually(const std::function<bool()>& holds) {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return holds();
}

// The tab titles, read through a buffer in the console's own memory.
std::vector<std::string> TabTitles(HANDLE process, HWND tab) {
    std::vector<std::string> titles;
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    struct Remote {
        TCITEMW item;
        wchar_t text[128];
    };
    // Windows does not translate the pointers in TCM_GETITEMW between processes, so the item and
    // its text buffer must lie in the console's memory. This also needs both processes to have the
    // same pointer size, as the layout of TCITEMW depends on it.
    auto* remote = static_cast<Remote*>(VirtualAllocEx(process, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
    if (!remote) {
        return titles;
    }
    for (int i = 0; i < count; ++i) {
        // A zeroed copy is written for each tab, so a title that does not arrive reads as empty
        // and not as the one before.
        Remote local{};
        local.item.mask = TCIF_TEXT;
        // An address in the console's process: it is only passed along here and never
        // dereferenced.
        local.item.pszText = remote->text;
        local.item.cchTextMax = 128;
        WriteProcessMemory(process, remote, &local, sizeof local, nullptr);
        SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&remote->item));
        ReadProcessMemory(process, remote, &local, sizeof local, nullptr);
        std::string title;
        for (const wchar_t* p = local.text; *p && p < local.text + 128; ++p) {
            title.push_back(static_cast<char>(*p));
        }
        titles.push_back(title);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return titles;
}

class ConsoleFromOutside : public testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring program = path;
        // The console is expected in the folder of this test program; the + 1 keeps the separator.
        program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"ZDS4_DLL_SAMPLE.exe";
        // The quotes keep a path with spaces together as one argument.
        std::wstring line = L"\"" + program + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::string startErrors;
        ASSERT_TRUE(StartProgram(program, line, FALSE, nullptr, si, s_process, startErrors))
            << "cannot start the console: " << startErrors;
        // Returns when the console first waits for input, or after 30 seconds. The result can be
        // ignored because the search that follows polls anyway.
        WaitForInputIdle(s_process.hProcess, 30000);
        s_frame = WaitForWindow(s_process.dwProcessId, "ZDS4MainFrame");
        ASSERT_NE(s_frame, nullptr);
        // The frame may be found while it is still being created, before its client window.
        HWND client = nullptr;
        Eventually([&client] { return (client = Child(s_frame, "MDIClient")) != nullptr; });
        ASSERT_NE(client, nullptr);
        s_controller = nullptr;
        Eventually([client] { return (s_controller = Child(client, "ZDS4Controller")) != nullptr; });
        ASSERT_NE(s_controller, nullptr);
        s_tab = GetDlgItem(s_controller, kTabControl);
        ASSERT_NE(s_tab, nullptr);
    }
    // Also runs when the setup stopped at a failed assertion, hence the checks for a missing frame
    // or process.
    static void TearDownTestSuite() {
        if (s_frame) {
            // Posted, so that a console that hangs cannot block here; the wait below bounds it.
            PostMessageW(s_frame, WM_CLOSE, 0, 0);
        }
        if (s_process.hProcess) {
            if (WaitForSingleObject(s_process.hProcess, 30000) != WAIT_OBJECT_0) {
                TerminateProcess(s_process.hProcess, 99);
                ADD_FAILURE() << "the console did not end on WM_CLOSE";
            }
            CloseHandle(s_process.hProcess);
            CloseHandle(s_process.hThread);
        }
    }
    // A page by its tab: found by a control only it has, since the pages' z-order is no tab order.
    static HWND Page(int tab) {
        // Only these four tabs have a mark. For another number, such as 5, the mark is 0 and the
        // result is null, so a test that needs a further page must add a control id here.
        const int mark = tab == 0 ? 1005 : tab == 1 ? 1096 : tab == 17 ? 1025 : tab == 18 ? 1904 : 0;
        for (HWND page : Pages(s_tab)) {
            if (mark && GetDlgItem(page, mark)) {
                return page;
            }
        }
        return nullptr;
    }

    // Static because GoogleTest makes a new fixture object for each test while the console runs on
    // through the suite.
    static PROCESS_INFORMATION s_process;
    static HWND s_frame, s_controller, s_tab;
};

PROCESS_INFORMATION ConsoleFromOutside::s_process{};
HWND ConsoleFromOutside::s_frame = nullptr;
HWND ConsoleFromOutside::s_controller = nullptr;
HWND ConsoleFromOutside::s_tab = nullptr;

TEST_F(ConsoleFromOutside, WindowsAreTitledAndTheTabControlCarriesItsId) {
    // rfind from position 0 tests for a prefix, so the frame may add more text behind the
    // program's name.
    EXPECT_EQ(Text(s_frame).rfind("ZDS4_DLL_SAMPLE", 0), 0u) << Text(s_frame);
    EXPECT_EQ(Text(s_controller), "Controller1");
    EXPECT_EQ(GetDlgCtrlID(s_tab), kTabControl);
    EXPECT_EQ(ClassOf(s_tab), "SysTabControl32");
}

TEST_F(ConsoleFromOutside, NineteenTabsInOrder) {
    const std::vector<std::string> expected = {
        "USB device control No. 1", "Head No. 1", "Head No. 2 Calibration", "Head No. 3", "Head No. 4",
        "OUT No. 1", "OUT No. 2", "OUT No. 3", "OUT No. 4 Analog scaling", "OUT No. 5", "OUT No. 6",
        "Common No. 1", "Common No. 2", "System No. 1", "System No. 2", "Buffering No. 1", "Buffering No. 2",
        "Buffering No. 3", "Buffering Procedure"};
    EXPECT_EQ(TabTitles(s_process.hProcess, s_tab), expected);
    // Each tab has its own page window, and the hidden ones exist too, so they are counted
    // whichever tab is selected.
    EXPECT_EQ(Pages(s_tab).size(), expected.size());
}

TEST_F(ConsoleFromOutside, ControlsAreFoundByIdWithTheirTexts) {
    // Row by row: a button, a field's label before it, a read-only output.
    const struct {
        int tab, id;
        const char* text;
    } controls[] = {
        {0, 1005, "Opens ZD-S4 by a device No. \nZDS4_OpenByIndex"},
        {0, 1751, "Copies the handle to all API parameters."},
        {1, 1096, "Loads/sets installation mode. \nZDS4_HeadSetupMode"},
        {17, 1025, "Reads buffering data normally. \nZDS4_GetBufferDataNormal"},
        {18, 1904, "Executes Buffering Procedure "},
        {18, 1905, "Displays Window."},
    };
    for (const auto& c : controls) {
        // A missing page gives a null parent and so a null control; the assertion below catches
        // both cases.
        HWND control = GetDlgItem(Page(c.tab), c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(Text(control), c.text) << "control " << c.id << " on tab " << c.tab;
    }
    const LONG style = GetWindowLongW(GetDlgItem(Page(0), 1048), GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY) << "Result code is read-only";
    // The window just before the field in z-order must be its label, the order by which
    // accessibility tools name an edit field.
    EXPECT_EQ(Text(GetWindow(GetDlgItem(Page(0), 1046), GW_HWNDPREV)), "Device No.") << "the label names its field";
}

TEST_F(ConsoleFromOutside, ATabChangeShowsThatPageAlone) {
    // On an ordinary tab control this message also changes the selection and notifies the parent,
    // which TCM_SETCURSEL would not do; the page switch depends on that notification.
    SendMessageW(s_tab, TCM_SETCURFOCUS, 18, 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(Page(18)) && !IsWindowVisible(Page(0)); }));
    SendMessageW(s_tab, TCM_SETCURFOCUS, 0, 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(Page(0)) && !IsWindowVisible(Page(18)); }));
}

TEST_F(ConsoleFromOutside, AButtonPressShowsItsResult) {
    HWND page = Page(0);
    SendMessageW(GetDlgItem(page, 1046), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0"));
    SendMessageW(GetDlgItem(page, 1005), BM_CLICK, 0, 0);
    EXPECT_TRUE(Eventually([page] { return Text(GetDlgItem(page, 1048)) == "0"; })) << Text(GetDlgItem(page, 1048));
    // Read only after the result code has appeared, so that the handle field has been given time
    // to change.
    const std::string handle = Text(GetDlgItem(page, 1052));
    EXPECT_NE(handle, "666");
    SendMessageW(GetDlgItem(page, 1751), BM_CLICK, 0, 0);
    EXPECT_TRUE(Eventually([handle] { return Text(GetDlgItem(Page(18), 1903)) == handle; }))
        << "the handle copy reaches the last page";
    // A read of three buffered points and its listing, in the field and in a Result window.
    HWND buffered = Page(17);
    // The first entry names the pair type, from which the bare braces after it take theirs.
    for (const auto& [id, text] : {std::pair{1045, L"0"}, {1148, L"1"}, {1157, L"3"}, {1770, L"0"}, {1772, L"0"}}) {
        SendMessageW(GetDlgItem(buffered, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(GetDlgItem(buffered, 1039), BM_CLICK, 0, 0);
    // Only the heading line is compared, since the listing below it depends on the data read.
    EXPECT_TRUE(Eventually([buffered] { return Text(GetDlgItem(buffered, 1064)).rfind("Result of ZDS4_GetBufferDataRapid\r\n", 0) == 0; }))
        << Text(GetDlgItem(buffered, 1064));
    SendMessageW(GetDlgItem(buffered, 1747), BM_CLICK, 0, 0);
    HWND result = nullptr;
    EXPECT_TRUE(Eventually([&result] {
        return (result = Child(Child(s_frame, "MDIClient"), "ZDS4Result")) != nullptr;
    }));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Text(result), "Result of ZDS4_GetBufferDataRapid");
    HWND view = Child(result, "ZDS4TextView");
    ASSERT_NE(view, nullptr);
    // Text stops at 4095 characters on both sides, so a longer listing is compared only that far.
    EXPECT_EQ(Text(view), Text(GetDlgItem(buffered, 1064))) << "the Result window reads as it shows";
    // Maximized, it owns the area: no scroll bars of the frame's client beside its own.
    HWND client = Child(s_frame, "MDIClient");
    SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(result), 0);
    EXPECT_TRUE(Eventually([client] { return !(GetWindowLongW(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)); }))
        << "the frame's client shows scroll bars beside a maximized window";
    if (const char* pictures = std::getenv("ZDS4_SCREENSHOTS")) {
        // Gives the console time to paint, as the picture is taken from the screen.
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(SavePicture(s_frame, pictures + std::string("\\result-maximized.bmp")));
    }
    // Undoes the maximizing and puts the controller back in front for the tests that follow.
    SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(result), 0);
    SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(s_controller), 0);
}

// At the size it opens with, as an operator meets it: every tab title and
// every text whole, every control brought into sight by the scroll bars.
// With ZDS4_SCREENSHOTS set to a folder, a picture of each page goes there.
TEST_F(ConsoleFromOutside, EveryPageFitsAtTheDefaultSize) {
    HWND client = Child(s_frame, "MDIClient");
    SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(s_controller), 0);
    // Both scroll positions start at the origin, since the measurements below compare against it.
    SendMessageW(s_controller, WM_HSCROLL, SB_LEFT, 0);
    SendMessageW(s_controller, WM_VSCROLL, SB_TOP, 0);
    RECT shown{};
    GetClientRect(s_controller, &shown);
    EXPECT_GT(shown.right, 300);
    EXPECT_GT(shown.bottom, 200) << "a restored window keeps a usable size";
    const char* pictures = std::getenv("ZDS4_SCREENSHOTS");

    // The farthest scroll, seen as how far the tab control moves.
    RECT before{}, after{};
    GetWindowRect(s_tab, &before);
    SendMessageW(s_controller, WM_HSCROLL, SB_RIGHT, 0);
    SendMessageW(s_controller, WM_VSCROLL, SB_BOTTOM, 0);
    GetWindowRect(s_tab, &after);
    SendMessageW(s_controller, WM_HSCROLL, SB_LEFT, 0);
    SendMessageW(s_controller, WM_VSCROLL, SB_TOP, 0);
    RECT extent = shown;
    // The visible area goes to screen coordinates, as two points, to match the rectangles from
    // GetWindowRect.
    MapWindowPoints(s_controller, nullptr, reinterpret_cast<POINT*>(&extent), 2);
    // Scrolling right moves the tab control left by the scroll range. With a left edge at 100
    // before and -60 after, 160 more pixels can be brought into sight, so the extent grows by 160;
    // the height works likewise.
    extent.right += before.left - after.left;
    extent.bottom += before.top - after.top;
    const SIZE clientSize{shown.right, shown.bottom};

    HDC dc = GetDC(s_controller);
    // The pages' font, as this process makes it at the same resolution.
    HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    RECT tabInside{};
    GetClientRect(s_tab, &tabInside);
    for (const layout_check::ShownText& title : layout_check::TabTexts(s_tab, s_process.hProcess)) {
        EXPECT_EQ(layout_check::CutText(dc, font, title), "") << layout_check::Narrow(title.text);
        EXPECT_TRUE(title.box.left >= 0 && title.box.right <= tabInside.right && title.box.bottom <= tabInside.bottom)
            << layout_check::Narrow(title.text) << " lies outside the tab control";
        // The title's box is relative to the tab control, while the extent is in screen
        // coordinates.
        RECT onScreen = title.box;
        MapWindowPoints(s_tab, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
        EXPECT_TRUE(layout_check::Reachable(onScreen, extent, clientSize)) << layout_check::Narrow(title.text);
    }
    for (int i = 0; i < 19; ++i) {
        SendMessageW(s_tab, TCM_SETCURFOCUS, static_cast<WPARAM>(i), 0);
        HWND page = nullptr;
        ASSERT_TRUE(Eventually([&page] {
            // Searched by visibility, because Page knows only some of the tabs.
            for (HWND p : Pages(s_tab)) {
                if (IsWindowVisible(p)) {
                    page = p;
                }
            }
            return page != nullptr;
        }));
        for (const layout_check::ShownText& text : layout_check::PageTexts(page)) {
            EXPECT_EQ(layout_check::CutText(dc, font, text, s_process.hProcess), "") << "tab " << i << ": " << layout_check::Narrow(text.text);
        }
        for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(control, &r);
            // Tests the control's own style bit, so controls the page keeps hidden are left out.
            if (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) {
                // A control that need not be seen whole at once gets a practically unlimited room;
                // the others are measured against the visible area.
                const SIZE room = layout_check::MustShowWhole(control) ? clientSize : SIZE{LONG_MAX, LONG_MAX};
                EXPECT_TRUE(layout_check::Reachable(r, extent, room))
                    << "tab " << i << ", control " << GetDlgCtrlID(control) << " \"" << Text(control) << "\" at " << r.left
                    << "," << r.top << "-" << r.right << "," << r.bottom << " beyond " << extent.left << "," << extent.top
                    << "-" << extent.right << "," << extent.bottom;
            }
        }
        if (pictures) {
            RedrawWindow(s_frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            std::this_thread::sleep_for(300ms);
            char name[32];
            // Tab 7 gives \tab-07.bmp; the leading zero keeps the pictures in tab order when
            // sorted by name. The folder is given without a trailing backslash.
            std::snprintf(name, sizeof name, "\\tab-%02d.bmp", i);
            EXPECT_TRUE(SavePicture(s_frame, pictures + std::string(name)));
        }
    }
    // Deleted only here because CutText is called with this font up to the last page.
    DeleteObject(font);
    ReleaseDC(s_controller, dc);
    SendMessageW(s_tab, TCM_SETCURFOCUS, 0, 0);
}

TEST_F(ConsoleFromOutside, TheVersionBoxOpensFromAPostedCommand) {
    // Posted and not sent: a sent command returns only when its handler does, and a modal box
    // would hold the test there before it could look for the box.
    PostMessageW(s_frame, WM_COMMAND, kAbout, 0);
    HWND box = WaitForWindow(s_process.dwProcessId, "#32770", "Version information of ZDS4_DLL_SAMPLE");
    ASSERT_NE(box, nullptr);
    bool named = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Any child may carry the version line, so the test does not depend on a control id.
        named = named || Text(child) == "ZDS4_DLL_SAMPLE Version 2.0";
    }
    EXPECT_TRUE(named);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // Checks that the window is destroyed and not merely hidden.
    EXPECT_TRUE(Eventually([box] { return !IsWindow(box); }));
}

}  // namespace
