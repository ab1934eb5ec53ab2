#pragma once
// OpenResultWindow: shows a listing in a new "Result" window.

#include <QString>

class CTextDoc;

// Titles the window with the text up to its first CR or LF. Returns the new
// document, or null before the console has started.
CTextDoc* OpenResultWindow(const QString& text);
