/*
 * Decides whether a command is available, given the state of the active window. A table pairs
 * command ids with conditions; CommandEnabled finds the rule by binary search and Holds tests its
 * condition against the state. A command without a rule is enabled.
 */
#include "console_core/command_state.h"

#include "res/resource.h"

#include <algorithm>
#include <array>

namespace {

// Printing, saving and closing work in every kind of window: a Controller
// window prints a blank page and saves an empty file, a plot prints its
// drawing and saves its points as CSV.
constexpr std::array kRules{
    CommandRule{ID_VIEW_LIVE, EnabledWhen::ControllerOpen},
    CommandRule{ID_FILE_NEW, EnabledWhen::Always},
    CommandRule{ID_FILE_OPEN, EnabledWhen::Always},
    CommandRule{ID_FILE_CLOSE, EnabledWhen::AnyWindow},
    CommandRule{ID_FILE_SAVE, EnabledWhen::AnyWindow},
    CommandRule{ID_FILE_SAVE_AS, EnabledWhen::AnyWindow},
    CommandRule{ID_FILE_PRINT_SETUP, EnabledWhen::Always},
    CommandRule{ID_FILE_PRINT, EnabledWhen::AnyWindow},
    CommandRule{ID_FILE_PRINT_DIRECT, EnabledWhen::AnyWindow},
    CommandRule{ID_FILE_PRINT_PREVIEW, EnabledWhen::AnyWindow},
    CommandRule{ID_EDIT_COPY, EnabledWhen::CopySelection},
    CommandRule{ID_EDIT_CUT, EnabledWhen::CutSelection},
    CommandRule{ID_EDIT_PASTE, EnabledWhen::Paste},
    CommandRule{ID_EDIT_UNDO, EnabledWhen::Undo},
    CommandRule{ID_WINDOW_NEW, EnabledWhen::AnyWindow},
    CommandRule{ID_WINDOW_ARRANGE, EnabledWhen::AnyWindow},
    CommandRule{ID_WINDOW_CASCADE, EnabledWhen::AnyWindow},
    CommandRule{ID_WINDOW_TILE_HORZ, EnabledWhen::AnyWindow},
    CommandRule{ID_APP_ABOUT, EnabledWhen::Always},
    CommandRule{ID_APP_EXIT, EnabledWhen::Always},
    CommandRule{ID_NEXT_PANE, EnabledWhen::Never},
    CommandRule{ID_PREV_PANE, EnabledWhen::Never},
    CommandRule{ID_VIEW_STATUS_BAR, EnabledWhen::Always},
};

// The binary search needs ascending ids, so a new rule goes where its number in resource.h puts
// it; a wrong place or a renumbering stops the build.
static_assert(std::is_sorted(kRules.begin(), kRules.end(),
                             [](const CommandRule& a, const CommandRule& b) { return a.id < b.id; }));

// With no window open the editing conditions all fail through text, whatever the other flags say.
bool Holds(EnabledWhen when, const ActiveWindowState& s) {
    // Only a text window has a text to edit.
    const bool text = s.any && s.kind == WindowKind::Result;
    switch (when) {
    case EnabledWhen::Always: return true;
    case EnabledWhen::AnyWindow: return s.any;
    case EnabledWhen::Undo: return text && s.editable && s.canUndo;
    // Cutting changes the text and so needs an editable window; copying does not.
    case EnabledWhen::CutSelection: return text && s.editable && s.selection;
    case EnabledWhen::CopySelection: return text && s.selection;
    case EnabledWhen::Paste: return text && s.editable && s.clipboardText;
    case EnabledWhen::Never: return false;
    // Depends on this flag alone, not on which kind of window is active.
    case EnabledWhen::ControllerOpen: return s.controllerOpen;
    }
    // Reached only by a value outside the enumeration, which counts as disabled.
    return false;
}

}  // namespace

std::span<const CommandRule> CommandRules() { return kRules; }

bool CommandEnabled(unsigned id, const ActiveWindowState& state) {
    const auto rule = std::lower_bound(kRules.begin(), kRules.end(), id,
                                       [](const CommandRule& r, unsigned wanted) { return r.id < wanted; });
    // The search may stop at the end or at the next higher id; both mean that there is no rule.
    // The end is tested first because it must not be dereferenced.
    return rule == kRules.end() || rule->id != id || Holds(rule->when, state);
}
