#pragma once
// CDocument: the data behind one or more windows of one kind. It keeps the
// title, the file it was opened from or saved to and the modified state, and
// runs Save, Save As and the question whether to save a changed document.
// Its template owns it; it goes when its last window has closed.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class CDocTemplate;
class QWidget;

// What a document asks of each window that shows it (CChildFrame is one).
class CDocumentWindow {
public:
    // The document's title, shown literally.
    virtual void SetTitle(const QString& title) = 0;
    virtual void ActivateFrame() = 0;
    virtual void CloseWithoutAsking() = 0;
    virtual QWidget* GetActiveView() const = 0;

protected:
    ~CDocumentWindow() = default;
};

class CDocument : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Remembers the file and titles the document with the file's name.
    void SetPathName(const QString& path);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true);

    // The kind that made the document.
    CDocTemplate* GetDocTemplate() const { return m_template; }
    void SetDocTemplate(CDocTemplate* kind) { m_template = kind; }
    // The document's open windows, in the order they were made. A window
    // adds itself as it opens and removes itself when it closes or goes.
    const QList<CDocumentWindow*>& GetFrames() const { return m_frames; }
    QWidget* GetFirstView() const;
    void AddFrame(CDocumentWindow* frame);
    void RemoveFrame(CDocumentWindow* frame);

    // The bytes a save writes, and the contents of an opened file.
    virtual QByteArray Serialize() const { return {}; }
    virtual void Deserialize(const QByteArray& bytes) { (void)bytes; }
    virtual bool OnSaveDocument(const QString& path);

    // Asks whether to save a changed document; false means the operator cancelled.
    bool SaveModified();
    // Saves under path, asking for a name when path is empty; the name becomes the document's.
    bool DoSave(const QString& path);
    bool DoFileSave();
    // Closes every window of the document without asking.
    void OnCloseDocument();

Q_SIGNALS:
    void LastFrameClosed();

private:
    // Titles every window: "Title" for one, "Title:1", "Title:2" for several.
    void UpdateFrameTitles();

    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    QList<CDocumentWindow*> m_frames;
    CDocTemplate* m_template = nullptr;
};
