/*
 * Wraps one view of a document in an MDI window and ties the window's life to the document. The
 * constructor registers the window, and either closeEvent or the destructor takes it off again,
 * with m_bClosing keeping the second from repeating the first. Changes that can affect commands
 * are gathered into CommandStateChanged, and printing and preview share OnPrint and the shell's
 * printer.
 */
#include "child_frame.h"

#include "base/document.h"
#include "base/latin1.h"
#include "base/res_qt.h"
#include "base/shell.h"
#include "live/live_window.h"
#include "results/plot_window.h"
#include "scroll_area_accessibility.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollArea>

CChildFrame::CChildFrame(CDocument* document, QWidget* view, unsigned nIDResource, CShell& shell)
    : m_shell(shell), m_document(document), m_view(view), m_nIDResource(nIDResource) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ResourceIcon(nIDResource));
    if (auto* edit = qobject_cast<QPlainTextEdit*>(view)) {
        setWidget(edit);
        for (auto signal : {&QPlainTextEdit::copyAvailable, &QPlainTextEdit::undoAvailable}) {
            connect(edit, signal, this, &CChildFrame::CommandStateChanged);
        }
        connect(edit, &QPlainTextEdit::selectionChanged, this, &CChildFrame::CommandStateChanged);
    } else {
        // A form keeps its size and scrolls in a smaller window.
        InstallScrollAreaAccessibility();
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(view);
        setWidget(scroll);
    }
    connect(this, &QMdiSubWindow::windowStateChanged, this, &CChildFrame::CommandStateChanged);
    connect(this, &QWidget::windowTitleChanged, this, &CChildFrame::CommandStateChanged);
    // Comes last because AddFrame calls back into SetTitle, and a title change then goes out
    // through the connections above.
    document->AddFrame(this);
}

CChildFrame::~CChildFrame() {
    // The view and the window hide as they go and would signal what is no longer whole.
    m_view->disconnect(this);
    disconnect();
    // A window destroyed without a close event is still on the document's list; one that closed is
    // not, and removing it twice could emit LastFrameClosed again.
    if (m_document && !m_bClosing) {
        m_document->RemoveFrame(this);
    }
}

void CChildFrame::SetTitle(const QString& title) {
    // Qt reads "[*]" in a title as its modified marker; doubled it shows as itself.
    setWindowTitle(QString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void CChildFrame::ActivateFrame() {
    // Read before this window is shown, as showing it can change which one is active. A maximised
    // active window makes this one maximised too.
    const QMdiSubWindow* active = mdiArea() ? mdiArea()->activeSubWindow() : nullptr;
    if (m_shell.TakeFirstWindow()) {
        showMaximized();
    } else if (isMaximized() || (active && active != this && active->isMaximized())) {
        showMaximized();
    } else if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    if (mdiArea()) {
        mdiArea()->setActiveSubWindow(this);
    }
    m_view->setFocus();
}

void CChildFrame::CloseWithoutAsking() {
    m_bForceClose = true;
    close();
}

void CChildFrame::OnPrint(QPrinter* printer) {
    if (auto* edit = qobject_cast<QPlainTextEdit*>(m_view)) {
        edit->print(printer);
    } else if (auto* plot = qobject_cast<CPlotView*>(m_view)) {
        plot->Print(printer);
    } else if (auto* live = qobject_cast<CLiveView*>(m_view)) {
        live->Print(printer);
    } else {
        // Starting and ending a painter gives the printer one blank page for a view of another
        // type.
        QPainter blank(printer);
    }
}

void CChildFrame::OnFilePrint(bool bDirect) {
    QPrinter& printer = m_shell.Printer();
    if (!bDirect) {
        // The dialog changes the shell's own printer, so its choices stay for the next print or
        // preview.
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    }
    OnPrint(&printer);
}

void CChildFrame::OnFilePrintPreview() {
    QPrintPreviewDialog dialog(&m_shell.Printer(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &CChildFrame::OnPrint);
    // The preview widget is looked up inside Qt's dialog and may not be found, so both uses test
    // it.
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (preview && m_shell.PreviewPages() == 2) {
        preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
    dialog.exec();
    if (preview) {
        m_shell.SetPreviewPages(preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
    }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // With two windows open, closing one leaves the changes in the other, so the question waits
    // for the last.
    const bool lastWindow = m_document && m_document->GetFrames().size() == 1;
    if (!m_bForceClose && lastWindow && !m_document->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_document) {
        m_bClosing = true;
        m_document->RemoveFrame(this);
        // The window activated as this one closed was told of it while this one still counted.
        Q_EMIT CommandStateChanged();
    }
}
