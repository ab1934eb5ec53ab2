#pragma once
// CDocTemplate: one kind of window. The application gives it the resource id
// of the kind's menu and icon, its document strings and the makers of its
// document and view; the template owns the documents it makes and numbers
// the titles of new ones.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CDocument;
class QWidget;

class CDocTemplate : public QObject {
    Q_OBJECT

public:
    // The fields of a document string, separated by "\n".
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    using DocumentMaker = std::function<CDocument*(QObject* owner)>;
    using ViewMaker = std::function<QWidget*(CDocument* document)>;

    CDocTemplate(unsigned nIDResource, const QString& docStrings, DocumentMaker makeDocument, ViewMaker makeView,
                 QObject* parent);

    unsigned GetResourceID() const { return m_nIDResource; }
    QString GetDocString(DocStringIndex index) const { return m_strDocStrings.section(u'\n', index, index); }
    QList<CDocument*> GetDocuments() const;

    // A new document without a file, owned by this template until its last window closes.
    CDocument* CreateNewDocument();
    QWidget* CreateView(CDocument* document) const { return m_makeView(document); }
    // "Controller1", "Controller2", ...: the document name and a count of this run.
    void SetDefaultTitle(CDocument* document);

private:
    unsigned m_nIDResource;
    QString m_strDocStrings;
    DocumentMaker m_makeDocument;
    ViewMaker m_makeView;
    int m_nUntitledCount = 0;
};

// With one kind it is the answer; with several the operator picks one in the
// "New" chooser. Null when there is none or the operator cancels.
CDocTemplate* ChooseDocTemplate(const QList<CDocTemplate*>& templates, QWidget* parent);
