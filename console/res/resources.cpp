#include "res/resources.h"

#include "res/resource.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace res {
namespace {

struct StringEntry {
    unsigned id;
    const char* text;
};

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
};

constexpr unsigned kFileShort[] = {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_PRINT_SETUP, 0, ID_APP_EXIT};
constexpr unsigned kFileDoc[] = {ID_FILE_NEW,   ID_FILE_OPEN,          ID_FILE_CLOSE,       ID_FILE_SAVE,
                                 ID_FILE_SAVE_AS, 0,                   ID_FILE_PRINT,       ID_FILE_PRINT_PREVIEW,
                                 ID_FILE_PRINT_SETUP, 0,               ID_APP_EXIT};
constexpr unsigned kEdit[] = {ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE};
constexpr unsigned kDisplay[] = {ID_VIEW_STATUS_BAR};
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

constexpr Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},         {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},        {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},
    {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},        {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},        {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
    {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO}, {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},   {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
    {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE}, {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
};

QString promptPart(const Command& command, bool afterBreak) {
    const QString prompt = QString::fromLatin1(command.prompt);
    const qsizetype lineBreak = prompt.indexOf(u'\n');
    if (lineBreak < 0) {
        return afterBreak ? QString() : prompt;
    }
    return afterBreak ? prompt.mid(lineBreak + 1) : prompt.left(lineBreak);
}

// A plain drawn glyph per icon: a measuring head's beam for the program,
// a tab sheet for "Controller", ruled lines for "Result".
QPixmap drawIcon(unsigned id) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 90), 2));
    switch (id) {
    case IDR_MAINFRAME:
        p.setBrush(QColor(70, 110, 190));
        p.drawRoundedRect(3, 4, 26, 12, 3, 3);
        p.setPen(QPen(QColor(220, 30, 30), 3));
        p.drawLine(16, 16, 16, 29);
        break;
    case IDR_ZDS4DLLSAMPLE_TYPE:
        p.setBrush(QColor(230, 230, 240));
        p.drawRect(3, 8, 26, 21);
        p.setBrush(QColor(70, 110, 190));
        p.drawRect(3, 3, 10, 5);
        p.drawRect(14, 3, 10, 5);
        break;
    default:
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 22, 28);
        for (int y = 8; y <= 24; y += 5) {
            p.drawLine(9, y, 23, y);
        }
        break;
    }
    return pixmap;
}

}  // namespace

QString loadString(unsigned id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) {
            return QString::fromLatin1(entry.text);
        }
    }
    // Command prompts share the string table, under the command's id.
    if (const Command* command = findCommand(id); command && *command->prompt) {
        return QString::fromLatin1(command->prompt);
    }
    return {};
}

std::span<const Command> commands() { return kCommands; }

const Command* findCommand(unsigned id) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const Command& c) { return c.id == id; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

QString statusTip(const Command& command) { return promptPart(command, false); }
QString toolTip(const Command& command) { return promptPart(command, true); }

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
    if (id == IDR_MAINFRAME) {
        return kAccelerators;
    }
    return {};
}

QIcon icon(unsigned id) { return QIcon(drawIcon(id)); }

}  // namespace res
