/*
 * Holds the shell's texts, menus and accelerators in constant tables and answers lookups by id.
 * Menus and accelerators carry command ids alone, so a caller goes through findCommand to reach
 * the label and the prompt behind an item. An id without an entry gives an empty string, an empty
 * span or a null pointer. The spans and pointers handed out refer to static tables, so callers
 * neither free them nor need to copy them.
 */
#include "res/resources.h"

#include "res/resource.h"

#include <algorithm>
#include <array>

namespace res {
namespace {

struct StringEntry {
    unsigned id;
    const char* text;
};

// The two document entries hold seven fields parted by line breaks, some of them empty, so a
// field's place depends on keeping each break. loadString searches this table before the commands:
// an entry added here under a command's id would hide that command's prompt.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "ZDS4_DLL_SAMPLE"},
    {IDR_ZDS4DLLSAMPLE_TYPE, "\nController\nController\n\n\nZDS4DLLSAMPLE.Document\nZDS4 Document"},
    {IDR_RESULT_TYPE, "\nResult\nResult\n\n\nRESULT.Document\nResult Document"},
    {AFX_IDS_APP_TITLE, "ZDS4_DLL_SAMPLE"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_KANA, "Kana"},
};

// The text after a label's tab is only shown; the key that works is the one in kAccelerators, so
// change both together. An empty label marks a command that no menu lists. A prompt is split at
// its first line break, and the space before that break stays in the status text.
constexpr Command kCommands[] = {
    {ID_FILE_NEW, "New creation (&N)\tCtrl+N", "Creates a new file. \nNew file"},
    {ID_FILE_OPEN, "Opens. (&O)...\tCtrl+O", "Opens an existing file. \nOpen"},
    {ID_FILE_CLOSE, "Closes. (&C)", "Closes active file. \nClose"},
    {ID_FILE_SAVE, "Overwrite save (&S)\tCtrl+S", "Overwrites and save active file. \nSave"},
    {ID_FILE_SAVE_AS, "Saves under a new name (&A)...",
     "Saves active file under new name. \nSave an active file under a new name"},
    {ID_FILE_PRINT_SETUP, "Printer setting (&R)...", "Changes printer/printing options. \nPrinting setting"},
    {ID_FILE_PRINT, "Print (&P)...\tCtrl+P", "Prints active file. \nPrinting"},
    {ID_FILE_PRINT_DIRECT, "", ""},
    {ID_FILE_PRINT_PREVIEW, "Print preview (&V)", "Displays printing image \nPrinting view"},
    {ID_EDIT_COPY, "Copy (&C)\tCtrl+C", "Copies the selected range and saves it on a clip board. \nCopy"},
    {ID_EDIT_CUT, "Cutout (&T)\tCtrl+X", "Cuts the selected range and saves it on a clip board. \nCut"},
    {ID_EDIT_PASTE, "Paste (&P)\tCtrl+V", "Paste the content of the clip board. \nPaste"},
    {ID_EDIT_UNDO, "Restore (&U)\tCtrl+Z", "Restore the previous operation. \nRestore"},
    {ID_WINDOW_NEW, "Opens a new window. (&N)", "Copies and displays active window. \nNew window"},
    {ID_WINDOW_ARRANGE, "Aligns icons. (&A)", "Aligns icons at the bottom of the window. \nAlignment of icons"},
    {ID_WINDOW_CASCADE, "Overlapping display (&C)", "Overlaps windows. \nOverlap window"},
    {ID_WINDOW_TILE_HORZ, "Displays side by side (&T)", "Display windows side by side. \nDisplay side by side."},
    {ID_APP_ABOUT, "Version information of ZDS4_DLL_SAMPLE  (&A)...",
     "Displays program information, version and copy rights. \nVersion information"},
    {ID_APP_EXIT, "Exits application. (&X)", "Exists application and instructs file save \nExit"},
    {ID_NEXT_PANE, "", "Changes the window to the next window. \nNext pain"},
    {ID_PREV_PANE, "", "Changes the window to the previous window. \nPrevious pain"},
    {ID_VIEW_STATUS_BAR, "Status bar (&S)", "Display/hide status bar. \nStatus bar display change"},
    {ID_VIEW_LIVE, "Live measurement (&L)\tCtrl+L",
     "Watches both outputs of the active controller live: values, judgments and statistics. \nLive measurement"},
};

// A 0 is a separator, which is why no command may take the id 0. This shorter list serves the main
// frame's own menu and leaves out closing, saving and printing.
constexpr unsigned kFileShort[] = {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_PRINT_SETUP, 0, ID_APP_EXIT};
constexpr unsigned kFileDoc[] = {ID_FILE_NEW,   ID_FILE_OPEN,          ID_FILE_CLOSE,       ID_FILE_SAVE,
                                 ID_FILE_SAVE_AS, 0,                   ID_FILE_PRINT,       ID_FILE_PRINT_PREVIEW,
                                 ID_FILE_PRINT_SETUP, 0,               ID_APP_EXIT};
constexpr unsigned kEdit[] = {ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE};
constexpr unsigned kDisplay[] = {ID_VIEW_STATUS_BAR, ID_VIEW_LIVE};
constexpr unsigned kWindow[] = {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE};
constexpr unsigned kHelp[] = {ID_APP_ABOUT};

const Popup kMainMenu[] = {
    {"File (&F)", kFileShort},
    {"Display (&V)", kDisplay},
    {"Help (&H)", kHelp},
};

// The "Controller" and "Result" windows share one menu.
const Popup kDocumentMenu[] = {
    {"File (&F)", kFileDoc}, {"Edit (&E)", kEdit}, {"Display (&V)", kDisplay},
    {"Window (&W)", kWindow}, {"Help (&H)", kHelp},
};

// Several keys may lead to one command: Ctrl+Z and Alt+Backspace both undo. Letters carry their
// character code, at most 255, while the named keys start at 0x100, so the two kinds cannot
// collide.
constexpr Accelerator kAccelerators[] = {
    {kCtrl, LetterKey('N'), ID_FILE_NEW},     {kCtrl, LetterKey('O'), ID_FILE_OPEN},
    {kCtrl, LetterKey('S'), ID_FILE_SAVE},    {kCtrl, LetterKey('P'), ID_FILE_PRINT},
    {kCtrl, LetterKey('Z'), ID_EDIT_UNDO},    {kCtrl, LetterKey('X'), ID_EDIT_CUT},
    {kCtrl, LetterKey('C'), ID_EDIT_COPY},    {kCtrl, LetterKey('V'), ID_EDIT_PASTE},
    {kAlt, Key::Backspace, ID_EDIT_UNDO},     {kShift, Key::Delete, ID_EDIT_CUT},
    {kCtrl, Key::Insert, ID_EDIT_COPY},       {kShift, Key::Insert, ID_EDIT_PASTE},
    {kNoModifier, Key::F6, ID_NEXT_PANE},     {kShift, Key::F6, ID_PREV_PANE},
    {kCtrl, LetterKey('L'), ID_VIEW_LIVE},
};

// Splits at the first line break and drops the break itself. "Opens an existing file. \nOpen"
// gives "Opens an existing file. ", trailing space included, or "Open". Without a break the whole
// prompt is the status text and the tool tip is empty.
std::string promptPart(const Command& command, bool afterBreak) {
    const std::string prompt = command.prompt;
    const size_t lineBreak = prompt.find('\n');
    if (lineBreak == std::string::npos) {
        return afterBreak ? std::string() : prompt;
    }
    return afterBreak ? prompt.substr(lineBreak + 1) : prompt.substr(0, lineBreak);
}

}  // namespace

// The placeholders are returned unfilled. The reasons start in lower case and have no full stop
// because they take the place of %2 inside another text: "Cannot open the file a.txt: it is a
// folder."
const char* fileText(FileText text) {
    switch (text) {
        case FileText::SaveChanges: return "Save changes to %1?";
        case FileText::SaveFailed: return "Failed to save the file %1: %2.";
        case FileText::OpenFailed: return "Cannot open the file %1: %2.";
        case FileText::IsFolder: return "it is a folder";
        case FileText::NotRegularFile: return "it is not a regular file";
        // Here %1 is the size, not the file's name as in the texts that enclose a reason, so it
        // has to be filled separately.
        case FileText::LargerThan: return "it is larger than %1 MiB";
        case FileText::HoldsNul: return "it holds NUL bytes, so it is no text file";
        case FileText::NothingToSave:
            return "The file %1 is not empty, and a Controller document has nothing to save in it: the file was not "
                   "overwritten.";
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new text lacks its case.
    return "";
}

std::string loadString(unsigned id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    // Command prompts share the string table, under the command's id.
    if (const Command* command = findCommand(id); command && *command->prompt) {
        // Returns the whole prompt, both parts with the line break between them; statusTip and
        // toolTip give the parts. A command with an empty prompt falls through to the empty
        // string, like an unknown id.
        return command->prompt;
    }
    return {};
}

std::span<const Command> commands() { return kCommands; }

const Command* findCommand(unsigned id) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const Command& c) { return c.id == id; });
    // The pointer leads into the static table. Null stands for an unknown id, which includes a
    // menu's separator 0, so check it before use.
    return found == std::end(kCommands) ? nullptr : &*found;
}

std::string statusTip(const Command& command) { return promptPart(command, false); }
std::string toolTip(const Command& command) { return promptPart(command, true); }

std::span<const Popup> menu(unsigned id) {
    switch (id) {
    case IDR_MAINFRAME:
        return kMainMenu;
    case IDR_ZDS4DLLSAMPLE_TYPE:
    case IDR_RESULT_TYPE:
        return kDocumentMenu;
    default:
        return {};
    }
}

std::span<const Accelerator> accelerators(unsigned id) {
    // Only the main frame has a table. The two document ids get an empty span here although menu()
    // knows them.
    if (id == IDR_MAINFRAME) {
        return kAccelerators;
    }
    return {};
}

}  // namespace res
