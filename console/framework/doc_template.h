#pragma once
// Document templates tie a document class to its frame and view classes and
// to a resource id (template string, menu, icon). The document manager holds
// the templates and runs New and Open.

#include "framework/cmd_target.h"

#include <QString>

#include <memory>
#include <vector>

class CDocument;
class CMDIChildWnd;
struct QMetaObject;

class CDocTemplate : public CCmdTarget {
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    // The classes are created by their meta-objects; each needs a Q_INVOKABLE default constructor.
    CDocTemplate(unsigned nIDResource, const QMetaObject* pDocClass, const QMetaObject* pFrameClass,
                 const QMetaObject* pViewClass);
    ~CDocTemplate() override;

    unsigned GetResourceID() const { return m_nIDResource; }
    QString GetDocString(DocStringIndex index) const;
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }

    // A new document, not initialised and without a file; null when it cannot be made.
    CDocument* CreateNewDocument();
    // A new frame with a new view of pDoc; pOther is the frame being copied, if any.
    CMDIChildWnd* CreateNewFrame(CDocument* pDoc, CMDIChildWnd* pOther);
    void InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);
    // An empty path makes a new document with a default title.
    CDocument* OpenDocumentFile(const QString& path, bool bMakeVisible = true);
    void SetDefaultTitle(CDocument* pDoc);

    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);

private:
    unsigned m_nIDResource;
    const QMetaObject* m_pDocClass;
    const QMetaObject* m_pFrameClass;
    const QMetaObject* m_pViewClass;
    QString m_strDocStrings;
    std::vector<CDocument*> m_docList;
    int m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
};

class CDocManager {
public:
    CDocManager();
    ~CDocManager();

    void AddDocTemplate(CDocTemplate* pTemplate);
    std::vector<CDocTemplate*> GetTemplates() const;

    // One template opens directly; with several the operator picks the kind.
    void OnFileNew();
    void OnFileOpen();
    CDocument* OpenDocumentFile(const QString& path);
    bool SaveAllModified();

    // The kinds "New creation" offers, in registration order.
    std::vector<CDocTemplate*> NewChoices() const;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templateList;
};
