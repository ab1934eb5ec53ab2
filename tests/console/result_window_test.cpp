// The "Result" window: OpenResultWindow, the edit view, saving, printing and a long listing.

#include "console_fixture.h"

#include "res/resource.h"
#include "results/text_doc.h"
#include "results/text_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDir>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

using namespace console_test;

namespace {

// Gives null for a null document and for a first view of another class, so a test can check one
// pointer for both.
CTextView* ViewOf(CTextDoc* doc) { return doc ? qobject_cast<CTextView*>(doc->GetFirstView()) : nullptr; }

// Saves through DoSave under a fixed name, then reads the file back from disk. A failed step comes
// back as a marker text, so the caller's QCOMPARE prints which step went wrong. A second call with
// the same directory writes over the first file. The save also changes the document's title to
// listing.txt.
QByteArray SavedBytes(CTextDoc* doc, const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("listing.txt"));
    if (!doc->DoSave(path)) {
        return "<not saved>";
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not readable>");
}

// Counts page objects by searching the raw PDF bytes. The trailing [^s] keeps out the page tree's
// "/Type /Pages" node, which would add one to the count. Reading the bytes as Latin-1 maps each
// byte to one character, so binary parts of the file cannot upset the search.
int PageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    int count = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

// The first line is what the tests expect as the window title. The text ends in a line break, so
// the edit has an empty last line, and text typed at the end starts a new line there.
const QString kListing = QStringLiteral(
    "Result of ZDS4_GetBufferDataNormal\r\n"
    "Point\tOUT1\tOUT2\r\n"
    "1\t+001.234567\t-000.000100\r\n"
    "2\t+001.234600\t-000.000200\r\n");

}  // namespace

// Each test function, and each data row, runs against a freshly started console: init() starts it
// and cleanup() takes it down. Window counts and generated titles therefore do not depend on the
// order of the tests.
class ResultWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Sends the standard settings and data locations to Qt's test directories, so a run does
        // not touch the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        QuietOffscreenWarnings();
    }

    void init() { QVERIFY(m_run.Start()); }

    void cleanup() {
        // The order matters: the console goes first, then the deletions it left pending are
        // carried out, and only then can the widget count be zero. A window that outlives its
        // console fails the test that leaked it.
        m_run.app.reset();
        FlushDeletes();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    // The expected title is the text before the first CR or LF. So "first\rsecond" gives "first",
    // a text without a break is its own title, and a text that begins with a break gives an empty
    // one.
    void opensTitledWindowWithTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("listing") << kListing << "Result of ZDS4_GetBufferDataNormal";
        QTest::newRow("no line break") << "Result of ZDS4_GetBufferDataRapid" << "Result of ZDS4_GetBufferDataRapid";
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("break first") << "\r\nsecond line\r\n" << QString();
        QTest::newRow("lone LF") << "first\nsecond" << "first";
        QTest::newRow("lone CR") << "first\rsecond" << "first";
        // "[*]" is Qt's placeholder for the modified mark in a window title, so a title that
        // contains it literally needs escaping.
        QTest::newRow("modified marker") << "a [*] b\r\n" << "a [*] b";
    }

    void opensTitledWindowWithTheWholeText() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        CTextDoc* doc = m_run.app->OpenResultWindow(text);
        QVERIFY(doc);
        // Compares the exact class name; a cast would also accept a derived class.
        QCOMPARE(doc->metaObject()->className(), "CTextDoc");
        QCOMPARE(doc->GetTitle(), title);
        QCOMPARE(doc->GetText(), text);
        QVERIFY(doc->GetPathName().isEmpty());
        QVERIFY(!doc->IsModified());
        CTextView* view = ViewOf(doc);
        QVERIFY(view);
        QCOMPARE(doc->GetFrames().size(), qsizetype(1));
        auto* frame = dynamic_cast<CChildFrame*>(doc->GetFrames().front());
        QCOMPARE(frame->GetActiveView(), view);
        // Qt writes a literal "[*]" as "[*][*]" in a window title. The frame's title is turned
        // back before comparing, while GetTitle() above must give the plain text.
        QCOMPARE(frame->windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")), title);
        QVERIFY(frame->isVisible());
        // The Window menu lists the window under the same title, after the start-up window.
        QMenu* windowMenu = m_run.Frame()->menuBar()->actions().at(3)->menu();
        // The menu is not really opened here, so its signal is sent by hand to bring the window
        // list up to date before it is read.
        Q_EMIT windowMenu->aboutToShow();
        QCOMPARE(windowMenu->actions().last()->text(), QStringLiteral("&2 ") + title);
        QCOMPARE(m_run.Frame()->MDIGetActive(), frame);
        QCOMPARE(m_run.Frame()->CurrentMenuResource(), unsigned(IDR_RESULT_TYPE));
        // Every line break shows as one: the edit text keeps CR LF pairs whole.
        QString shown = text;
        // CR LF pairs must be replaced before lone CRs. The other way round, each pair would
        // become two line breaks and the comparison would fail.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        QCOMPARE(view->GetEditCtrl()->toPlainText(), shown);
    }

    void savingWritesTheEditTextExactly() {
        QTemporaryDir dir;
        CTextDoc* doc = m_run.app->OpenResultWindow(kListing);
        QCOMPARE(SavedBytes(doc, dir), kListing.toUtf8());
        // Saving renames the window from the listing's first line to the file name.
        QCOMPARE(doc->GetTitle(), QStringLiteral("listing.txt"));

        // An edit marks the document and is what the next save writes, with CR LF line ends.
        QPlainTextEdit* edit = ViewOf(doc)->GetEditCtrl();
        // The listing ends in a line break, so the cursor lands on the empty last line. Typing 3,
        // Return and "end" then adds "3\r\nend" to the saved bytes.
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("3"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("end"));
        QVERIFY(doc->IsModified());
        QCOMPARE(SavedBytes(doc, dir), (kListing + QStringLiteral("3\r\nend")).toUtf8());
        QVERIFY(!doc->IsModified());
        // GetText() still gives the text the window was opened with; the edits are read from the
        // view and the saved file.
        QCOMPARE(doc->GetText(), kListing);
    }

    // A disk that takes no more: the message says the system's reason, and the old file stays whole.
    void failedWriteSaysWhyAndKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("listing.txt"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older content\r\n");
        }
        // 200000 ASCII characters are 200000 bytes in UTF-8, well past the limit of 65536 bytes
        // set below, so the save cannot succeed.
        CTextDoc* doc = m_run.app->OpenResultWindow(QString(200000, u'x'));
        // Must stand before the save, because the failure brings up a message box that needs an
        // answer.
        MessageBoxAnswer answer(QMessageBox::Ok);
        // Files may grow to 64 KiB only; a write beyond fails with EFBIG, as a full disk fails with ENOSPC.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ at its default action, a write past the limit would end the whole test
        // program instead of returning an error.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Lowers the soft limit only. The hard limit stays, so the process may raise the soft one
        // again without special rights.
        small.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked after the limit and the signal handler are restored. A
        // failing check returns from the function at once and would leave the small limit in force
        // for the tests that follow.
        const bool saved = doc->DoSave(path);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        QCOMPARE(answer.texts.size(), 1);
        QCOMPARE(answer.texts.front(),
                 QStringLiteral("Failed to save the file listing.txt: %1.").arg(qt_error_string(EFBIG)));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older content\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"listing.txt"});  // no temporary left
    }

    // A listing saved and opened again, by File/Open or on the command line, is a Result
    // window with its text, titled by its file, and saving it again writes the very same bytes.
    void savedListingReopensAsItsText() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("listing.txt"));
        CTextDoc* saved = m_run.app->OpenResultWindow(kListing);
        QVERIFY(saved->DoSave(path));
        // The first window is closed and deleted before the file is opened, so the text checked
        // below has to come from the disk.
        saved->OnCloseDocument();
        FlushDeletes();

        auto* doc = qobject_cast<CTextDoc*>(m_run.app->OpenDocumentFile(path));
        QVERIFY(doc);
        QCOMPARE(doc->GetTitle(), QStringLiteral("listing.txt"));
        QCOMPARE(doc->GetPathName(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(ViewOf(doc)->GetWindowText(), kListing);
        QCOMPARE(m_run.Frame()->CurrentMenuResource(), unsigned(IDR_RESULT_TYPE));
        QVERIFY(!doc->IsModified());
        // With the old file gone, the check below can pass only if the Save command really writes.
        // Otherwise the bytes from the first save would satisfy it.
        QFile::remove(path);
        m_run.Command(ID_FILE_SAVE);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kListing.toUtf8());
        QCOMPARE(doc->GetTitle(), QStringLiteral("listing.txt"));

        // A second console beside m_run, started with the path as its argument. The single child
        // is the listing, so the usual start-up window does not appear next to it.
        ConsoleRun fromCommandLine;
        QVERIFY(fromCommandLine.Start({path}));
        QCOMPARE(fromCommandLine.Children().size(), size_t(1));
        auto* started = qobject_cast<CTextDoc*>(fromCommandLine.Children().front()->GetActiveDocument());
        QVERIFY(started);
        QCOMPARE(ViewOf(started)->GetWindowText(), kListing);
        QVERIFY(fromCommandLine.Children().front()->isMaximized());
    }

    // Bytes that are not UTF-8 go back as they came.
    void otherBytesSurviveOpenAndSave() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("latin1.txt"));
        // None of these high bytes is valid UTF-8 here: DF needs a continuation byte but is
        // followed by "w", B5 is a continuation byte without a lead, and FF and FE do not occur in
        // UTF-8 at all. Decoding them with replacement characters would lose them on saving.
        const QByteArray bytes("Me\xdfwert \xb5m\r\n\xff\xfe\r\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        auto* doc = qobject_cast<CTextDoc*>(m_run.app->OpenDocumentFile(path));
        QVERIFY(doc);
        QCOMPARE(doc->GetTitle(), QStringLiteral("latin1.txt"));
        QCOMPARE(SavedBytes(doc, dir), bytes);
    }

    // What is no listing is refused with the console's one text for it, and opens no window.
    void filesThatAreNoTextAreRefused() {
        QTemporaryDir dir;
        const QString nul = dir.filePath(QStringLiteral("nul.bin"));
        {
            QFile file(nul);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("Buffered data\r\n\0\0more", 23));
        }
        // Each path goes with the whole message it must produce. The messages name just the last
        // part of the path, for the folder too.
        const std::pair<QString, QString> cases[] = {
            {nul, QStringLiteral("Cannot open the file nul.bin: it holds NUL bytes, so it is no text file.")},
            {dir.path(), QStringLiteral("Cannot open the file %1: it is a folder.").arg(QFileInfo(dir.path()).fileName())},
        };
        const size_t before = m_run.Children().size();
        for (const auto& [path, text] : cases) {
            MessageBoxAnswer answer(QMessageBox::Ok);
            QVERIFY(!m_run.app->OpenDocumentFile(path));
            // Comparing the whole list also checks that exactly one message box appeared.
            QCOMPARE(answer.texts, QStringList{text});
        }
        QCOMPARE(m_run.Children().size(), before);
    }

    // Other parts of the console add their entries to the context menu through one signal.
    void contextMenuCanBeExtended() {
        CTextDoc* doc = m_run.app->OpenResultWindow(kListing);
        CTextView* view = ViewOf(doc);
        QStringList shown;
        connect(view, &CTextView::ContextMenuAboutToShow, this, [&shown](QMenu* menu) {
            menu->addAction(QStringLiteral("Plot"));
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    // Menu texts may carry their shortcut after a tab; only the part before it is
                    // kept.
                    shown << action->text().section(u'\t', 0, 0);
                }
            }
        });
        // Has to be queued before the event is sent: sendEvent() does not return while the menu is
        // open. The timer fires in the menu's own event loop and closes it.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view->viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(view->viewport(), &event);
        QVERIFY2(shown.size() > 3, qPrintable(shown.join(u'|')));
        // An entry added by a slot comes after the console's own, so "Plot" is last, right behind
        // Find and Replace.
        QCOMPARE(shown.mid(shown.size() - 3), (QStringList{"Find (&F)...", "Replace (&R)...", "Plot"}));
    }

    void windowsAreIndependentCopies() {
        CTextDoc* first = m_run.app->OpenResultWindow(QStringLiteral("one\r\n"));
        CTextDoc* second = m_run.app->OpenResultWindow(QStringLiteral("two\r\n"));
        QVERIFY(first != second);
        // A new window has its cursor at the start of the text, so the typed letter goes in front:
        // "two" becomes "xtwo".
        QTest::keyClicks(ViewOf(second)->GetEditCtrl(), QStringLiteral("x"));
        QCOMPARE(ViewOf(first)->GetWindowText(), QStringLiteral("one\r\n"));
        QCOMPARE(ViewOf(second)->GetWindowText(), QStringLiteral("xtwo\r\n"));
        // The start-up window and the two results.
        QCOMPARE(m_run.Children().size(), size_t(3));
    }

    void newCreationGivesAnEmptyResult() {
        CDocument* doc = m_run.app->OpenNewDocument(m_run.app->ResultTemplate());
        auto* text = qobject_cast<CTextDoc*>(doc);
        QVERIFY(text);
        // The number comes from a console started for this test; a result created earlier in the
        // same run could change it.
        QCOMPARE(text->GetTitle(), QStringLiteral("Result1"));
        QVERIFY(ViewOf(text)->GetWindowText().isEmpty());
    }

    void editCommandsFollowSelectionAndClipboard() {
        CTextDoc* doc = m_run.app->OpenResultWindow(QStringLiteral("alpha beta\r\ngamma\r\n"));
        QPlainTextEdit* edit = ViewOf(doc)->GetEditCtrl();
        QGuiApplication::clipboard()->clear();
        // Nothing is selected and nothing has been edited yet, so Copy, Cut and Undo must all be
        // disabled.
        QVERIFY(!m_run.Enabled(ID_EDIT_COPY));
        QVERIFY(!m_run.Enabled(ID_EDIT_CUT));
        QVERIFY(!m_run.Enabled(ID_EDIT_UNDO));

        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(0);
        // Moving with KeepAnchor leaves the anchor at 0, so characters 0 to 4, "alpha", are
        // selected.
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        m_run.Command(ID_EDIT_CUT);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha"));
        QCOMPARE(ViewOf(doc)->GetWindowText(), QStringLiteral(" beta\r\ngamma\r\n"));
        QVERIFY(doc->IsModified());

        edit->moveCursor(QTextCursor::End);
        m_run.Command(ID_EDIT_PASTE);
        QCOMPARE(ViewOf(doc)->GetWindowText(), QStringLiteral(" beta\r\ngamma\r\nalpha"));
        m_run.Command(ID_EDIT_UNDO);
        // Undo takes back the paste alone; the earlier cut stays in effect.
        QCOMPARE(ViewOf(doc)->GetWindowText(), QStringLiteral(" beta\r\ngamma\r\n"));

        edit->selectAll();
        m_run.Command(ID_EDIT_COPY);
        // The clipboard gets the edit control's own LF line ends, while GetWindowText() gives the
        // same text with CR LF.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" beta\ngamma\n"));
    }

    void findAndReplace() {
        CTextDoc* doc = m_run.app->OpenResultWindow(QStringLiteral("OUT1 out1\r\nOUT2\r\nout1\r\n"));
        CTextView* view = ViewOf(doc);
        QVERIFY(view->FindText(QStringLiteral("out1"), true, true));
        // Positions count a line break as one character. "OUT1 out1" fills 0 to 8, the break is 9,
        // OUT2 starts at 10 and the last out1 at 15. The match at 5 rather than 0 shows that this
        // search respects case.
        QCOMPARE(view->GetEditCtrl()->textCursor().selectionStart(), 5);
        QVERIFY(view->FindText(QStringLiteral("out1"), true, true));
        QCOMPARE(view->GetEditCtrl()->textCursor().selectionStart(), 15);
        // Past the last match the search starts again at the top.
        QVERIFY(view->FindText(QStringLiteral("out1"), true, true));
        QCOMPARE(view->GetEditCtrl()->textCursor().selectionStart(), 5);
        QVERIFY(!view->FindText(QStringLiteral("OUT3"), true, false));

        // With false as the last argument case is ignored, so OUT1 and both out1 are replaced,
        // which makes three; OUT2 stays.
        QCOMPARE(view->ReplaceAll(QStringLiteral("out1"), QStringLiteral("X"), false), 3);
        QCOMPARE(view->GetWindowText(), QStringLiteral("X X\r\nOUT2\r\nX\r\n"));
        m_run.Command(ID_EDIT_UNDO);  // one step undoes the whole replacement
        QCOMPARE(view->GetWindowText(), QStringLiteral("OUT1 out1\r\nOUT2\r\nout1\r\n"));

        // The Replace box: "Find Next" selects a match, "Replace All" replaces every one.
        view->OnEditFindReplace(true);
        auto* box = view->findChild<QDialog*>();
        QVERIFY(box && box->isVisible());
        // The test relies on the order of creation: the search text comes first, the replacement
        // second.
        const auto fields = box->findChildren<QLineEdit*>();
        QCOMPARE(fields.size(), qsizetype(2));
        fields[0]->setText(QStringLiteral("OUT2"));
        fields[1]->setText(QStringLiteral("Y"));
        // Finds a button by its exact text, the & of its access key included, and gives null when
        // there is none.
        const auto button = [box](const QString& text) {
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                if (b->text() == text) {
                    return b;
                }
            }
            return static_cast<QPushButton*>(nullptr);
        };
        QTest::mouseClick(button(QStringLiteral("&Find Next")), Qt::LeftButton);
        QCOMPARE(view->textCursor().selectedText(), QStringLiteral("OUT2"));
        QTest::mouseClick(button(QStringLiteral("Replace &All")), Qt::LeftButton);
        QCOMPARE(view->GetWindowText(), QStringLiteral("OUT1 out1\r\nY\r\nout1\r\n"));
        box->close();
    }

    void printsTheTextAndTheControllerFormBlank() {
        QTemporaryDir dir;
        const QString textPdf = dir.filePath(QStringLiteral("text.pdf"));
        const QString formPdf = dir.filePath(QStringLiteral("form.pdf"));
        QString listing;
        for (int i = 0; i < 200; ++i) {
            listing += QStringLiteral("%1\t+001.000000\r\n").arg(i);
        }
        CTextDoc* doc = m_run.app->OpenResultWindow(listing);
        // One loop prints both kinds of window: the listing's frame, and the start-up window,
        // which is the first child. Each gets its own printer, gone before its PDF is read below.
        for (const auto& [frame, file] : {std::pair<CChildFrame*, QString>{dynamic_cast<CChildFrame*>(doc->GetFrames().front()), textPdf},
                                          {m_run.Children().front(), formPdf}}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            frame->OnPrint(&printer);
        }
        QFile text(textPdf);
        QFile form(formPdf);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(form.open(QIODevice::ReadOnly));
        const QByteArray textBytes = text.readAll();
        const QByteArray formBytes = form.readAll();
        // 200 lines take several pages; the form gives one empty page.
        QCOMPARE(PageCount(formBytes), 1);
        QVERIFY2(PageCount(textBytes) > 1, qPrintable(QString::number(PageCount(textBytes))));
    }

    void closingAChangedListingAsks() {
        CTextDoc* doc = m_run.app->OpenResultWindow(kListing);
        QTest::keyClicks(ViewOf(doc)->GetEditCtrl(), QStringLiteral("x"));
        auto* frame = dynamic_cast<CChildFrame*>(doc->GetFrames().front());
        {
            // The inner block ends this answer before the next one is set up, so the first close
            // meets Cancel and the second meets No.
            MessageBoxAnswer cancel(QMessageBox::Cancel);
            QVERIFY(!frame->close());
            QCOMPARE(cancel.texts, QStringList{QStringLiteral("Save changes to Result of ZDS4_GetBufferDataNormal?")});
        }
        MessageBoxAnswer discard(QMessageBox::No);
        QVERIFY(frame->close());
        FlushDeletes();
        // Only the start-up window is left, and the template must have let go of the closed
        // document as well.
        QCOMPARE(m_run.Children().size(), size_t(1));
        QVERIFY(m_run.app->ResultTemplate()->GetDocuments().empty());
    }

    void longListingOpensAndScrollsQuickly() {
        QString listing = QStringLiteral("Result of ZDS4_GetBufferDataRapid\r\n");
        for (int i = 1; i <= 100000; ++i) {
            // Pads the point number with blanks and the others with zeros: point 12345 gives "
            // 12345", "+345.012345" and the constant last column.
            listing += QStringLiteral("%1\t+%2.%3\t-000.000100\r\n").arg(i, 6).arg(i % 1000, 3, 10, QLatin1Char('0'))
                           .arg(i % 1000000, 6, 10, QLatin1Char('0'));
        }
        QElapsedTimer timer;
        timer.start();
        CTextDoc* doc = m_run.app->OpenResultWindow(listing);
        // Lets the pending layout and paint events run inside the timed part, so the opening time
        // covers more than building the document.
        QCoreApplication::processEvents();
        const qint64 openMs = timer.restart();
        QPlainTextEdit* edit = ViewOf(doc)->GetEditCtrl();
        QScrollBar* bar = edit->verticalScrollBar();
        for (int step = 1; step <= 20; ++step) {
            // Multiplying before dividing makes step 20 land exactly on the maximum, which the
            // check after the loop relies on. With a maximum of 100000 the first step goes to
            // 5000.
            bar->setValue(bar->maximum() * step / 20);
            // Grabbing renders the visible part at once. Without it, the repaints could be merged
            // or put off and the timing would miss them.
            edit->viewport()->grab();
        }
        const qint64 scrollMs = timer.elapsed();
        qInfo("OpenResultWindow with 100000 lines: %lld ms; 20 scroll steps with repaint: %lld ms", openMs, scrollMs);
        // The title line, 100000 points and the empty block after the last line break.
        QCOMPARE(edit->document()->blockCount(), 100002);
        QCOMPARE(bar->value(), bar->maximum());
        // Generous bounds: sanitizer builds are several times slower than release.
        QVERIFY2(openMs < 10000, qPrintable(QString::number(openMs)));
        QVERIFY2(scrollMs < 10000, qPrintable(QString::number(scrollMs)));
    }

    // ZDS4_SCREENSHOT_DIR=DIR saves a picture of a tiled Controller and Result window there.
    void screenshotOnRequest() {
        const QString dir = qEnvironmentVariable("ZDS4_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            QSKIP("ZDS4_SCREENSHOT_DIR not set");
        }
        m_run.app->OpenResultWindow(kListing);
        m_run.Command(ID_WINDOW_TILE_HORZ);
        // Runs the event loop for a while so the tiled windows are laid out and painted before the
        // picture is taken.
        QTest::qWait(300);
        // The directory must exist already; saving does not create it, and the test then fails.
        QVERIFY(m_run.Frame()->grab().save(dir + QStringLiteral("/console-tiled.png")));
    }

private:
    // Shared by all tests, but holds a running console only between init() and cleanup().
    ConsoleRun m_run;
};

QTEST_MAIN(ResultWindowTest)
#include "result_window_test.moc"
