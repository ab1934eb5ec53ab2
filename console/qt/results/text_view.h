#pragma once
// CTextView: the plain-text view of a "Result" window: an edit with find and
// replace, a context menu others can add to, and the text as CR LF lines.

#include <QPlainTextEdit>
#include <QPointer>

class CTextDoc;
class QDialog;
class QMenu;

class CTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    // Shows the document's text; edits mark the document changed.
    explicit CTextView(CTextDoc* document, QWidget* parent = nullptr);

    QPlainTextEdit* GetEditCtrl() { return this; }
    CTextDoc* GetDocument() const { return m_document; }
    // The whole text, lines separated by CR LF.
    QString GetWindowText() const;

    // Searches from the selection onward, wrapping around once; selects the match.
    bool FindText(const QString& text, bool bNext, bool bCase);
    // Replaces the selection when it matches, then finds the next match.
    bool ReplaceSel(const QString& find, const QString& replacement, bool bCase);
    // All matches in one step of undo; returns their count.
    int ReplaceAll(const QString& find, const QString& replacement, bool bCase);
    void OnEditFindReplace(bool bReplace);

Q_SIGNALS:
    // The context menu with its standard entries, just before it shows: add entries here.
    void ContextMenuAboutToShow(QMenu* menu);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<CTextDoc> m_document;
    QPointer<QDialog> m_findDialog;
    QString m_lastFind;
    bool m_lastCase = false;
};
