/*
 * Holds the application object's life and its start-up and shut-down services. The constructor
 * publishes the object through AfxGetApp, and the destructor withdraws it again. A start collects
 * arguments with ParseCommandLine into a CCommandLineInfo, which ProcessShellCommand then turns
 * into a new document, an opened file or nothing. Document work is passed on to the document
 * manager. Settings exist only after SetRegistryKey, so that call must come before
 * LoadStdProfileSettings.
 */
#include "framework/win_app.h"

#include "framework/doc_template.h"
#include "framework/mdi_frame.h"
#include "res/resource.h"
#include "res/resources.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CMDIFrameWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

// Given "-x a.txt b.txt", the flag is skipped, a.txt switches the command to FileOpen and b.txt is
// dropped.
void CCommandLineInfo::ParseParam(const QString& param) {
    if (param.startsWith(u'-')) {
        return;
    }
    if (m_strFileName.isEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

// The Qt application object must already exist, because the argument list is read from it here.
CWinApp::CWinApp()
    : m_pszAppName(AppTitle()), m_commandLine(QCoreApplication::arguments().mid(1)),
      m_pDocManager(std::make_unique<CDocManager>()) {
    g_app = this;
}

CWinApp::~CWinApp() {
    // Frames and views go first: their documents unhook from the templates as they die.
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    m_pDocManager.reset();
    if (g_app == this) {
        g_app = nullptr;
    }
}

int CWinApp::ExitInstance() {
    // A count of 0 is not written, so a value stored earlier stays as it was.
    if (m_settings && m_nNumPreviewPages != 0) {
        m_settings->setValue(QStringLiteral("Settings/PreviewPages"), m_nNumPreviewPages);
        m_settings->sync();
    }
    return 0;
}

QString CWinApp::AppTitle() { return res::loadString(AFX_IDS_APP_TITLE); }

void CWinApp::SetRegistryKey(const QString& key) {
    m_pszRegistryKey = key;
    m_settings = std::make_unique<QSettings>(key, m_pszAppName);
}

void CWinApp::LoadStdProfileSettings(unsigned nMaxMRU) {
    (void)nMaxMRU;  // the console keeps no recent-file list
    if (m_settings) {
        m_nNumPreviewPages = m_settings->value(QStringLiteral("Settings/PreviewPages"), 0).toInt();
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_pDocManager->AddDocTemplate(pTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
    for (const QString& arg : m_commandLine) {
        info.ParseParam(arg);
    }
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Goes through the virtual OnCmdMsg, since the handler for this id sits in the derived
        // class; the base one answers only the exit command.
        OnCmdMsg(ID_FILE_NEW, nullptr);
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return true;
    }
    return false;
}

CDocument* CWinApp::OpenDocumentFile(const QString& path) { return m_pDocManager->OpenDocumentFile(path); }

void CWinApp::OnFileNew() { m_pDocManager->OnFileNew(); }
void CWinApp::OnFileOpen() { m_pDocManager->OnFileOpen(); }

void CWinApp::OnFilePrintSetup() {
    QPageSetupDialog dialog(&Printer(), m_pMainWnd);
    dialog.exec();
}

// Created on first use and kept, so choices made in the page setup dialog carry over to later
// users of the printer.
QPrinter& CWinApp::Printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
    }
    return *m_printer;
}

bool CWinApp::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    if (nID == ID_APP_EXIT) {
        return HandleCommand(pUI, m_pMainWnd != nullptr, [this] { m_pMainWnd->close(); });
    }
    return false;
}
