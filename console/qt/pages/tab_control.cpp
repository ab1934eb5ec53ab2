/*
 * Draws and arranges tabs that wrap into several rows, and keeps one of them selected. Clicks,
 * arrow keys and accessibility presses all end in TabControl::Select, which announces the change
 * before and after making it. WrapRows decides which tabs share a row, from their size hints and
 * the control's width; PlaceTabs then turns the rows so that the selected one is at the bottom.
 * WrapRows must therefore run before PlaceTabs whenever the titles or the width change, while a
 * new selection needs only PlaceTabs.
 */
#include "pages/tab_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int kTabPadding = 2;  // each side of a tab's text, beyond the style's own

}  // namespace

PageTab::PageTab(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    // Focus comes with the Tab key or from the arrow key handling below, not from a mouse click.
    setFocusPolicy(Qt::TabFocus);
}

QStyleOptionTab PageTab::Option() const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.text = text();
    option.shape = QTabBar::RoundedNorth;
    option.position = QStyleOptionTab::Middle;
    if (m_selected) {
        option.state |= QStyle::State_Selected;
    }
    if (hasFocus()) {
        option.state |= QStyle::State_HasFocus;
    }
    return option;
}

// As a tab bar sizes its tabs: the text, the style's spacing and frame.
QSize PageTab::sizeHint() const {
    const QStyleOptionTab option = Option();
    // The style adds its own frame to this content width. A text 50 pixels wide with a style
    // spacing of 20 asks for 50 + 4 + 20 = 74.
    const QSize content(fontMetrics().horizontalAdvance(text()) + 2 * kTabPadding +
                         style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                     fontMetrics().height());
    return {style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this).width(), TabControl::kRowHeight};
}

void PageTab::SetSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void PageTab::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_TabBarTab, Option());
}

void PageTab::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class, which would otherwise use the arrows to move among the
    // buttons without selecting a tab.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        Q_EMIT StepRequested(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_list(new PageTabList(this)) {}

void TabControl::SetTitles(const QStringList& titles) {
    for (PageTab* tab : m_tabs) {
        delete tab;
    }
    m_tabs.clear();
    m_current = -1;
    for (const QString& title : titles) {
        auto* tab = new PageTab(title, m_list);
        const int index = static_cast<int>(m_tabs.size());
        // The index can be fixed in the connection because tabs are never inserted or moved, only
        // replaced all together.
        connect(tab, &QAbstractButton::clicked, this, [this, index] { Select(index); });
        connect(tab, &PageTab::StepRequested, this, [this, index](int step) {
            const int next = index + step;
            // Steps stop at the ends: with 19 tabs, a step of 1 from index 18 gives 19 and is
            // ignored.
            if (next >= 0 && next < Count()) {
                Select(next);
                // Focus moves along with the selection, so the next arrow key steps from the new
                // tab and not from the old one.
                Tab(next)->setFocus();
            }
        });
        m_tabs.push_back(tab);
    }
    if (!m_tabs.empty()) {
        // The first tab is selected without any signal, so the owner has to show the first page
        // itself.
        m_current = 0;
        m_tabs.front()->SetSelected(true);
    }
    WrapRows();
    PlaceTabs();
}

void TabControl::Select(int index) {
    if (index < 0 || index >= Count() || index == m_current) {
        return;
    }
    // Sent while CurrentIndex() still gives the old tab; SelChange follows only when the index,
    // the marks and the rows are all up to date.
    Q_EMIT SelChanging(m_current);
    if (m_current >= 0) {
        Tab(m_current)->SetSelected(false);
    }
    m_current = index;
    Tab(index)->SetSelected(true);
    PlaceTabs();
    Q_EMIT SelChange(index);
}

void TabControl::resizeEvent(QResizeEvent*) {
    WrapRows();
    PlaceTabs();
}

// Fills rows in tab order as far as the width allows.
void TabControl::WrapRows() {
    m_rows.clear();
    int used = 0;
    for (int i = 0; i < Count(); ++i) {
        const int width = Tab(i)->sizeHint().width();
        // A tab wider than the control still gets a row of its own. At a width of 100, three tabs
        // of 40 give one row of two, as 120 would not fit, and one row of one.
        if (m_rows.empty() || (used + width > this->width() && !m_rows.back().empty())) {
            m_rows.emplace_back();
            used = 0;
        }
        m_rows.back().push_back(i);
        used += width;
    }
}

// Rows of several are stretched to the full width; the selected tab's row
// comes last, next to the pages.
void TabControl::PlaceTabs() {
    const int rows = RowCount();
    m_list->setGeometry(0, 0, width(), rows * kRowHeight);
    // Without a selected tab this stays 0 and the rows keep an order starting from the first. With
    // no rows the loops do not run, so nothing is divided by zero.
    int selectedRow = 0;
    for (int r = 0; r < rows; ++r) {
        if (std::find(m_rows[r].begin(), m_rows[r].end(), m_current) != m_rows[r].end()) {
            selectedRow = r;
        }
    }
    for (int r = 0; r < rows; ++r) {
        const std::vector<int>& row = m_rows[r];
        // Counted from the bottom: the selected row is 0, the one after it 1, and so on round.
        const int fromBottom = (r - selectedRow + rows) % rows;
        // With three rows and row 1 selected, row 1 lies at y 40, row 2 at y 20 and row 0 at y 0.
        const int y = (rows - 1 - fromBottom) * kRowHeight;
        int natural = 0;
        for (int i : row) {
            natural += Tab(i)->sizeHint().width();
        }
        // A single row keeps its natural widths.
        const int extra = rows > 1 ? std::max(0, width() - natural) : 0;
        int x = 0;
        for (size_t k = 0; k < row.size(); ++k) {
            // The difference of two rounded running totals spreads the remainder without losing a
            // pixel: 10 extra pixels over three tabs give 3, 3 and 4.
            const int share = extra * static_cast<int>(k + 1) / static_cast<int>(row.size()) -
                              extra * static_cast<int>(k) / static_cast<int>(row.size());
            const int w = Tab(row[k])->sizeHint().width() + share;
            Tab(row[k])->setGeometry(x, y, w, kRowHeight);
            x += w;
        }
    }
}

void TabControl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts one pixel above the lower edge of the rows, at y 39 for two rows, so the
    // bottom row meets it without a gap.
    frame.rect = rect().adjusted(0, RowCount() * kRowHeight - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

namespace {

class AccessiblePageTab : public QAccessibleWidget {
public:
    explicit AccessiblePageTab(PageTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    // The cast holds because the constructor takes nothing but a PageTab.
    PageTab* Tab() const { return static_cast<PageTab*>(widget()); }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Tab()->text() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = Tab()->IsSelected();
        s.checkable = true;
        s.checked = Tab()->IsSelected();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // A click emits clicked as the mouse does, so the selection changes with both
            // announcements.
            Tab()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* TabAccessibility(const QString&, QObject* object) {
    if (auto* tab = qobject_cast<PageTab*>(object)) {
        return new AccessiblePageTab(tab);
    }
    if (auto* list = qobject_cast<PageTabList*>(object)) {
        return new QAccessibleWidget(list, QAccessible::PageTabList);
    }
    // Null tells Qt that this factory does not handle the object, and the others are asked.
    return nullptr;
}

}  // namespace

void InstallTabAccessibility() {
    // Each CMainView calls this, but the static is initialised once, so the factory is installed a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(TabAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}
