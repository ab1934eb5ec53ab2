#pragma once
// Resource and command ids of the console, for both faces. The numbers are the ones the
// operator's documentation and the tests refer to; keep them stable.

enum : unsigned {
    IDR_MAINFRAME = 128,          // main frame: title, menu, accelerators, icon
    IDR_ZDS4DLLSAMPLE_TYPE = 129, // "Controller" template: string, menu, icon
    IDR_RESULT_TYPE = 130,        // "Result" template: string, menu, icon

    IDD_ABOUTBOX = 100,
    IDD_ZDS4_DLL_SAMPLE_FORM = 101,
#ifndef IDOK  // windows.h has it already, with the same value
    IDOK = 1,
#endif

    AFX_IDS_APP_TITLE = 57344,
    AFX_IDS_IDLEMESSAGE = 57345,

    ID_SEPARATOR = 0,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    ID_INDICATOR_KANA = 59142,

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,

    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,

    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,

    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,

    ID_VIEW_STATUS_BAR = 59393,
    // The console's own commands, in the range the platform leaves to programs.
    ID_VIEW_LIVE = 32771,
};
