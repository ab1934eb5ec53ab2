/*
 * Keeps documents and their windows linked both ways: a map leads from a window to its shared
 * document, and the document lists its windows. Attaching and detaching change both sides and then
 * renumber the titles.
 */
#include "document.h"

#include "file_io.h"

#include <algorithm>
#include <map>

namespace {

// Window to document; only the user-interface thread touches it.
std::map<HWND, DocumentRef>& Bindings() {
    static std::map<HWND, DocumentRef> bindings;
    return bindings;
}

}  // namespace

void Document::UpdateTitles() const {
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // Two windows show "name:1" and "name:2"; when one closes, the other goes back to plain
        // "name".
        const std::wstring shown = windows.size() > 1 ? title + L":" + std::to_wstring(i + 1) : title;
        SetWindowTextW(windows[i], shown.c_str());
    }
}

void Document::SetPath(const std::wstring& newPath) {
    path = newPath;
    title = FileNameOf(newPath);
    UpdateTitles();
}

void Document::CloseWindows() const {
    // Loops over a copy, because a closing window detaches itself and so shortens the list.
    for (HWND window : std::vector<HWND>(windows)) {
        SendMessageW(GetParent(window), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    }
}

DocumentRef DocumentOf(HWND child) {
    const auto found = Bindings().find(child);
    return found == Bindings().end() ? nullptr : found->second;
}

void AttachDocument(HWND child, const DocumentRef& document) {
    Bindings()[child] = document;
    document->windows.push_back(child);
    SetPropW(child, kKindProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(document->kind)));
    document->UpdateTitles();
}

void DetachDocument(HWND child) {
    const auto found = Bindings().find(child);
    if (found == Bindings().end()) {
        return;
    }
    // This reference keeps the document alive after the erase, which may drop the last other one.
    const DocumentRef document = found->second;
    Bindings().erase(found);
    RemovePropW(child, kKindProperty);
    std::erase(document->windows, child);
    document->UpdateTitles();
}
