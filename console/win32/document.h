#pragma once
// A document of the console: what one or more MDI windows show. A "Controller"
// document holds nothing (its file is empty); a "Result" document holds the
// text it was opened with and the listing behind it, whose points its plots take.

#include "app_messages.h"
#include "console_core/listing.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct Document {
    ChildKind kind = ChildKind::Controller;
    std::wstring title;    // the name windows show: "Controller1", a listing's first line, a file name
    std::wstring path;     // empty until saved or opened from a file
    std::string text;      // Result documents: the text they opened with, CR LF between lines
    ListingRef listing;    // and the listing behind it, whose points the plots take
    intptr_t liveHandle = 0;  // Live documents: the controller they watch
    std::vector<HWND> windows;

    // Titles every window of the document: the title, with ":n" when there are several.
    void UpdateTitles() const;
    // The document's file took a new name: its windows are titled by it.
    void SetPath(const std::wstring& newPath);
    // Closes every window of the document, asking nothing.
    void CloseWindows() const;
};

using DocumentRef = std::shared_ptr<Document>;

// The document of a console child window (Controller, Result or plot), or null.
DocumentRef DocumentOf(HWND child);
// Binds a document to a child window for its life (call once, on WM_CREATE), and releases it.
void AttachDocument(HWND child, const DocumentRef& document);
void DetachDocument(HWND child);
