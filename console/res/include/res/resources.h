#pragma once
// The console's resource tables: string table, command texts, menus,
// accelerators and the texts of the file commands, with no toolkit. The
// shell's menus, commands, prompts and file messages come from here (the
// pages' texts from the core's tables); each face turns them into its own
// objects (Qt: QAction, QMenu, QKeySequence; Win32: menus, an accelerator
// table, string lookups).
// Texts are Latin-1; "&" marks a menu mnemonic and "\t" starts the shortcut
// text of a menu label, as in a Win32 menu resource.

#include <span>
#include <string>

namespace res {

// A command: its menu label (empty when no menu shows it) and its prompt,
// "status-bar text\ntool-tip text".
struct Command {
    unsigned id;
    const char* label;
    const char* prompt;
};

// A pop-up menu of a menu bar; an item id of 0 is a separator.
struct Popup {
    const char* title;
    std::span<const unsigned> items;
};

// A key of an accelerator: a letter is its capital's code ('N'), as a Win32
// virtual-key code is; the others are named.
enum class Key : unsigned {
    Backspace = 0x100,
    Delete,
    Insert,
    F6,
};
constexpr Key LetterKey(char capital) { return static_cast<Key>(static_cast<unsigned char>(capital)); }

enum Modifier : unsigned { kNoModifier = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

struct Accelerator {
    unsigned modifiers;  // Modifier bits
    Key key;
    unsigned id;
};

// Text of a string resource, or an empty string when there is none.
std::string loadString(unsigned id);

std::span<const Command> commands();
const Command* findCommand(unsigned id);

// The part of a prompt before its line break and the part after it.
std::string statusTip(const Command& command);
std::string toolTip(const Command& command);

// Menu bar of a menu resource (128, 129, 130); empty for any other id.
std::span<const Popup> menu(unsigned id);

// Accelerator table of a resource; empty for any other id.
std::span<const Accelerator> accelerators(unsigned id);

// The texts the file commands show: "%1" is the file's name (or a number), "%2" a reason, which
// is the system's own text or one of the reasons below.
enum class FileText : unsigned {
    SaveChanges,     // %1 the document's name
    SaveFailed,      // %1 the file, %2 why
    OpenFailed,      // %1 the file, %2 why
    IsFolder,        // a reason
    NotRegularFile,  // a reason
    LargerThan,      // a reason: %1 the largest size in MiB
    HoldsNul,        // a reason
    NothingToSave,   // %1 the file a Controller document would overwrite
};
const char* fileText(FileText text);

}  // namespace res
