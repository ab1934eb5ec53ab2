#pragma once
// Views: CView shows a document inside a frame; CFormView lays out a form of
// fixed size that scrolls; CEditView is a plain-text edit with the standard
// edit, find/replace and print commands.

#include "framework/cmd_target.h"

#include <QPointer>
#include <QWidget>

class CDocument;
class CMDIChildWnd;
class FindReplaceDialog;
class QPlainTextEdit;
class QPrinter;
class QScrollArea;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT

public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CMDIChildWnd* GetParentFrame() const;

    virtual void OnInitialUpdate() {}
    // Renders the view for printing; a view that draws nothing gives one blank page.
    virtual void OnPrint(QPrinter* printer);

    // The standard print commands, for views that bind them.
    bool OnPrintCommand(unsigned nID, CCmdUI* pUI);
    void OnFilePrint(bool bDirect);
    void OnFilePrintPreview();

    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;

Q_SIGNALS:
    // Something a command's enabled state depends on has changed.
    void commandStateChanged();

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

class CFormView : public CView {
    Q_OBJECT

public:
    // Size of the form template in dialog units.
    CFormView(int cxDialogUnits, int cyDialogUnits);

    // The form's surface, where the controls go.
    QWidget* Form() const { return m_form; }

private:
    QScrollArea* m_scroll;
    QWidget* m_form;
};

class CEditView : public CView {
    Q_OBJECT

public:
    CEditView();
    ~CEditView() override;

    QPlainTextEdit* GetEditCtrl() const { return m_edit; }
    // Replaces the whole text; the document stays unmodified and the undo history is cleared.
    void SetWindowText(const QString& text);
    // The text as saved: lines separated by CR LF.
    QString GetWindowText() const;
    // Reads or writes the whole text as plain UTF-8 bytes, nothing added.
    void SerializeRaw(class CArchive& ar);

    // Searches from the selection onward, wrapping around once; selects the match.
    bool FindText(const QString& text, bool bNext, bool bCase);
    // Replaces the selection when it matches, then finds the next match.
    bool ReplaceSel(const QString& find, const QString& replacement, bool bCase);
    int ReplaceAll(const QString& find, const QString& replacement, bool bCase);

    void OnPrint(QPrinter* printer) override;
    bool OnCmdMsg(unsigned nID, CCmdUI* pUI) override;

private:
    void OnEditFindReplace(bool bReplace);
    void OnContextMenu(const QPoint& pos);

    QPlainTextEdit* m_edit;
    QPointer<FindReplaceDialog> m_findDialog;
    QString m_lastFind;
    bool m_lastCase = false;
    bool m_settingText = false;
};
