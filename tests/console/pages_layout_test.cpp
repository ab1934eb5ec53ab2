// The Controller window's pages as drawn: every text fits its control and no
// control covers another, with the fonts of the machine the test runs on.
// With ZDS4_PAGE_SHOTS=<folder> each page is also saved as <folder>/tab<N>.png.

#include "pages/main_view.h"
#include "pages/page_builder.h"
#include "pages/tab_control.h"
#include "pages/wrapping_button.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Walks from the widget up through parentWidget() and prepends each step, so the path reads from
// the outermost ancestor down. An unnamed widget appears under its class name, and a label also
// carries its text: an unnamed one reading Handle ends the path as QLabel("Handle").
QString Where(const QWidget* w) {
    QStringList path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                        : p->objectName();
        path.prepend(name + (qobject_cast<const QLabel*>(p) ? QStringLiteral("(\"%1\")").arg(
                                                                  qobject_cast<const QLabel*>(p)->text())
                                                            : QString()));
    }
    return path.join(QLatin1Char('/'));
}

// Children that overlap each other or stick out of their parent.
QStringList Collisions(const QWidget* parent) {
    QStringList faults;
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget* a = children[i];
        if (a->isHidden() && qobject_cast<const CPage*>(a)) {
            continue;  // pages lie on each other; only one is shown
        }
        // A child's geometry() is in its parent's coordinates and rect() starts at (0, 0), so the
        // two compare directly. A child that exactly fills its parent passes.
        if (!parent->rect().contains(a->geometry())) {
            faults << Where(a) + QStringLiteral(" leaves its parent");
        }
        // Starting at i + 1 compares each pair once and keeps a widget from being compared with
        // itself.
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            const QWidget* b = children[j];
            if (qobject_cast<const CPage*>(a) || qobject_cast<const CPage*>(b)) {
                continue;
            }
            // Group boxes may share a border line with their neighbours.
            const int shrink = qobject_cast<const QGroupBox*>(a) && qobject_cast<const QGroupBox*>(b) ? 1 : 0;
            // QRect::intersects needs one common pixel. A box over columns 0 to 99 and a neighbour
            // starting at 99 share a column; shrinking the first to 1 to 98 lets that pass, while
            // a neighbour starting at 98 is still a fault. Other pairs get no such allowance.
            if (a->geometry().adjusted(shrink, shrink, -shrink, -shrink).intersects(b->geometry())) {
                faults << Where(a) + QStringLiteral(" covers ") + Where(b);
            }
        }
        faults << Collisions(a);
    }
    return faults;
}

// Texts wider or taller than their control.
QStringList ClippedTexts(const QWidget* page) {
    QStringList faults;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        // The text is measured as drawn, without wrapping, against the width left inside the
        // label's frame and margins.
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width()) {
            faults << Where(label) + QStringLiteral(" is cut");
        }
    }
    for (const WrappingButton* button : page->findChildren<WrappingButton*>()) {
        const QFontMetrics metrics = button->fontMetrics();
        // Every word must fit a line of the button, and all lines its height.
        for (const QString& word : button->text().split(QRegularExpression(QStringLiteral("\\s+")))) {
            // Six pixels of the width are kept back: on a button 80 wide a word may take 74, and
            // 75 is a fault.
            if (metrics.horizontalAdvance(word) > button->width() - 6) {
                faults << Where(button) + QStringLiteral(" cuts the word ") + word;
            }
        }
        // Words that fit singly may still wrap into too many lines, so the height needed at the
        // present width is compared with the real one.
        if (button->heightForWidth(button->width()) > button->height()) {
            faults << Where(button) + QStringLiteral(" cuts its lines");
        }
    }
    for (const QLineEdit* field : page->findChildren<QLineEdit*>()) {
        if (field->fontMetrics().height() > field->contentsRect().height()) {
            faults << Where(field) + QStringLiteral(" is too low for its text");
        }
    }
    return faults;
}

}  // namespace

// Faults are gathered as strings and joined at the end, so one run names every misplaced or
// clipped control it meets instead of stopping at the first.
class PagesLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPageFitsAndNothingOverlaps() {
        CMainView view;
        // isVisible() is true only while all ancestors are shown too, so the check on each page
        // below needs the view shown first.
        view.show();
        const QString shots = qEnvironmentVariable("ZDS4_PAGE_SHOTS");
        QStringList faults = Collisions(&view);
        for (int tab = 0; tab < view.Tabs()->Count(); ++tab) {
            const PageTab* t = view.Tabs()->Tab(tab);
            // The style decides how much of a tab is left for its title, so the text rectangle is
            // asked of it with the tab's own option.
            const QStyleOptionTab option = t->Option();
            if (t->style()->subElementRect(QStyle::SE_TabBarTabText, &option, t).width() <
                t->fontMetrics().horizontalAdvance(t->text())) {
                faults << QStringLiteral("tab %1 cuts its title").arg(tab);
            }
        }
        for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
            view.Tabs()->Select(tab);
            QVERIFY(view.Page(tab)->isVisible());
            faults << ClippedTexts(view.Page(tab));
            // The page's geometry is relative to the tab control, so the control's position is
            // added to get view coordinates. With the control at (10, 10), a page at (5, 40) lies
            // at (15, 50).
            if (!view.rect().contains(view.Page(tab)->geometry().translated(view.Tabs()->pos()))) {
                faults << QStringLiteral("page %1 leaves the view").arg(tab);
            }
            if (!shots.isEmpty()) {
                // save() returns false when the file can't be written, for example because the
                // folder does not exist, and the test then ends here.
                QVERIFY(view.grab().save(QStringLiteral("%1/tab%2.png").arg(shots).arg(tab)));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(PagesLayoutTest)
#include "pages_layout_test.moc"
