#pragma once
// The console's resource tables: string table, command texts, menus and
// accelerators. Everything the shell shows to the operator comes from here.

#include <QIcon>
#include <QKeySequence>
#include <QString>

#include <span>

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

struct Accelerator {
    QKeyCombination key;
    unsigned id;
};

// Text of a string resource, or an empty string when there is none.
QString loadString(unsigned id);

std::span<const Command> commands();
const Command* findCommand(unsigned id);

// The part of a prompt before its line break and the part after it.
QString statusTip(const Command& command);
QString toolTip(const Command& command);

// Menu bar of a menu resource (128, 129, 130); empty for any other id.
std::span<const Popup> menu(unsigned id);

// Accelerator table of a resource; empty for any other id.
std::span<const Accelerator> accelerators(unsigned id);

// Icon of a resource (128 main frame, 129 "Controller", 130 "Result").
QIcon icon(unsigned id);

}  // namespace res
