// Which commands each kind of window enables, in every state that matters.

#include "console_core/command_state.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the enabling of menu commands as a pure function of a command id and a snapshot of the
// active window. The first test runs a table of snapshots through CommandEnabled, the second flips
// only the open-controller flag, and the third inspects the rule table itself. This helper builds
// the snapshots of an active text window; it leaves controllerOpen at its default, so a test that
// needs the flag sets it on a copy.
ActiveWindowState Text(bool editable, bool selection, bool canUndo, bool clipboard) {
    return {.any = true, .kind = WindowKind::Result, .editable = editable, .selection = selection,
            .canUndo = canUndo, .clipboardText = clipboard};
}

TEST(CommandState, EachWindowKindAndTextState) {
    const ActiveWindowState none{};
    // Every state but the text's own holds a selection, an undo and text on the clipboard:
    // only a text window may use them.
    const ActiveWindowState busy{.any = true, .editable = true, .selection = true, .canUndo = true, .clipboardText = true};
    // busy names no kind and so keeps the default one, which the table below lists as Controller;
    // the copies change the kind alone, so a differing result can only come from it.
    ActiveWindowState busyPlot = busy;
    busyPlot.kind = WindowKind::Plot;
    ActiveWindowState busyLive = busy;
    busyLive.kind = WindowKind::Live;
    struct Case {
        const char* name;
        ActiveWindowState state;
        // enabled: close/save/print/window, copy, cut, paste, undo
        bool window, copy, cut, paste, undo;
    };
    // The flags follow the order window, copy, cut, paste, undo. The read-only selection has an
    // undo and clipboard text as well, yet only copy is enabled, because the other three would
    // change the text.
    const Case cases[] = {
        {"no window", none, false, false, false, false, false},
        {"Controller", busy, true, false, false, false, false},
        {"plot", busyPlot, true, false, false, false, false},
        {"Live", busyLive, true, false, false, false, false},
        {"plain text", Text(true, false, false, false), true, false, false, false, false},
        {"selection", Text(true, true, false, false), true, true, true, false, false},
        {"read-only selection", Text(false, true, true, true), true, true, false, false, false},
        {"clipboard", Text(true, false, false, true), true, false, false, true, false},
        {"undo", Text(true, false, true, false), true, false, false, false, true},
    };
    for (const Case& c : cases) {
        for (unsigned id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT,
                            ID_FILE_PRINT_PREVIEW, ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
            EXPECT_EQ(CommandEnabled(id, c.state), c.window) << c.name << " " << id;
        }
        EXPECT_EQ(CommandEnabled(ID_EDIT_COPY, c.state), c.copy) << c.name;
        EXPECT_EQ(CommandEnabled(ID_EDIT_CUT, c.state), c.cut) << c.name;
        EXPECT_EQ(CommandEnabled(ID_EDIT_PASTE, c.state), c.paste) << c.name;
        EXPECT_EQ(CommandEnabled(ID_EDIT_UNDO, c.state), c.undo) << c.name;
        // These do not depend on the active window, so they must be enabled even in the "no
        // window" case.
        for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_APP_ABOUT, ID_APP_EXIT, ID_VIEW_STATUS_BAR}) {
            EXPECT_TRUE(CommandEnabled(id, c.state)) << c.name << " " << id;
        }
        // The pane commands stay disabled in each of these states, including those with an active
        // window.
        for (unsigned id : {ID_NEXT_PANE, ID_PREV_PANE}) {
            EXPECT_FALSE(CommandEnabled(id, c.state)) << c.name << " " << id;
        }
    }
}

// A Live window watches a Controller window's controller: whichever window is active.
TEST(CommandState, LiveNeedsAnOpenControllerWindow) {
    // Each state is tried twice, differing only in controllerOpen, so neither an active text
    // window nor an active Live window can enable the command by itself.
    for (const ActiveWindowState state : {ActiveWindowState{}, Text(true, true, true, true),
                                          ActiveWindowState{.any = true, .kind = WindowKind::Live}}) {
        ActiveWindowState open = state;
        open.controllerOpen = true;
        EXPECT_FALSE(CommandEnabled(ID_VIEW_LIVE, state));
        EXPECT_TRUE(CommandEnabled(ID_VIEW_LIVE, open));
    }
}

TEST(CommandState, EveryMenuCommandHasOneRule) {
    const auto rules = CommandRules();
    for (size_t i = 1; i < rules.size(); ++i) {
        // Strictly rising ids rule out duplicates as well as disorder: two rules for one id would
        // be neighbours and fail here. With the presence check below, that makes exactly one rule
        // per listed id.
        EXPECT_LT(rules[i - 1].id, rules[i].id);
    }
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT_SETUP,
                        ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_EDIT_COPY, ID_EDIT_CUT,
                        ID_EDIT_PASTE, ID_EDIT_UNDO, ID_WINDOW_NEW, ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE,
                        ID_WINDOW_TILE_HORZ, ID_APP_ABOUT, ID_APP_EXIT, ID_NEXT_PANE, ID_PREV_PANE, ID_VIEW_STATUS_BAR,
                        ID_VIEW_LIVE}) {
        EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [id](const CommandRule& r) { return r.id == id; })) << id;
    }
}

}  // namespace
