#pragma once
// CMainView: the view of a "Controller" window. A form holding one tab
// control with a page per group of library functions; exactly the page of the
// selected tab is visible. Each window has its own pages and fields.

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CPage;
class CShell;
class TabControl;

class CMainView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageCount = 19;

    // shell opens the Result windows of the listings; without one they do not open.
    explicit CMainView(CShell* shell = nullptr, QWidget* parent = nullptr);

    // Writes the text, unchanged, into every editable Handle field of every page.
    void CopyHandleToAllPages(const std::string& text);

    // The controller handle this window's pages hold, for a Live window (console_core/live_handle.h).
    std::optional<intptr_t> ControllerHandle() const;

    TabControl* Tabs() const { return m_tab; }
    CPage* Page(int tab) const { return m_pages.at(static_cast<size_t>(tab)); }
    // The control with the given id on the page of a tab; control ids repeat across pages.
    QWidget* Control(int tab, int id) const;

private:
    TabControl* m_tab;
    std::array<CPage*, kPageCount> m_pages{};
};
