#pragma once
// Messages between the console's windows, so that a window lower down asks
// the frame for a service instead of reaching up to it.

#include "console_core/listing.h"

#include <windows.h>

#include <string>

// What a Result window opens on: a text as a field holds it, and the points
// of the listing behind it (none for a text that is no listing).
struct ResultRequest {
    std::string text;
    ListingRef listing;
};

enum : UINT {
    // To the frame: open a Result window on a text. lParam: const ResultRequest*.
    kOpenResultWindow = WM_APP + 1,
    // To the frame: open a plot of a listing. lParam: const ListingRef*.
    kOpenPlotWindow,
    // To the frame: a child window went away; menus and title follow.
    kChildClosed,
    // To a Controller window: copy a handle text into every Handle field. lParam: const std::string*.
    kCopyHandleToAllPages,
    // To a page: the buffering procedure's timer (wParam: unused).
    kProcedureDone,
};

// Window kinds, as the frame tells them apart (a property of every child window).
inline constexpr wchar_t kKindProperty[] = L"ZDS4Kind";
enum class ChildKind : int { Controller = 1, Result = 2, Plot = 3, Live = 4 };
