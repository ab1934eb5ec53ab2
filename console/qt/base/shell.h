#pragma once
// CShell: what the windows below the application object may ask of it. The
// application implements it and hands it down as it makes them (main frame,
// child frames, views), so nothing below reaches up for a global.

#include "console_core/listing.h"

class CLiveDoc;
class CPlotDoc;
class CTextDoc;
class QPrinter;
class QString;

class CShell {
public:
    // A new "Result" window on text, titled by its first line; the document
    // keeps the listing's points for its plots (without one, they are read
    // from the text when asked for). Null before the console has started.
    virtual CTextDoc* OpenResultWindow(const QString& text, ListingRef listing = {}) = 0;
    // A new plot window on a listing's points.
    virtual CPlotDoc* OpenPlotWindow(ListingRef listing) = 0;
    // A new Live window on the active Controller window's controller, or the
    // first window's that holds one; null, after telling the operator, when none does.
    virtual CLiveDoc* OpenLiveWindow() = 0;

    virtual QPrinter& Printer() = 0;
    // The print preview's pages side by side (2) or one (1, or 0 never chosen).
    virtual int PreviewPages() const = 0;
    virtual void SetPreviewPages(int pages) = 0;
    // True for the run's first window only, which opens maximised.
    virtual bool TakeFirstWindow() = 0;
    // Asks about every changed document; false when the operator cancelled.
    virtual bool SaveAllModified() = 0;

protected:
    ~CShell() = default;
};
