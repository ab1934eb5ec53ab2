#pragma once
// CWinApp: the application object. It owns the main frame, the document
// manager with its templates, the profile settings and the shared printer.

#include "framework/cmd_target.h"
#include "framework/styles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CDocManager;
class CDocTemplate;
class CDocument;
class CMDIFrameWnd;
class QPrinter;
class QSettings;

class CCommandLineInfo {
public:
    enum Shell { FileNew, FileOpen, FileNothing };

    // One argument: a file name (the first one wins) or a flag starting with '-', which is ignored.
    virtual void ParseParam(const QString& param);
    virtual ~CCommandLineInfo() = default;

    Shell m_nShellCommand = FileNew;
    QString m_strFileName;
};

class CWinApp : public QObject, public CCmdTarget {
    Q_OBJECT

public:
    CWinApp();
    ~CWinApp() override;

    virtual bool InitInstance() { return true; }
    // Writes the profile settings back; returns the exit code.
    virtual int ExitInstance();

    void SetRegistryKey(const QString& key);
    void LoadStdProfileSettings(unsigned nMaxMRU);
    QSettings* Settings() const { return m_settings.get(); }

    // Takes ownership of the template.
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocManager* GetDocManager() const { return m_pDocManager.get(); }

    // Reads m_commandLine.
    void ParseCommandLine(CCommandLineInfo& info) const;
    bool ProcessShellCommand(const CCommandLineInfo& info);
    CDocument* OpenDocumentFile(const QString& path);

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();

    QPrinter& Printer();

    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;

    // Title of the application (string 57344), also its settings name.
    static QString AppTitle();

    CMDIFrameWnd* m_pMainWnd = nullptr;  // owned
    int m_nCmdShow = SW_SHOWNORMAL;
    int m_nNumPreviewPages = 0;
    QString m_pszAppName;
    QString m_pszRegistryKey;
    QStringList m_commandLine;  // the program's arguments after its name

private:
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QPrinter> m_printer;
};

CWinApp* AfxGetApp();
CMDIFrameWnd* AfxGetMainWnd();
