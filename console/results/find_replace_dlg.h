/*
 * Declares a box that collects the search settings and leaves the searching to whoever connects to
 * its signals.
 */
#pragma once
// The modeless Find and Replace box of an edit view.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    FindReplaceDialog(bool bReplace, QWidget* parent);

    void SetFindText(const QString& text);
    QString FindText() const;
    QString ReplaceText() const;
    bool MatchCase() const;

Q_SIGNALS:
    void findNext();
    void replaceOne();
    void replaceAll();

private:
    QLineEdit* m_find;
    // Stays null in a Find box; check before use.
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_matchCase;
};
