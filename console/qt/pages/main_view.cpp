/*
 * Builds the form of a Controller window: a tab control, one page for each entry of PageSet(), and
 * the services the pages call back. The tab control announces a selection in two steps, and the
 * view answers by hiding the old page, then showing the new one. The order in the constructor
 * matters: the tab control gets its size, then its titles, and only then is the number of rows
 * known that decides where the pages go.
 */
#include "pages/main_view.h"

#include "base/dialog_units.h"
#include "base/latin1.h"
#include "pages/page_builder.h"

#include "base/shell.h"
#include "console_core/live_handle.h"
#include "console_core/page_set.h"
#include "pages/tab_control.h"
#include "res/resource.h"

#include <QLineEdit>

namespace {

constexpr int kTabControlId = 1001;
constexpr int kPageX = 5;  // pixels, in the tab control

}  // namespace

CMainView::CMainView(CShell* shell, QWidget* parent) : QWidget(parent), m_tab(new TabControl(this)) {
    InstallTabAccessibility();
    setObjectName(QString::number(IDD_ZDS4_DLL_SAMPLE_FORM));
    setFont(DialogUnits::DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(550, 416));
    m_tab->setObjectName(QString::number(kTabControlId));
    // SetTitles wraps the tabs at the width set here, so this has to come first.
    m_tab->setGeometry(du.Rect(5, 5, 540, 370));

    PageServices services;
    services.copyHandleToAllPages = [this](const std::string& text) { CopyHandleToAllPages(text); };
    if (shell) {
        services.openResultWindow = [shell](const std::string& text, ListingRef listing) {
            shell->OpenResultWindow(FromLatin1(text), std::move(listing));
        };
    }
    QStringList titles;
    const auto pages = PageSet();
    // Pages are stored by position, so the page set and m_pages must have the same length.
    static_assert(decltype(pages)::extent == kPageCount);
    for (size_t i = 0; i < pages.size(); ++i) {
        m_pages[i] = new CPage(pages[i].build(), services, m_tab);
        m_pages[i]->hide();
        titles << QString::fromLatin1(pages[i].title);
    }
    m_tab->SetTitles(titles);

    // Below the tab rows as they wrap at this width; pages are never moved afterwards.
    const int y = m_tab->RowCount() * TabControl::kRowHeight;
    for (CPage* page : m_pages) {
        page->move(kPageX, y);
        page->raise();
    }
    m_pages.front()->show();

    connect(m_tab, &TabControl::SelChanging, this, [this](int current) {
        // Page() throws for an index outside the array, so only 0 to 18 pass.
        if (current >= 0 && current < kPageCount) {
            Page(current)->hide();
        }
    });
    connect(m_tab, &TabControl::SelChange, this, [this](int selected) {
        if (selected >= 0 && selected < kPageCount) {
            Page(selected)->show();
        }
    });
}

void CMainView::CopyHandleToAllPages(const std::string& text) {
    for (CPage* page : m_pages) {
        for (int id : page->HandleFieldIds()) {
            page->Fields().SetText(id, text);
        }
    }
}

QWidget* CMainView::Control(int tab, int id) const {
    // Null when the page has no control with this id; the search also reaches into the group
    // boxes.
    return Page(tab)->findChild<QWidget*>(QString::number(id));
}

std::optional<intptr_t> CMainView::ControllerHandle() const {
    return ::ControllerHandle([this](int tab, int id) { return Page(tab)->Fields().Text(id); });
}
