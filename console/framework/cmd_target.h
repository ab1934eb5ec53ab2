#pragma once
// Command routing of the console's framework. A command id travels from the
// active view to its document, its frame, the main frame and the
// application; the first target that knows the id handles it. The same walk
// with a CCmdUI asks whether the command is enabled (a command nobody handles
// is disabled), which keeps menus and accelerators in step.

struct CCmdUI {
    unsigned m_nID = 0;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    bool m_bCheckable = false;

    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    void SetCheck(bool bChecked) {
        m_bCheckable = true;
        m_bChecked = bChecked;
    }
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // With pUI null: run the command. Otherwise fill pUI. Either way returns
    // true when this target handles nID.
    virtual bool OnCmdMsg(unsigned nID, CCmdUI* pUI) {
        (void)nID;
        (void)pUI;
        return false;
    }
};

// Helper for the handlers' switch statements: query or run in one line.
template <typename Run>
bool HandleCommand(CCmdUI* pUI, bool enabled, Run run) {
    if (pUI) {
        pUI->Enable(enabled);
    } else if (enabled) {
        run();
    }
    return true;
}
