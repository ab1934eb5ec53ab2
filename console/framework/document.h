#pragma once
// CDocument: the data of one window kind, saved and loaded through Serialize.

#include "framework/cmd_target.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

class CDocTemplate;
class CView;
class CMDIChildWnd;

// The bytes of one load or store; a document's Serialize reads or appends them.
class CArchive {
public:
    enum Mode { load, store };

    CArchive(QByteArray& bytes, Mode mode) : m_bytes(bytes), m_mode(mode) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QByteArray& Bytes() { return m_bytes; }

private:
    QByteArray& m_bytes;
    Mode m_mode;
};

class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT

public:
    CDocument();
    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Remembers the file and titles the document with the file's name.
    virtual void SetPathName(const QString& path);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true);

    const std::vector<CView*>& GetViews() const { return m_viewList; }
    CView* GetFirstView() const { return m_viewList.empty() ? nullptr : m_viewList.front(); }
    void AddView(CView* pView);
    // Without views left an auto-deleting document deletes itself.
    void RemoveView(CView* pView);
    std::vector<CMDIChildWnd*> GetFrames() const;
    // Titles every frame: "Title" for one window, "Title:1", "Title:2" for several.
    void UpdateFrameCounts();

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Closes every window of the document without asking; the document goes with the last one.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar) { (void)ar; }
    // Asks whether to save a changed document; false means the operator cancelled.
    virtual bool SaveModified();
    virtual bool CanCloseFrame(CMDIChildWnd* pFrame);

    // Saves under path, asking for a name when path is empty; bReplace makes the
    // new name the document's own (Save As), otherwise it is a copy.
    bool DoSave(const QString& path, bool bReplace = true);
    bool DoFileSave();

    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;

    bool m_bAutoDelete = true;

Q_SIGNALS:
    void titleChanged();
    void modifiedChanged();

private:
    friend class CDocTemplate;

    CDocTemplate* m_pDocTemplate = nullptr;
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    std::vector<CView*> m_viewList;
};
