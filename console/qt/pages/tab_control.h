#pragma once
// A tab control whose tabs wrap into rows, as a multi-line tab control does:
// Qt's own tab bar scrolls instead. Each row is 20 pixels high; the row of the
// selected tab sits next to the pages, the others above it in turn. The pages
// are children of the control, placed by its owner below the rows.
//
// A selection change is announced twice: SelChanging with the tab still
// selected, then SelChange with the new one, so the owner can hide the old
// page before it shows the new one.

#include <QAbstractButton>
#include <QStringList>
#include <QStyleOptionTab>
#include <QWidget>

#include <vector>

class PageTab : public QAbstractButton {
    Q_OBJECT

public:
    PageTab(const QString& text, QWidget* parent);
    QSize sizeHint() const override;
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    // How the style draws this tab.
    QStyleOptionTab Option() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    void StepRequested(int step);

private:
    bool m_selected = false;
};

// The strip of tab rows; it is what an accessibility client sees as the tab list.
class PageTabList : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

class TabControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;

    explicit TabControl(QWidget* parent);

    // Replaces all tabs; the first becomes the selected one.
    void SetTitles(const QStringList& titles);
    int Count() const { return static_cast<int>(m_tabs.size()); }
    int CurrentIndex() const { return m_current; }
    // Selects a tab, announcing the change as the tabs' clicks do; -1 or the current tab: nothing.
    void Select(int index);
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    PageTab* Tab(int index) const { return m_tabs.at(static_cast<size_t>(index)); }
    QWidget* TabList() const { return m_list; }

Q_SIGNALS:
    void SelChanging(int current);
    void SelChange(int selected);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void WrapRows();
    void PlaceTabs();

    PageTabList* m_list;
    std::vector<PageTab*> m_tabs;
    std::vector<std::vector<int>> m_rows;  // tab indexes per row, in tab order
    int m_current = -1;
};

// Makes the tabs and their list known to accessibility clients with the roles
// and the press action of a tab control's items; called once, before any is shown.
void InstallTabAccessibility();
