/*
 * Starts the console and answers its application-wide commands. InitInstance loads the settings,
 * registers the controller template, creates the main frame, carries out the command line and only
 * then shows the window. Commands that OnCmdMsg does not know fall through to CWinApp.
 */
#include "main_app.h"

#include "child_frame.h"
#include "framework/doc_template.h"
#include "main_doc.h"
#include "main_frame.h"
#include "controller_form_view.h"
#include "res/resource.h"
#include "results/text_doc.h"
#include "results/text_view.h"
#include "version_info_dlg.h"

// The cast also gives null when the running application is of another class.
CMainApp* theApp() { return qobject_cast<CMainApp*>(AfxGetApp()); }

CMainApp::CMainApp() = default;

bool CMainApp::InitInstance() {
    // Qt's widgets host controls and draw the 3D look by themselves: nothing to enable.
    SetRegistryKey(QStringLiteral("Korveth"));
    LoadStdProfileSettings(0);

    AddDocTemplate(new CMultiDocTemplate(IDR_ZDS4DLLSAMPLE_TYPE, &CMainDoc::staticMetaObject,
                                         &CChildFrame::staticMetaObject, &CControllerFormView::staticMetaObject));

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // m_pMainWnd has not taken the frame yet, so it must be deleted here; after the assignment
        // below, the base destructor does that.
        delete pMainFrame;
        return false;
    }
    // Must be set before the shell command runs, because ProcessShellCommand reports a new file as
    // successful only when there is a main window.
    m_pMainWnd = pMainFrame;

    // With only the "Controller" template registered, "new file" opens one without a chooser.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) {
        return false;
    }

    pMainFrame->ShowWindow(m_nCmdShow);

    // Registered after the start-up command on purpose: any earlier and that command would find
    // two templates to choose from.
    m_pResultTemplate = new CMultiDocTemplate(IDR_RESULT_TYPE, &CTextDoc::staticMetaObject,
                                              &CChildFrame::staticMetaObject, &CTextView::staticMetaObject);
    AddDocTemplate(m_pResultTemplate);
    return true;
}

bool CMainApp::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    switch (nID) {
    case ID_APP_ABOUT:
        return HandleCommand(pUI, true, [this] { OnAppAbout(); });
    case ID_FILE_NEW:
        return HandleCommand(pUI, true, [this] { OnFileNew(); });
    case ID_FILE_OPEN:
        return HandleCommand(pUI, true, [this] { OnFileOpen(); });
    case ID_FILE_PRINT_SETUP:
        return HandleCommand(pUI, true, [this] { OnFilePrintSetup(); });
    default:
        return CWinApp::OnCmdMsg(nID, pUI);
    }
}

void CMainApp::OnAppAbout() {
    CVersionInfoDlg aboutDlg(m_pMainWnd);
    aboutDlg.exec();
}
