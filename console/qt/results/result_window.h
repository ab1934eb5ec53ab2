#pragma once
// OpenResultWindow: shows a listing in a new "Result" window.

#include "console_core/listing.h"

#include <QString>

class CTextDoc;

// Titles the window with the text up to its first CR or LF; the document
// keeps the listing's points for its plots (without one, they are read from
// the text when asked for). Returns the new document, or null before the
// console has started.
CTextDoc* OpenResultWindow(const QString& text, ListingRef listing = {});
