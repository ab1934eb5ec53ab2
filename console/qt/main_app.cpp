#include "main_app.h"

#include "base/doc_template.h"
#include "base/latin1.h"
#include "base/main_doc.h"
#include "base/message_box.h"
#include "base/res_qt.h"
#include "child_frame.h"
#include "console_core/file_policy.h"
#include "main_frame.h"
#include "pages/main_view.h"
#include "res/resource.h"
#include "live/live_window.h"
#include "res/resources.h"
#include "results/listing_menu.h"
#include "results/plot_window.h"
#include "results/text_doc.h"
#include "results/text_view.h"
#include "version_info_dlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>

#include <optional>

namespace {
const QString kPreviewPages = QStringLiteral("Settings/PreviewPages");
}  // namespace

CMainApp::CMainApp() : m_commandLine(QCoreApplication::arguments().mid(1)) {}

CMainApp::~CMainApp() { m_pMainWnd.reset(); }

bool CMainApp::TakeFirstWindow() {
    const bool first = !m_bFirstChildShown;
    m_bFirstChildShown = true;
    return first;
}

CTextDoc* CMainApp::OpenResultWindow(const QString& text, ListingRef listing) {
    if (!m_pResultTemplate || !m_pMainWnd) {
        return nullptr;
    }
    auto* doc = qobject_cast<CTextDoc*>(m_pResultTemplate->CreateNewDocument());
    doc->SetTitle(FirstLine(text));
    doc->SetText(text);
    if (listing && !listing->points.empty()) {
        doc->KeepListing(text, std::move(listing));
    }
    m_pMainWnd->OpenFrame(doc);
    return doc;
}

CPlotDoc* CMainApp::OpenPlotWindow(ListingRef listing) {
    if (!m_pPlotTemplate || !m_pMainWnd) {
        return nullptr;
    }
    auto* doc = qobject_cast<CPlotDoc*>(m_pPlotTemplate->CreateNewDocument());
    doc->SetTitle(CPlotView::tr("Plot of %1").arg(QString::fromLatin1(listing->title)));
    doc->SetListing(std::move(listing));
    m_pMainWnd->OpenFrame(doc);
    return doc;
}

CLiveDoc* CMainApp::OpenLiveWindow() {
    if (!m_pLiveTemplate || !m_pMainWnd) {
        return nullptr;
    }
    // The active window's controller, else the first window's that holds one.
    std::vector<CChildFrame*> windows = m_pMainWnd->MDIChildren();
    if (CChildFrame* active = m_pMainWnd->MDIGetActive()) {
        windows.insert(windows.begin(), active);
    }
    std::optional<intptr_t> handle;
    for (CChildFrame* window : windows) {
        if (auto* view = qobject_cast<CMainView*>(window->GetActiveView()); view && !handle) {
            handle = view->ControllerHandle();
        }
    }
    if (!handle) {
        ShowMessageBox(tr("No Controller window holds an open controller's handle. Open one on the first page, "
                          "or copy its handle to all pages, and try again."));
        return nullptr;
    }
    auto* doc = qobject_cast<CLiveDoc*>(m_pLiveTemplate->CreateNewDocument());
    doc->SetTitle(CLiveView::tr("Live %1").arg(*handle));
    m_pMainWnd->OpenFrame(doc);
    doc->Start(reinterpret_cast<ZDS4_HANDLE>(*handle));
    return doc;
}

bool CMainApp::InitInstance() {
    // Qt's widgets host controls and draw the 3D look by themselves: nothing to enable.
    m_settings = new QSettings(QStringLiteral("Korveth"), FromLatin1(res::loadString(AFX_IDS_APP_TITLE)), this);
    // No recent-file list; only the print preview's page count is kept.
    m_nNumPreviewPages = m_settings->value(kPreviewPages, 0).toInt();

    m_pControllerTemplate = new CDocTemplate(
        IDR_ZDS4DLLSAMPLE_TYPE, FromLatin1(res::loadString(IDR_ZDS4DLLSAMPLE_TYPE)),
        [](QObject* owner) { return new CMainDoc(owner); }, [this](CDocument*) { return new CMainView(this); }, this);
    m_templates.append(m_pControllerTemplate);
    // The "Result" kind exists from here so that a listing named on the command line can open,
    // but "New creation" offers it only once the start-up window is up.
    m_pResultTemplate = new CDocTemplate(
        IDR_RESULT_TYPE, FromLatin1(res::loadString(IDR_RESULT_TYPE)), [](QObject* owner) { return new CTextDoc(owner); },
        [this](CDocument* doc) {
            auto* view = new CTextView(qobject_cast<CTextDoc*>(doc));
            AddListingPointEntries(view, *this);
            return view;
        },
        this);
    // Plots are made from a listing only, never offered by "New creation"; they share the Result menu.
    m_pPlotTemplate = new CDocTemplate(
        IDR_RESULT_TYPE, FromLatin1(res::loadString(IDR_RESULT_TYPE)), [](QObject* owner) { return new CPlotDoc(owner); },
        [](CDocument* doc) { return new CPlotView(qobject_cast<CPlotDoc*>(doc)); }, this);

    // Live windows are made by their command only; they too share the Result menu.
    m_pLiveTemplate = new CDocTemplate(
        IDR_RESULT_TYPE, FromLatin1(res::loadString(IDR_RESULT_TYPE)), [](QObject* owner) { return new CLiveDoc(owner); },
        [](CDocument* doc) { return new CLiveView(qobject_cast<CLiveDoc*>(doc)); }, this);

    m_pMainWnd = std::make_unique<CMainFrame>(*this);
    const std::pair<unsigned, void (CMainApp::*)()> commands[] = {
        {ID_APP_ABOUT, &CMainApp::OnAppAbout},
        {ID_FILE_NEW, &CMainApp::OnFileNew},
        {ID_FILE_OPEN, &CMainApp::OnFileOpen},
        {ID_FILE_PRINT_SETUP, &CMainApp::OnFilePrintSetup},
        {ID_VIEW_LIVE, &CMainApp::OnViewLive},
    };
    for (const auto& [id, handler] : commands) {
        connect(m_pMainWnd->CommandAction(id), &QAction::triggered, this, handler);
    }

    // The first argument that is not a flag names a file to open; else one "Controller" opens,
    // without a chooser, since it is the only kind offered yet.
    QString file;
    for (const QString& arg : m_commandLine) {
        if (!arg.startsWith(u'-') && file.isEmpty()) {
            file = arg;
        }
    }
    const bool opened = file.isEmpty() ? OpenNewDocument(m_pControllerTemplate) != nullptr
                                       : OpenDocumentFile(file) != nullptr;
    if (!opened) {
        return false;
    }
    m_pMainWnd->show();
    m_templates.append(m_pResultTemplate);
    return true;
}

int CMainApp::ExitInstance() {
    if (m_settings && m_nNumPreviewPages != 0) {
        m_settings->setValue(kPreviewPages, m_nNumPreviewPages);
        m_settings->sync();
    }
    return 0;
}

QPrinter& CMainApp::Printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
    }
    return *m_printer;
}

CDocument* CMainApp::OpenNewDocument(CDocTemplate* kind) {
    CDocument* doc = kind->CreateNewDocument();
    kind->SetDefaultTitle(doc);
    m_pMainWnd->OpenFrame(doc);
    return doc;
}

namespace {

QString Reason(FileRefusal refusal) { return QString::fromStdString(RefusalReason(refusal)); }

// Reads a regular file whole by the console's file rules. The reason when it
// cannot be read, else an empty string.
QString ReadOpenableFile(const QString& path, QByteArray& bytes) {
    const QFileInfo info(path);
    if (info.exists()) {
        const PathKind kind = info.isDir() ? PathKind::Folder : info.isFile() ? PathKind::Regular : PathKind::Other;
        if (const FileRefusal refusal = CheckBeforeRead(kind, static_cast<std::uint64_t>(std::max<qint64>(info.size(), 0)));
            refusal != FileRefusal::None) {
            return Reason(refusal);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    bytes = file.read(static_cast<qint64>(ReadLimit()));
    if (file.error() != QFileDevice::NoError) {
        return file.errorString();
    }
    if (const FileRefusal refusal = CheckContents(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        refusal != FileRefusal::None) {
        bytes.clear();
        return Reason(refusal);
    }
    return {};
}

}  // namespace

CDocument* CMainApp::OpenDocumentFile(const QString& path) {
    const QFileInfo info(path);
    for (CDocTemplate* kind : {m_pControllerTemplate, m_pResultTemplate}) {
        for (CDocument* doc : kind->GetDocuments()) {
            if (doc->GetPathName() == info.absoluteFilePath() && !doc->GetFrames().isEmpty()) {
                doc->GetFrames().front()->ActivateFrame();
                return doc;
            }
        }
    }
    QByteArray bytes;
    if (const QString reason = ReadOpenableFile(path, bytes); !reason.isEmpty()) {
        const std::u16string name = info.fileName().toStdU16String(), why = reason.toStdU16String();
        ShowMessageBox(QString::fromStdU16String(CannotOpenText<char16_t>(name, why)));
        return nullptr;
    }
    // A saved "Controller" document is an empty file; anything else is a listing the
    // operator saved, which must come back as its text, not as an empty form.
    CDocTemplate* kind = bytes.isEmpty() ? m_pControllerTemplate : m_pResultTemplate;
    CDocument* doc = kind->CreateNewDocument();
    doc->SetPathName(path);
    doc->Deserialize(bytes);
    m_pMainWnd->OpenFrame(doc);
    return doc;
}

bool CMainApp::SaveAllModified() {
    for (CDocTemplate* kind : {m_pControllerTemplate, m_pResultTemplate}) {
        for (CDocument* doc : kind ? kind->GetDocuments() : QList<CDocument*>()) {
            if (!doc->GetFrames().isEmpty() && !doc->SaveModified()) {
                return false;
            }
        }
    }
    return true;
}

void CMainApp::OnFileNew() {
    if (CDocTemplate* kind = ChooseDocTemplate(m_templates, m_pMainWnd.get())) {
        OpenNewDocument(kind);
    }
}

void CMainApp::OnFileOpen() {
    const QString path = QFileDialog::getOpenFileName(m_pMainWnd.get(), tr("Open"), QString(), tr("All Files (*)"));
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CMainApp::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), m_pMainWnd.get());
    dialog.exec();
}

void CMainApp::OnViewLive() { OpenLiveWindow(); }

void CMainApp::OnAppAbout() {
    CVersionInfoDlg aboutDlg(m_pMainWnd.get());
    aboutDlg.exec();
}
