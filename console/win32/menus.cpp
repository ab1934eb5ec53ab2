#include "menus.h"

#include "latin1.h"
#include "res/resource.h"
#include "res/resources.h"

#include <string>
#include <vector>

namespace {

WORD VirtualKey(res::Key key) {
    switch (key) {
    case res::Key::Backspace: return VK_BACK;
    case res::Key::Delete: return VK_DELETE;
    case res::Key::Insert: return VK_INSERT;
    case res::Key::F6: return VK_F6;
    }
    // Letters are their capitals' codes, as virtual keys are.
    return static_cast<WORD>(key);
}

}  // namespace

HMENU BuildMenuBar(unsigned id) {
    HMENU bar = CreateMenu();
    for (const res::Popup& popup : res::menu(id)) {
        HMENU items = CreatePopupMenu();
        for (unsigned item : popup.items) {
            const res::Command* command = item ? res::findCommand(item) : nullptr;
            if (!command) {
                AppendMenuW(items, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            AppendMenuW(items, MF_STRING, item, Widen(command->label).c_str());
        }
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items), Widen(popup.title).c_str());
    }
    return bar;
}

HMENU WindowPopup(HMENU bar) {
    // The pop-up that holds the cascade command is the Window menu, wherever it stands.
    for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            return popup;
        }
    }
    return nullptr;
}

HACCEL BuildAccelerators(unsigned id) {
    std::vector<ACCEL> table;
    for (const res::Accelerator& a : res::accelerators(id)) {
        BYTE flags = FVIRTKEY;
        flags |= (a.modifiers & res::kCtrl) ? FCONTROL : 0;
        flags |= (a.modifiers & res::kShift) ? FSHIFT : 0;
        flags |= (a.modifiers & res::kAlt) ? FALT : 0;
        table.push_back({flags, VirtualKey(a.key), static_cast<WORD>(a.id)});
    }
    return table.empty() ? nullptr : CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}
