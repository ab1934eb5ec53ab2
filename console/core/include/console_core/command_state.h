#pragma once
// Which menu commands are enabled, from the kind and state of the active
// window: one table that both faces read as a menu opens or a state changes,
// so that a command cannot be enabled in one face and greyed in the other.

#include <span>

enum class WindowKind { Controller, Result, Plot, Live };

// What a face knows about its active MDI window when it asks.
struct ActiveWindowState {
    bool any = false;          // a child window is active; the rest is ignored without one
    WindowKind kind = WindowKind::Controller;
    bool editable = false;     // its text may be changed (a Result window's text)
    bool selection = false;    // part of its text is selected
    bool canUndo = false;      // its text has an edit to undo
    bool clipboardText = false;  // the clipboard holds text
    bool controllerOpen = false;  // some Controller window is open, active or not
};

// When a command is enabled.
enum class EnabledWhen {
    Always,
    AnyWindow,       // some child window is active
    Undo,            // an editable text with an edit to undo
    CutSelection,    // an editable text with a selection
    CopySelection,   // a text with a selection
    Paste,           // an editable text and text on the clipboard
    Never,           // no window is split into panes
    ControllerOpen,  // some Controller window is open (a Live window watches its controller)
};

struct CommandRule {
    unsigned id;
    EnabledWhen when;
};

// The rule of every command of the console's menus, ordered by id.
std::span<const CommandRule> CommandRules();

// Whether the command id is enabled in the state; a command without a rule is enabled.
bool CommandEnabled(unsigned id, const ActiveWindowState& state);
