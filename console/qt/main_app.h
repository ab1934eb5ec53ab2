#pragma once
// CMainApp: the console's application object. It keeps the settings, the two
// window kinds and the main frame, starts the console in its fixed order and
// runs New, Open, Printer setting and the version box.

#include "base/shell.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class CDocTemplate;
class CDocument;
class CMainFrame;
class QPrinter;
class QSettings;

class CMainApp : public QObject, public CShell {
    Q_OBJECT

public:
    CMainApp();
    ~CMainApp() override;

    // False when the program cannot start (a file named on the command line did not open).
    bool InitInstance();
    // Writes the settings back; returns the exit code.
    int ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    QSettings* Settings() const { return m_settings; }
    // The kinds "New creation" offers, in the order they were registered.
    const QList<CDocTemplate*>& GetTemplates() const { return m_templates; }
    QPrinter& Printer() override;
    int PreviewPages() const override { return m_nNumPreviewPages; }
    void SetPreviewPages(int pages) override { m_nNumPreviewPages = pages; }
    bool TakeFirstWindow() override;
    bool FirstChildShown() const { return m_bFirstChildShown; }
    CTextDoc* OpenResultWindow(const QString& text, ListingRef listing = {}) override;
    CPlotDoc* OpenPlotWindow(ListingRef listing) override;
    CLiveDoc* OpenLiveWindow() override;
    CDocTemplate* ResultTemplate() const { return m_pResultTemplate; }
    // The program's arguments after its name, read by InitInstance.
    void SetCommandLine(const QStringList& args) { m_commandLine = args; }

    CDocument* OpenNewDocument(CDocTemplate* kind);
    // A file holding text opens as a "Result" window, an empty one as a "Controller".
    CDocument* OpenDocumentFile(const QString& path);
    // Asks about every changed document; false when the operator cancelled.
    bool SaveAllModified() override;

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppAbout();
    void OnViewLive();

private:
    bool m_bFirstChildShown = false;
    CDocTemplate* m_pResultTemplate = nullptr;  // owned by this object
    CDocTemplate* m_pPlotTemplate = nullptr;    // owned by this object
    CDocTemplate* m_pLiveTemplate = nullptr;    // owned by this object
    int m_nNumPreviewPages = 0;
    QStringList m_commandLine;

    CDocTemplate* m_pControllerTemplate = nullptr;
    QList<CDocTemplate*> m_templates;
    QSettings* m_settings = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CMainFrame> m_pMainWnd;  // destroyed first, with the windows that show documents
};
