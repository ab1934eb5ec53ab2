// The console shell: start-up, templates, menus, status bar, commands, documents.

#include "console_fixture.h"

#include "base/main_doc.h"
#include "child_frame.h"
#include "pages/main_view.h"
#include "res/resource.h"
#include "results/text_doc.h"
#include "version_info_dlg.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace console_test;

namespace {

// A menu bar as text: one line per pop-up, "Title: item | item | - | item".
QStringList MenuBarText(QMenuBar* bar) {
    // The bar is read two levels deep, and each action on it must own a pop-up, since menu() is
    // used without a null check. The text keeps the ampersand mnemonics and the shortcut after the
    // tab, so comparing the whole list checks wording, order, separators and displayed keys in one
    // step.
    QStringList lines;
    for (QAction* popup : bar->actions()) {
        QStringList items;
        for (QAction* item : popup->menu()->actions()) {
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        lines << popup->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | "));
    }
    return lines;
}

// Expected text while a document window is active, the same for a Controller and a Result window.
// Neighbouring literals without a comma join into one string, so the three source lines of the
// File menu form one element and the list has five. A comma added inside a menu would split it and
// break the comparison.
const QStringList kDocumentMenu = {
    "File (&F): New creation (&N)\tCtrl+N | Opens. (&O)...\tCtrl+O | Closes. (&C) | Overwrite save (&S)\tCtrl+S"
    " | Saves under a new name (&A)... | - | Print (&P)...\tCtrl+P | Print preview (&V) | Printer setting (&R)..."
    " | - | Exits application. (&X)",
    "Edit (&E): Restore (&U)\tCtrl+Z | - | Cutout (&T)\tCtrl+X | Copy (&C)\tCtrl+C | Paste (&P)\tCtrl+V",
    "Display (&V): Status bar (&S) | Live measurement (&L)\tCtrl+L",
    "Window (&W): Opens a new window. (&N) | Overlapping display (&C) | Displays side by side (&T) | Aligns icons. (&A)",
    "Help (&H): Version information of ZDS4_DLL_SAMPLE  (&A)...",
};

// Expected text with no document window open: the Edit and Window menus are gone, and File loses
// its close, save and print items. The first two source lines form a single element, so this list
// has three.
const QStringList kMainMenu = {
    "File (&F): New creation (&N)\tCtrl+N | Opens. (&O)...\tCtrl+O | - | Printer setting (&R)... | - | Exits "
    "application. (&X)",
    "Display (&V): Status bar (&S) | Live measurement (&L)\tCtrl+L",
    "Help (&H): Version information of ZDS4_DLL_SAMPLE  (&A)...",
};

// Picks a kind in the "New" chooser and reports the kinds it offered.
QStringList ChooseNew(ConsoleRun& run, const QString& kind) {
    QStringList offered;
    // The handler must be in place before the command runs, because a modal dialog holds the
    // command in its own event loop until it is closed. It fills the local list by reference, so
    // the list is complete once the command returns.
    OnNextModal([&offered, kind](QWidget* modal) {
        auto* list = modal ? modal->findChild<QListWidget*>() : nullptr;
        // Without a dialog or a list in it the result stays empty, which a caller comparing the
        // offered kinds sees as a mismatch.
        if (!list) {
            return;
        }
        for (int i = 0; i < list->count(); ++i) {
            offered << list->item(i)->text();
        }
        const auto matches = list->findItems(kind, Qt::MatchExactly);
        // The dialog is accepted only on an exact match, so a misspelt kind does not silently
        // create a window of another kind.
        if (!matches.isEmpty()) {
            list->setCurrentItem(matches.front());
            static_cast<QDialog*>(modal)->accept();
        }
    });
    run.Command(ID_FILE_NEW);
    return offered;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot it is named after, and that test then runs once per row. Tests share no
// members: each builds its own ConsoleRun, which is gone again before cleanup looks for leftovers.
class ShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // This runs once, ahead of the first test. In test mode QStandardPaths hands out separate
        // writable locations, so it has to be switched on before a test starts an application that
        // asks for one.
        QStandardPaths::setTestModeEnabled(true);
        QuietOffscreenWarnings();
    }

    void cleanup() {
        // Runs after each test and each data row, when the test's local objects have already been
        // destroyed. Pending deletions are carried out first so that they do not count as leaks. A
        // top-level window that still exists fails the test that left it behind, not a later one.
        FlushDeletes();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void startupOpensOneMaximizedControllerWithoutChooser() {
        ConsoleRun run;
        // A chooser at start would be a modal dialog; none may come up.
        bool modalSeen = false;
        QTimer watch;
        // The flag is combined with |=, so one sighting is enough and later ticks without a dialog
        // cannot clear it.
        QObject::connect(&watch, &QTimer::timeout, [&] { modalSeen |= QApplication::activeModalWidget() != nullptr; });
        // A zero interval fires whenever the event loop has nothing else to do, including the
        // nested loop of a modal dialog. A chooser shown in the middle of Start is therefore
        // noticed even if it has closed again by the time Start returns.
        watch.start(0);
        QVERIFY(run.Start());
        // Gives the timer a turn after Start, so the check also covers a dialog that is still up
        // at that point.
        QCoreApplication::processEvents();
        QVERIFY(!modalSeen);

        const auto children = run.Children();
        QCOMPARE(children.size(), size_t(1));
        CChildFrame* child = children.front();
        QVERIFY(child->isMaximized());
        // The class name is that of the object at run time and must match exactly, so a derived
        // class with its own meta-object would fail here where a cast would succeed.
        QCOMPARE(child->metaObject()->className(), "CChildFrame");
        QCOMPARE(child->GetActiveDocument()->metaObject()->className(), "CMainDoc");
        QCOMPARE(child->GetActiveView()->metaObject()->className(), "CMainView");
        QCOMPARE(child->GetActiveDocument()->GetTitle(), QStringLiteral("Controller1"));
        QCOMPARE(child->windowTitle(), QStringLiteral("Controller1"));
        QVERIFY(run.app->FirstChildShown());
        QCOMPARE(run.Frame()->CurrentMenuResource(), unsigned(IDR_ZDS4DLLSAMPLE_TYPE));
        QVERIFY(run.Frame()->isVisible());

        // The "Result" template comes second, after the start-up window.
        const auto templates = run.app->GetTemplates();
        QCOMPARE(templates.size(), qsizetype(2));
        QCOMPARE(templates[0]->GetResourceID(), unsigned(IDR_ZDS4DLLSAMPLE_TYPE));
        // Compares addresses: the second template must be the very object the application hands
        // out, not just one with the same strings.
        QCOMPARE(templates[1], static_cast<CDocTemplate*>(run.app->ResultTemplate()));
        QCOMPARE(templates[1]->GetDocString(CDocTemplate::regFileTypeId), QStringLiteral("RESULT.Document"));
        QCOMPARE(templates[0]->GetDocString(CDocTemplate::regFileTypeName), QStringLiteral("ZDS4 Document"));
        QCOMPARE(run.app->Settings()->organizationName(), QStringLiteral("Korveth"));
        QCOMPARE(run.app->Settings()->applicationName(), QStringLiteral("ZDS4_DLL_SAMPLE"));
    }

    // A screen reader or test tool may ask the Controller window's form for children it does
    // not have (AT-SPI asks for the child at childCount): it gets none, and the console lives on.
    void accessibleChildrenOutOfRangeAreNone() {
        ConsoleRun run;
        QVERIFY(run.Start());
        auto* area = run.Children().front()->findChild<QScrollArea*>();
        QVERIFY(area);
        QList<QWidget*> widgets = area->findChildren<QWidget*>();
        // findChildren returns descendants without the object it is called on, so the scroll area
        // is added by hand.
        widgets.prepend(area);
        for (QWidget* widget : widgets) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            // Some widgets may have no accessible interface, and these have nothing to ask.
            if (!iface) {
                continue;
            }
            const int count = iface->childCount();
            // Valid child indexes run from 0 to count - 1, so these values lie just outside both
            // ends. For a widget with three children the calls ask for -1, 3 and 4. With no
            // children, 0 is already out of range.
            for (int index : {-1, count, count + 1}) {
                QVERIFY2(!iface->child(index), widget->metaObject()->className());
            }
        }
    }

    void startupWindowRestoresToTheDefaultSize() {
        ConsoleRun run;
        QVERIFY(run.Start());
        CChildFrame* child = run.Children().front();
        // The window starts maximized, which hides its normal size. Restoring it brings that size
        // out, and the events have to run before the geometry is read.
        child->showNormal();
        QCoreApplication::processEvents();
        // Made before the main window was shown, it still takes about three quarters of the client area.
        const QSize client = run.Frame()->MDIClient()->viewport()->size();
        // Two thirds is a lower bound that leaves room for rounding and frames below the expected
        // three quarters. In a client area 900 wide the limit is 600, while three quarters would
        // be 675.
        QVERIFY2(child->width() >= client.width() * 2 / 3 && child->height() >= client.height() * 2 / 3,
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(child->width()).arg(child->height()).arg(client.width()).arg(client.height())));
    }

    void menusFollowTheActiveWindowKind() {
        ConsoleRun run;
        QVERIFY(run.Start());
        // The pointer is fetched once and used after both menu changes, so the test also relies on
        // the frame refilling the same menu bar and not replacing it.
        QMenuBar* bar = run.Frame()->menuBar();
        QCOMPARE(MenuBarText(bar), kDocumentMenu);

        // Closing the last window brings back the short menu, without recent files.
        run.Children().front()->close();
        FlushDeletes();
        QVERIFY(run.Children().empty());
        QCOMPARE(run.Frame()->CurrentMenuResource(), unsigned(IDR_MAINFRAME));
        QCOMPARE(MenuBarText(bar), kMainMenu);

        ChooseNew(run, QStringLiteral("Result"));
        // Result and Controller windows show identical menu text, so only the resource number
        // tells which of the two menus is in place.
        QCOMPARE(run.Frame()->CurrentMenuResource(), unsigned(IDR_RESULT_TYPE));
        QCOMPARE(MenuBarText(bar), kDocumentMenu);
    }

    void acceleratorsAndPrompts_data() {
        // The test fetches columns by name, but a row streams its values in the order the columns
        // are added here, with matching types. Prompts are compared exactly, so the trailing
        // spaces in the rows count.
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("statusTip");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("new") << unsigned(ID_FILE_NEW) << QStringList{"Ctrl+N"} << "Creates a new file. "
                             << "New file";
        QTest::newRow("save") << unsigned(ID_FILE_SAVE) << QStringList{"Ctrl+S"}
                              << "Overwrites and save active file. " << "Save";
        QTest::newRow("print") << unsigned(ID_FILE_PRINT) << QStringList{"Ctrl+P"} << "Prints active file. "
                               << "Printing";
        // An empty key list is a check too: the command must have no shortcut.
        QTest::newRow("preview") << unsigned(ID_FILE_PRINT_PREVIEW) << QStringList{}
                                 << "Displays printing image " << "Printing view";
        // The order of two keys matters, because the lists are compared element by element. Qt
        // treats the first shortcut as the primary one and shows that one in menus.
        QTest::newRow("undo") << unsigned(ID_EDIT_UNDO) << QStringList{"Ctrl+Z", "Alt+Backspace"}
                              << "Restore the previous operation. " << "Restore";
        QTest::newRow("cut") << unsigned(ID_EDIT_CUT) << QStringList{"Ctrl+X", "Shift+Del"}
                             << "Cuts the selected range and saves it on a clip board. " << "Cut";
        QTest::newRow("copy") << unsigned(ID_EDIT_COPY) << QStringList{"Ctrl+C", "Ctrl+Ins"}
                              << "Copies the selected range and saves it on a clip board. " << "Copy";
        QTest::newRow("paste") << unsigned(ID_EDIT_PASTE) << QStringList{"Ctrl+V", "Shift+Ins"}
                               << "Paste the content of the clip board. " << "Paste";
        QTest::newRow("next pane") << unsigned(ID_NEXT_PANE) << QStringList{"F6"}
                                   << "Changes the window to the next window. " << "Next pain";
        QTest::newRow("previous pane") << unsigned(ID_PREV_PANE) << QStringList{"Shift+F6"}
                                       << "Changes the window to the previous window. " << "Previous pain";
        QTest::newRow("exit") << unsigned(ID_APP_EXIT) << QStringList{}
                              << "Exists application and instructs file save " << "Exit";
        QTest::newRow("tile") << unsigned(ID_WINDOW_TILE_HORZ) << QStringList{}
                              << "Display windows side by side. " << "Display side by side.";
        QTest::newRow("save as") << unsigned(ID_FILE_SAVE_AS) << QStringList{}
                                 << "Saves active file under new name. " << "Save an active file under a new name";
    }

    void acceleratorsAndPrompts() {
        QFETCH(unsigned, id);
        QFETCH(QStringList, keys);
        QFETCH(QString, statusTip);
        QFETCH(QString, toolTip);
        ConsoleRun run;
        QVERIFY(run.Start());
        QAction* action = run.Frame()->CommandAction(id);
        QVERIFY(action);
        QStringList actual;
        for (const QKeySequence& key : action->shortcuts()) {
            // The portable form does not depend on the platform or the language, so the table can
            // hold fixed names such as Ctrl+Z.
            actual << key.toString(QKeySequence::PortableText);
        }
        QCOMPARE(actual, keys);
        QCOMPARE(action->statusTip(), statusTip);
        QCOMPARE(action->toolTip(), toolTip);

        // Hovering shows the prompt in the status bar; leaving shows "Ready" again.
        QStatusBar* bar = run.Frame()->statusBar();
        // Qt sends this event when the pointer rests on an action. Sending it straight to the main
        // window tests the prompt without moving a mouse or opening a menu.
        QStatusTipEvent tip(action->statusTip());
        QCoreApplication::sendEvent(run.Frame(), &tip);
        QCOMPARE(bar->currentMessage(), statusTip);
        // The braces keep this a variable; with parentheses alone the line would declare a
        // function.
        QStatusTipEvent leave{QString()};
        QCoreApplication::sendEvent(run.Frame(), &leave);
        QCOMPARE(bar->currentMessage(), QString());
        // The idle text is in a label of its own and is not a status message. That is why the
        // current message is empty while the bar still reads Ready.
        QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("0"))->text(), QStringLiteral("Ready"));
    }

    void statusBarHasIdleTextAndIndicatorsAndToggles() {
        ConsoleRun run;
        QVERIFY(run.Start());
        QStatusBar* bar = run.Frame()->statusBar();
        QCOMPARE(bar->objectName(), QStringLiteral("59393"));
        // The panes from left to right: the idle text, then the four indicators.
        QList<QLabel*> panes = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // findChildren does not promise an order by position, so the labels are sorted by their x
        // coordinate. This needs a window that has been laid out, which Start has seen to.
        std::sort(panes.begin(), panes.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        QStringList ids;
        for (QLabel* pane : panes) {
            ids << pane->objectName();
        }
        // The names are checked in screen order, which is not numeric order: 59142 stands before
        // 59137. The parentheses around the list stop the macro from splitting it at its commas.
        QCOMPARE(ids, (QStringList{"0", "59142", "59137", "59138", "59139"}));
        QCOMPARE(panes.front()->text(), QStringLiteral("Ready"));
        QVERIFY(bar->isVisible());

        QAction* toggle = run.Frame()->CommandAction(ID_VIEW_STATUS_BAR);
        QVERIFY(toggle->isChecked());
        // The command is run twice to cover both directions, and the check mark has to follow the
        // bar's visibility each time.
        run.Command(ID_VIEW_STATUS_BAR);
        QVERIFY(!bar->isVisible());
        QVERIFY(!toggle->isChecked());
        run.Command(ID_VIEW_STATUS_BAR);
        QVERIFY(bar->isVisible());
        QVERIFY(toggle->isChecked());
    }

    void commandsEnabledByWindowKind() {
        ConsoleRun run;
        QVERIFY(run.Start());
        // A "Controller" window has no edit handlers, and nothing to switch panes in.
        for (unsigned id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
            // The command number goes into the failure message, since the loop alone would not
            // tell which command failed.
            QVERIFY2(!run.Enabled(id), qPrintable(QString::number(id)));
        }
        for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT,
                            ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_WINDOW_NEW, ID_WINDOW_CASCADE,
                            ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE, ID_APP_ABOUT, ID_APP_EXIT}) {
            QVERIFY2(run.Enabled(id), qPrintable(QString::number(id)));
        }
        // Closing the one open window takes away the target of the document commands, so they must
        // turn disabled and not just do nothing.
        run.Command(ID_FILE_CLOSE);
        FlushDeletes();
        for (unsigned id : {ID_FILE_SAVE, ID_WINDOW_NEW, ID_FILE_PRINT}) {
            QVERIFY(!run.Enabled(id));
        }
    }

    void newCreationOffersBothKindsAndMaximizesOnlyOnce() {
        ConsoleRun run;
        QVERIFY(run.Start());
        // While the maximized start-up window is active a new one joins it maximized, as MDI does.
        QCOMPARE(ChooseNew(run, QStringLiteral("Controller")), (QStringList{"Controller", "Result"}));
        QCOMPARE(run.Children().size(), size_t(2));
        QCOMPARE(run.Children().back()->windowTitle(), QStringLiteral("Controller2"));
        QVERIFY(run.Children().back()->isMaximized());

        for (CChildFrame* child : run.Children()) {
            child->close();
        }
        FlushDeletes();
        QVERIFY(run.Children().empty());

        // No maximized window is left to follow, so this one opens at normal size: the maximized
        // start applies to the first window of a run only.
        QCOMPARE(ChooseNew(run, QStringLiteral("Controller")), (QStringList{"Controller", "Result"}));
        QCOMPARE(run.Children().size(), size_t(1));
        QVERIFY(!run.Children().front()->isMaximized());
        // Numbers are not reused. Controller1 and Controller2 are closed by now, yet the next one
        // is Controller3.
        QCOMPARE(run.Children().front()->windowTitle(), QStringLiteral("Controller3"));

        ChooseNew(run, QStringLiteral("Result"));
        QCOMPARE(run.Children().size(), size_t(2));
        CChildFrame* result = run.Children().back();
        QVERIFY(!result->isMaximized());
        // Each kind counts for itself, so the first Result window gets 1 although three
        // Controllers came before it.
        QCOMPARE(result->windowTitle(), QStringLiteral("Result1"));
        QCOMPARE(result->GetActiveDocument()->metaObject()->className(), "CTextDoc");
        QCOMPARE(run.Frame()->MDIGetActive(), result);

        // Cancelling the chooser opens nothing.
        OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        run.Command(ID_FILE_NEW);
        QCOMPARE(run.Children().size(), size_t(2));
    }

    void versionBoxOpensAndCloses() {
        ConsoleRun run;
        QVERIFY(run.Start());
        QString caption;
        QStringList texts;
        bool closedByOk = false;
        // The handler only records what it sees. A QVERIFY in here would return from the lambda
        // and not from the test, so the checks wait until the command has returned.
        OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<CVersionInfoDlg*>(modal);
            if (!box) {
                return;
            }
            caption = box->windowTitle();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // Labels without text, such as one that shows a picture, are left out.
                if (!label->text().isEmpty()) {
                    texts << label->text();
                }
            }
            auto* ok = box->findChild<QPushButton*>(QStringLiteral("1"));
            // The click happens only if the button has the right caption and is the default one,
            // the button Enter would press. If one of these fails, closedByOk stays false and the
            // test fails on that.
            if (ok && ok->text() == QStringLiteral("OK") && ok->isDefault()) {
                // The click is delivered before mouseClick returns, so the next line can already
                // tell whether the box has closed.
                QTest::mouseClick(ok, Qt::LeftButton);
                closedByOk = !box->isVisible();
            }
        });
        run.Command(ID_APP_ABOUT);
        QVERIFY(closedByOk);
        QCOMPARE(caption, QStringLiteral("Version information of ZDS4_DLL_SAMPLE"));
        QVERIFY(texts.contains(QStringLiteral("ZDS4_DLL_SAMPLE Version 2.0")));
        QCOMPARE(run.Children().size(), size_t(1));
        QVERIFY(run.Children().front()->isMaximized());
    }

    void controllerDocumentSavesEmptyAndReopens() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("controller.zds"));
        ConsoleRun run;
        QVERIFY(run.Start());
        CDocument* doc = run.Children().front()->GetActiveDocument();
        // Saving to a path that does not exist yet creates a file of zero bytes, and the title
        // changes from Controller1 to the file name.
        QVERIFY(doc->DoSave(path));
        QVERIFY(QFileInfo(path).exists());
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        QCOMPARE(doc->GetTitle(), QStringLiteral("controller.zds"));
        QCOMPARE(run.Children().front()->windowTitle(), QStringLiteral("controller.zds"));
        QVERIFY(doc->DoSave(path));  // an empty file may be written again

        // Opening a file already open shows its window again.
        QCOMPARE(run.app->OpenDocumentFile(path), doc);
        QCOMPARE(run.Children().size(), size_t(1));

        // The document must really be gone before the file is opened again, or the call would find
        // the open one as above. After this point doc must not be used.
        doc->OnCloseDocument();
        FlushDeletes();
        CDocument* reopened = run.app->OpenDocumentFile(path);
        QVERIFY(reopened);
        // An empty file comes back as a Controller document, not as a text document.
        QCOMPARE(reopened->metaObject()->className(), "CMainDoc");
        QCOMPARE(reopened->GetTitle(), QStringLiteral("controller.zds"));
        QVERIFY(!reopened->IsModified());
        QCOMPARE(run.Children().size(), size_t(1));
    }

    void controllerDocumentNeverOverwritesAFileWithContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("listing.txt"));
        {
            // The inner block ends the life of this QFile, which closes it and writes its buffer,
            // so the content is on disk before the save is tried.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older content\r\n");
        }
        ConsoleRun run;
        QVERIFY(run.Start());
        // Has to exist before the save, because it answers the message box that would otherwise
        // wait for a user. It also keeps the texts shown, which are checked below.
        MessageBoxAnswer answer(QMessageBox::Ok);
        CDocument* doc = run.Children().front()->GetActiveDocument();
        QVERIFY(!doc->DoSave(path));
        QCOMPARE(answer.texts.size(), 1);
        QVERIFY2(answer.texts.front().contains(QStringLiteral("listing.txt")), qPrintable(answer.texts.front()));
        // A refused save leaves the document under its old name, as if the path had not been
        // given.
        QCOMPARE(doc->GetTitle(), QStringLiteral("Controller1"));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older content\r\n"));
    }

    void failedSaveAndOpenNameTheReason_data() {
        // A path is either used as it stands or is one of the words unreadable, fifo and large,
        // which the test replaces with a file it prepares in its temporary folder.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "/nonexistent-dir/y.zds" << "No such file or directory";
        QTest::newRow("folder") << QDir::tempPath() << "";
        QTest::newRow("unreadable") << "unreadable" << "Permission denied";
        // Only regular files, and none larger than any listing could be: these never end or fill the memory.
        QTest::newRow("device") << "/dev/zero" << "it is not a regular file";
        QTest::newRow("fifo") << "fifo" << "it is not a regular file";
        QTest::newRow("too large") << "large" << "it is larger than 256 MiB";
    }

    void failedSaveAndOpenNameTheReason() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (path == QStringLiteral("unreadable") && geteuid() == 0) {
            // Root reads every file, but no one opens a link that leads back to itself.
            path = dir.filePath(QStringLiteral("loop"));
            QCOMPARE(symlink(QFile::encodeName(path).constData(), QFile::encodeName(path).constData()), 0);
            reason = QStringLiteral("Too many levels of symbolic links");
        } else if (path == QStringLiteral("unreadable")) {
            path = dir.filePath(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("text");
            // Leaves the owner permission to write but not to read, so a later open for reading is
            // refused.
            file.setPermissions(QFileDevice::WriteOwner);
        }
        if (path == QStringLiteral("fifo")) {
            path = dir.filePath(path);
            // Nothing writes to this pipe, so an ordinary open for reading would block. That the
            // test gets past the open call at all is part of the result.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        if (path == QStringLiteral("large")) {
            path = dir.filePath(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte over the limit: 256 * 1024 * 1024 + 1 is 268435457 bytes.
            QVERIFY(file.resize(qint64(256) * 1024 * 1024 + 1));  // sparse: no disk space taken
        }
        ConsoleRun run;
        QVERIFY(run.Start());
        MessageBoxAnswer answer(QMessageBox::Ok);
        QVERIFY(!run.app->OpenDocumentFile(path));
        // A failed open adds no window and leaves the start-up window in place.
        QCOMPARE(run.Children().size(), size_t(1));
        QCOMPARE(answer.texts.size(), 1);
        // The message says why, after the file's name.
        const QString prefix = QStringLiteral("Cannot open the file %1: ").arg(QFileInfo(path).fileName());
        // The length check asks for at least two characters after the prefix, so a message that
        // ends right after the colon fails.
        QVERIFY2(answer.texts.front().startsWith(prefix) && answer.texts.front().size() > prefix.size() + 1,
                 qPrintable(answer.texts.front()));
        QVERIFY2(answer.texts.front().contains(reason), qPrintable(answer.texts.front()));

        CDocument* doc = run.Children().front()->GetActiveDocument();
        // The same answer object serves this second failure, so its list grows to two texts and
        // the save message is the last one.
        QVERIFY(!doc->DoSave(QStringLiteral("/nonexistent-dir/x.zds")));
        QCOMPARE(doc->GetTitle(), QStringLiteral("Controller1"));
        QCOMPARE(answer.texts.size(), 2);
        QVERIFY2(answer.texts.back().startsWith(QStringLiteral("Failed to save the file x.zds: ")) &&
                     answer.texts.back().contains(QStringLiteral("No such file or directory")),
                 qPrintable(answer.texts.back()));
    }

    void commandLineFileThatCannotOpenEndsStartUp() {
        // Created before Start, since the message box comes up during start-up.
        MessageBoxAnswer answer(QMessageBox::Ok);
        ConsoleRun run;
        QVERIFY(!run.Start({QStringLiteral("/nonexistent-dir/start.zds")}));
        QCOMPARE(answer.texts.size(), 1);
        ConsoleRun flagsOnly;
        // An argument with a leading dash is not taken for a file name, so start-up goes on and
        // opens the usual Controller window.
        QVERIFY(flagsOnly.Start({QStringLiteral("-unknown-flag")}));
        QCOMPARE(flagsOnly.Children().size(), size_t(1));
    }

    void mainTitleNamesTheActiveWindow() {
        ConsoleRun run;
        QVERIFY(run.Start());
        // Pending events run before the title is read, so a change that arrives through the event
        // loop is included.
        const auto title = [&run] {
            QCoreApplication::processEvents();
            return run.Frame()->windowTitle();
        };
        // Square brackets mark a maximized child window; at normal size the same title appears
        // without them.
        QCOMPARE(title(), QStringLiteral("ZDS4_DLL_SAMPLE - [Controller1]"));
        run.Children().front()->showNormal();
        QCOMPARE(title(), QStringLiteral("ZDS4_DLL_SAMPLE - Controller1"));
        run.Children().front()->showMaximized();
        QCOMPARE(title(), QStringLiteral("ZDS4_DLL_SAMPLE - [Controller1]"));
        run.Command(ID_FILE_CLOSE);
        FlushDeletes();
        QCOMPARE(title(), QStringLiteral("ZDS4_DLL_SAMPLE"));
    }

    void windowCommandsNumberCopiesAndArrange() {
        ConsoleRun run;
        QVERIFY(run.Start());
        run.Command(ID_WINDOW_NEW);
        // This list is kept and indexed through the rest of the test, so its second entry must not
        // be touched once that window is closed and deleted.
        auto children = run.Children();
        QCOMPARE(children.size(), size_t(2));
        QCOMPARE(children[0]->windowTitle(), QStringLiteral("Controller1:1"));
        QCOMPARE(children[1]->windowTitle(), QStringLiteral("Controller1:2"));
        // Both windows show one document. This is why they share the title and differ only in the
        // number after the colon.
        QCOMPARE(children[0]->GetActiveDocument(), children[1]->GetActiveDocument());

        // The Window menu lists the open windows after its own items, the active one checked.
        QMenu* windowMenu = run.Frame()->menuBar()->actions().at(3)->menu();
        // The window list is filled in when the menu is about to open, so the signal is sent by
        // hand instead of showing a pop-up.
        Q_EMIT windowMenu->aboutToShow();
        QStringList listed;
        // Skips the four commands at 0 to 3 and the separator at 4; the open windows start at
        // index 5.
        for (QAction* item : windowMenu->actions().mid(5)) {
            listed << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
        }
        QCOMPARE(listed, (QStringList{"&1 Controller1:1", "&2 Controller1:2 *"}));
        QVERIFY(windowMenu->actions().at(4)->isSeparator());

        run.Command(ID_WINDOW_TILE_HORZ);
        for (CChildFrame* child : children) {
            QVERIFY(!child->isMaximized());
        }
        // Tiled windows may touch but not overlap, whereas the cascade below must overlap.
        QVERIFY(!children[0]->geometry().intersects(children[1]->geometry()));
        run.Command(ID_WINDOW_CASCADE);
        QVERIFY(children[0]->geometry().intersects(children[1]->geometry()));
        children[1]->showMinimized();
        run.Command(ID_WINDOW_ARRANGE);
        const QRect client = run.Frame()->MDIClient()->viewport()->rect();
        // Arranging moves a minimized window to the lower edge of the client area.
        QCOMPARE(children[1]->geometry().bottom(), client.bottom());

        // The second window closes without a question, and the first loses its number.
        children[1]->close();
        FlushDeletes();
        QCOMPARE(run.Children().size(), size_t(1));
        QCOMPARE(run.Children().front()->windowTitle(), QStringLiteral("Controller1"));
    }

    // Every window keeps a usable size: Qt's own cascade shrinks a form's window to a title bar.
    void cascadeKeepsWindowsUsable() {
        ConsoleRun run;
        QVERIFY(run.Start());
        // With a maximized active window the copies would open maximized as well.
        run.Children().front()->showNormal();
        // Five copies and the start-up window make six; one is minimized next, which leaves the
        // five corners counted at the end.
        for (int i = 0; i < 5; ++i) {
            run.Command(ID_WINDOW_NEW);
        }
        run.Children()[2]->showMinimized();
        // Read after the minimizing, which can move the activation. The cascade has to leave this
        // window active.
        CChildFrame* active = run.Frame()->MDIGetActive();
        run.Command(ID_WINDOW_CASCADE);
        const QRect client = run.Frame()->MDIClient()->viewport()->rect();
        QList<QPoint> corners;
        for (CChildFrame* child : run.Children()) {
            if (child->isMinimized()) {
                continue;
            }
            const QRect window = child->geometry();
            // Half the client area is the smallest accepted size: 400 by 300 in a client area of
            // 800 by 600.
            QVERIFY2(window.width() >= client.width() / 2 && window.height() >= client.height() / 2,
                     qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                    .arg(window.width()).arg(window.height()).arg(client.width()).arg(client.height())));
            QVERIFY(client.contains(window));
            // Different top left corners show that no window lies exactly on another.
            QVERIFY(!corners.contains(window.topLeft()));
            corners << window.topLeft();
        }
        QCOMPARE(corners.size(), qsizetype(5));
        QVERIFY(run.Children()[2]->isMinimized());
        QCOMPARE(run.Frame()->MDIGetActive(), active);
    }

    // Windows, views, documents and actions all belong to something that deletes them.
    void nothingOutlivesItsOwner() {
        // Held by pointer so that the test can destroy the whole run midway and still look at what
        // is left.
        auto run = std::make_unique<ConsoleRun>();
        QVERIFY(run->Start());
        run->Command(ID_WINDOW_NEW);
        ChooseNew(*run, QStringLiteral("Result"));
        ChooseNew(*run, QStringLiteral("Controller"));
        // A QPointer turns null when its object is destroyed, so it can be asked about objects
        // that may no longer exist.
        QList<QPointer<QObject>> owned;
        for (CChildFrame* child : run->Children()) {
            owned << child << child->GetActiveView() << child->GetActiveDocument();
        }
        // Must stay the last entry. It belongs to the main window and outlives the documents, and
        // the loop below leaves it out for that reason.
        owned << run->Frame()->CommandAction(ID_FILE_NEW);
        QCOMPARE(run->Children().size(), size_t(4));

        for (CChildFrame* child : run->Children()) {
            QVERIFY(child->close());
        }
        FlushDeletes();
        QVERIFY(run->Children().empty());
        // Looks at the real object tree, so a window that was only dropped from the list of
        // children would still be found.
        QVERIFY(run->Frame()->findChildren<CChildFrame*>().isEmpty());
        for (CDocTemplate* kind : run->app->GetTemplates()) {
            QVERIFY(kind->GetDocuments().isEmpty());
        }
        // Stops one short of the end. Four windows with three entries each give indexes 0 to 11,
        // and index 12 is the action that is still alive here.
        for (qsizetype i = 0; i + 1 < owned.size(); ++i) {
            QVERIFY2(owned[i].isNull(), qPrintable(QString::number(i)));
        }
        QCOMPARE(run->Frame()->CurrentMenuResource(), unsigned(IDR_MAINFRAME));

        // Windows still open at the end go with the application.
        ChooseNew(*run, QStringLiteral("Result"));
        QPointer<QObject> lastDoc = run->Children().front()->GetActiveDocument();
        // Destroys the application with a Result window still open, without closing that window
        // first.
        run.reset();
        FlushDeletes();
        QVERIFY(owned.back().isNull());
        QVERIFY(lastDoc.isNull());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void exitAsksForChangedDocumentsAndCanBeCancelled() {
        ConsoleRun run;
        QVERIFY(run.Start());
        run.Children().front()->GetActiveDocument()->SetModifiedFlag();
        {
            // The block limits this answer to the first exit, so it is gone before the next one
            // takes over.
            MessageBoxAnswer cancel(QMessageBox::Cancel);
            run.Command(ID_APP_EXIT);
            // Comparing the whole list shows that one question was asked, and for the right
            // document.
            QCOMPARE(cancel.texts, QStringList{QStringLiteral("Save changes to Controller1?")});
            QVERIFY(run.Frame()->isVisible());
        }
        // The document is still marked as changed after the cancelled exit. Answering No drops the
        // changes and lets the exit go through.
        MessageBoxAnswer discard(QMessageBox::No);
        run.Command(ID_APP_EXIT);
        QVERIFY(!run.Frame()->isVisible());
    }
};

// Supplies main with a QApplication and runs the slots. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
