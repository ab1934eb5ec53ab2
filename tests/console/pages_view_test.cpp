// The Controller view: its tabs, the page switch, the handle copy, and what an
// accessibility client sees of the pages.

#include "event_wait.h"
#include "pages_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QSignalSpy>

using namespace pages_test;

namespace {

// A title's place in this list is its tab number, counted from 0, so Common No. 1 is tab 11, the
// one the accessibility test opens.
const QStringList kTitles = {
    "USB device control No. 1", "Head No. 1",      "Head No. 2 Calibration", "Head No. 3",
    "Head No. 4",               "OUT No. 1",       "OUT No. 2",              "OUT No. 3",
    "OUT No. 4 Analog scaling", "OUT No. 5",       "OUT No. 6",              "Common No. 1",
    "Common No. 2",             "System No. 1",    "System No. 2",           "Buffering No. 1",
    "Buffering No. 2",          "Buffering No. 3", "Buffering Procedure",
};

// Returns all visible pages and not just one index, so a comparison with {3} fails both when no
// page is shown and when an old page stays up beside the new one.
QList<int> VisiblePages(const CMainView& view) {
    QList<int> visible;
    for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
        if (view.Page(tab)->isVisible()) {
            visible << tab;
        }
    }
    return visible;
}

// Every line edit of a view by (tab, id).
QMap<QPair<int, int>, QString> AllFields(const CMainView& view) {
    QMap<QPair<int, int>, QString> texts;
    for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
        for (const QLineEdit* field : view.Page(tab)->findChildren<QLineEdit*>()) {
            // The control's id is its object name. The tab belongs in the key because ids are
            // unique only within a tab: 1903 is a Handle field on tabs 3 and 18.
            texts.insert({tab, field->objectName().toInt()}, field->text());
        }
    }
    return texts;
}

void FillEveryField(CMainView& view, const QString& text) {
    for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
        for (QLineEdit* field : view.Page(tab)->findChildren<QLineEdit*>()) {
            // setText() also writes read-only fields, so outputs get the text as well as inputs.
            field->setText(text);
        }
    }
}

// Records the pages' show and hide events in the order they come.
class PageEvents : public QObject {
public:
    // The log starts with the events after construction; earlier shows and hides are not in it.
    // The view must exist before this object.
    explicit PageEvents(const CMainView& view) {
        for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
            view.Page(tab)->installEventFilter(this);
            m_tabs.insert(view.Page(tab), tab);
        }
    }
    QStringList log;

protected:
    // An event filter is handed a plain QObject, so m_tabs turns it back into a tab number.
    // Entries read like "hide 3".
    bool eventFilter(QObject* page, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            log << QStringLiteral("%1 %2").arg(event->type() == QEvent::Show ? "show" : "hide").arg(m_tabs.value(page));
        }
        // Returning false passes the event on, so the pages behave as if nobody were listening.
        return false;
    }

private:
    QHash<QObject*, int> m_tabs;
};

// Stops the run when there is no interface, since the callers use the result unchecked. Qt keeps
// ownership of the interface, so callers must not delete it.
QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) {
        qFatal("no accessible interface");
    }
    return iface;
}

}  // namespace

// Each slot builds its own views, so text typed and tabs selected in one do not reach the next.
// Input goes through clicks, keys or accessibility actions where the reaction of the view is under
// test, and directly into the fields where only their content matters.
class PagesViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nineteenTabsWithTheFirstShown() {
        CMainView view;
        view.show();
        QCOMPARE(view.Tabs()->objectName(), QStringLiteral("1001"));
        QStringList titles;
        for (int tab = 0; tab < view.Tabs()->Count(); ++tab) {
            titles << view.Tabs()->Tab(tab)->text();
        }
        QCOMPARE(titles, kTitles);
        QCOMPARE(view.Tabs()->CurrentIndex(), 0);
        QCOMPARE(VisiblePages(view), QList<int>{0});
        // The titles wrap at this width; the pages sit below the rows, 20 pixels each.
        QVERIFY(view.Tabs()->RowCount() >= 2);
        for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
            // The position is computed from the actual number of rows, since the wrapping depends
            // on the fonts: three rows put every page at y 60.
            QCOMPARE(view.Page(tab)->pos(), QPoint(5, view.Tabs()->RowCount() * 20));
            QCOMPARE(view.Page(tab)->parentWidget(), view.Tabs());
        }
    }

    void oneRowOfTabsPutsPagesTwentyPixelsDown() {
        TabControl tabs(nullptr);
        tabs.resize(2000, 300);
        tabs.show();
        tabs.SetTitles({"A", "B", "C"});
        QCOMPARE(tabs.RowCount(), 1);
        // One pixel more than the first tab asks for leaves no room for a second tab beside it, so
        // the three titles take three rows.
        tabs.resize(tabs.Tab(0)->sizeHint().width() + 1, 300);
        QCOMPARE(tabs.RowCount(), 3);
        // The selected tab's row lies next to the pages.
        tabs.Select(2);
        // Rows count from 0 at the top, so 2 * kRowHeight is the lowest of the three. Selecting a
        // tab moves its row there, and the first tab is then found one row higher.
        QCOMPARE(tabs.Tab(2)->y(), 2 * TabControl::kRowHeight);
        QCOMPARE(tabs.Tab(0)->y(), 1 * TabControl::kRowHeight);
        // The arrow keys step through the tabs from the one with focus.
        QSignalSpy changes(&tabs, &TabControl::SelChange);
        QTest::keyClick(tabs.Tab(2), Qt::Key_Left);
        QTest::keyClick(tabs.Tab(1), Qt::Key_Left);
        // The first tab has nothing to its left. This third key press neither wraps round to the
        // last tab nor emits SelChange, hence two changes for three presses.
        QTest::keyClick(tabs.Tab(0), Qt::Key_Left);
        QCOMPARE(tabs.CurrentIndex(), 0);
        QCOMPARE(changes.count(), 2);
    }

    void switchingHidesTheOldPageFirstAndKeepsFields() {
        CMainView view;
        view.show();
        QTest::mouseClick(view.Tabs()->Tab(3), Qt::LeftButton);
        QCOMPARE(VisiblePages(view), QList<int>{3});
        Type(view, 3, 1142, QStringLiteral("typed on 3"));
        // Page 9 is still hidden here. Its text must be there when the page is first shown, and
        // still be there after it is hidden again.
        Type(view, 9, 1428, QStringLiteral("typed on 9"));
        // Created after the switch to tab 3, so the log holds just the switch from 3 to 9.
        PageEvents events(view);
        QTest::mouseClick(view.Tabs()->Tab(9), Qt::LeftButton);
        // The order matters as well as the content: the old page must be gone before the new one
        // appears, so the two are never up together.
        QCOMPARE(events.log, (QStringList{"hide 3", "show 9"}));
        QCOMPARE(VisiblePages(view), QList<int>{9});
        QTest::mouseClick(view.Tabs()->Tab(3), Qt::LeftButton);
        QCOMPARE(VisiblePages(view), QList<int>{3});
        QCOMPARE(Shown(view, 3, 1142), QStringLiteral("typed on 3"));
        QCOMPARE(Shown(view, 9, 1428), QStringLiteral("typed on 9"));
        // The selected tab again: nothing moves.
        events.log.clear();
        QTest::mouseClick(view.Tabs()->Tab(3), Qt::LeftButton);
        QVERIFY(events.log.isEmpty());
    }

    void handleCopyFillsExactlyTheHandleFieldsOfItsWindow() {
        CMainView view;
        // A second view in the same process shows whether the copy stays within the window whose
        // button was pressed.
        CMainView other;
        view.show();
        FillEveryField(view, QStringLiteral("before"));
        FillEveryField(other, QStringLiteral("before"));
        const auto otherBefore = AllFields(other);

        // Each pair is an output field on tab 0 and the button that copies it to the Handle
        // fields.
        for (const auto& [output, button] : {std::pair{1052, 1751}, std::pair{1021, 1748}}) {
            // The output's id is part of the text, so the second round can't pass on what the
            // first one left behind. The words around the number show that the text is copied as
            // it stands, not converted.
            const QString text = QStringLiteral("-12345 from %1").arg(output);
            Type(view, 0, output, text);
            Press(view, 0, button);
            const auto after = AllFields(view);
            int written = 0;
            for (auto it = after.begin(); it != after.end(); ++it) {
                const auto [tab, id] = it.key();
                // Sorts each field into one of three cases: a Handle field must hold the new text,
                // the two outputs on tab 0 are passed over, and any other field must still read
                // "before". Both outputs are exempt in both rounds because the first keeps its
                // typed text during the second.
                const bool handle = std::count(HandleFields()[tab].begin(), HandleFields()[tab].end(), id) > 0;
                if (handle) {
                    QCOMPARE(it.value(), text);
                    ++written;
                } else if (!(tab == 0 && (id == 1052 || id == 1021))) {
                    QVERIFY2(it.value() == QStringLiteral("before"), qPrintable(QStringLiteral("%1/%2").arg(tab).arg(id)));
                }
            }
            // Every Handle field of the pages built so far (the buffered-data pages bring their own).
            int expected = 0;
            for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
                // Tabs 0 to 16 always count, 90 fields in all, so a page there that lost its list
                // would fail. Tabs 17 and 18 add their 3 and 1 only if the page names Handle
                // fields, which makes 94.
                if (!view.Page(tab)->HandleFieldIds().empty() || tab < 17) {
                    expected += static_cast<int>(HandleFields()[tab].size());
                }
            }
            QCOMPARE(written, expected);
            QCOMPARE(AllFields(other), otherBefore);
            QVERIFY(!view.Page(5)->isVisible());  // hidden pages are written too
        }
        // An empty output is copied too: it clears the Handle fields and does not leave the
        // previous handle in them.
        Type(view, 0, 1021, QString());
        Press(view, 0, 1748);
        QCOMPARE(Shown(view, 5, 1197), QString());
        QCOMPARE(Shown(view, 16, 1868), QString());
    }

    void everyFieldIsNamedByItsLabelInItsRowsGroup() {
        CMainView view;
        for (int tab = 0; tab < CMainView::kPageCount; ++tab) {
            for (QLineEdit* field : view.Page(tab)->findChildren<QLineEdit*>()) {
                const QString where = QStringLiteral("tab %1 field %2").arg(tab).arg(field->objectName());
                QVERIFY2(qobject_cast<QGroupBox*>(field->parentWidget()), qPrintable(where));
                QLabel* label = nullptr;
                // Only labels directly in the field's own group box are searched, so a buddy label
                // placed in another group doesn't count.
                for (QLabel* l : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                    if (l->buddy() == field) {
                        label = l;
                    }
                }
                QVERIFY2(label, qPrintable(where));
                // Qt takes a line edit's accessible name from the label whose buddy it is, so a
                // missing buddy link would leave the field nameless to a screen reader.
                QCOMPARE(Accessible(field)->text(QAccessible::Name), label->text());
                QCOMPARE(Accessible(field)->state().readOnly, field->isReadOnly());
            }
        }
        // The loop only proves that name and label agree. These fixed samples also tie certain ids
        // to the wording expected of them.
        QCOMPARE(Accessible(FieldOf(view, 1, 1103))->text(QAccessible::Name), QStringLiteral("Handle"));
        QCOMPARE(Accessible(FieldOf(view, 1, 1105))->text(QAccessible::Name), QStringLiteral("I/O"));
        QCOMPARE(Accessible(FieldOf(view, 1, 1107))->text(QAccessible::Name), QStringLiteral("Result code"));
        QCOMPARE(Accessible(FieldOf(view, 12, 1757))->text(QAccessible::Name), QStringLiteral("Judgment output HI"));
        QCOMPARE(Accessible(FieldOf(view, 0, 1009))->text(QAccessible::Name), QStringLiteral("Serial No."));
    }

    // A tab, a field, a function button and an output, operated as a screen reader would.
    void pagesAreOperableThroughAccessibility() {
        CMainView view;
        view.show();
        QAccessibleInterface* tab = Accessible(view.Tabs()->Tab(11));
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Common No. 1"));
        QCOMPARE(tab->parent()->role(), QAccessible::PageTabList);
        QVERIFY(!tab->state().selected);
        // The press action must do what a click does: switch the page and set the selected state,
        // which is read again through the same interface.
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(VisiblePages(view), QList<int>{11});
        QVERIFY(tab->state().selected);

        QAccessibleInterface* io = Accessible(FieldOf(view, 11, 1467));
        QCOMPARE(io->role(), QAccessible::EditableText);
        // Inserts at position 0 and does not replace, so the check for exactly "7" also relies on
        // the field starting empty.
        io->editableTextInterface()->insertText(0, QStringLiteral("7"));
        QCOMPARE(Shown(view, 11, 1467), QStringLiteral("7"));

        QAccessibleInterface* button = Accessible(view.Control(11, 1455));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Loads/sets sampling cycle. \nZDS4_CmnSamplingCycle"));
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // I/O 7 with no handle: the library's refusal shows, read back through the interface.
        QAccessibleInterface* result = Accessible(FieldOf(view, 11, 1469));
        // The result is awaited with the event loop running, for up to kEventMs, and not read
        // straight after the press, so it may arrive later than the button's action returns.
        QTRY_VERIFY_WITH_TIMEOUT(!result->text(QAccessible::Value).isEmpty(), kEventMs);
        QVERIFY(result->state().readOnly);
        QVERIFY(result->text(QAccessible::Value) != QStringLiteral("0"));
    }
};

int main(int argc, char** argv) {
    // Set before any view is built, which is why this test has its own main() and not QTEST_MAIN.
    UseSimulatedController();
    QApplication app(argc, argv);
    PagesViewTest test;
    // qExec returns 0 only if no test failed, so its result serves as the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "pages_view_test.moc"
