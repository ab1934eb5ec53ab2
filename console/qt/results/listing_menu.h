#pragma once
// The entries a Result window's context menu gains while its text is a
// buffered-data listing: "Plot" and "Save points as CSV…".

class CShell;
class CTextView;

// shell opens the plot windows.
void AddListingPointEntries(CTextView* view, CShell& shell);
