/*
 * Keeps a document's title, path and windows in step and carries out saving. Save goes from
 * DoFileSave through DoSave to the virtual OnSaveDocument, which a derived document can override
 * to refuse. A false result travels back up that chain and, through SaveModified, stops a window
 * from closing. Title and window changes end in UpdateFrameTitles, and removing the last window
 * emits LastFrameClosed.
 */
#include "base/document.h"

#include "base/atomic_save.h"
#include "base/latin1.h"
#include "base/message_box.h"
#include "res/resources.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

void CDocument::SetTitle(const QString& title) {
    m_strTitle = title;
    UpdateFrameTitles();
}

void CDocument::SetPathName(const QString& path) {
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
}

void CDocument::SetModifiedFlag(bool bModified) {
    m_bModified = bModified;
}

QWidget* CDocument::GetFirstView() const { return m_frames.isEmpty() ? nullptr : m_frames.front()->GetActiveView(); }

void CDocument::AddFrame(CDocumentWindow* frame) {
    m_frames.append(frame);
    UpdateFrameTitles();
}

void CDocument::RemoveFrame(CDocumentWindow* frame) {
    m_frames.removeAll(frame);
    UpdateFrameTitles();
    if (m_frames.isEmpty()) {
        Q_EMIT LastFrameClosed();
    }
}

void CDocument::UpdateFrameTitles() {
    const QList<CDocumentWindow*> frames = m_frames;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Numbers follow the present list, so when the first of three windows closes, the one
        // titled ":2" becomes ":1".
        frames[i]->SetTitle(frames.size() > 1 ? m_strTitle + u':' + QString::number(i + 1) : m_strTitle);
    }
}

bool CDocument::OnSaveDocument(const QString& path) {
    if (!SaveFileAtomically(path, Serialize())) {
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const QString name = m_strPathName.isEmpty() ? m_strTitle : QFileInfo(m_strPathName).fileName();
    switch (ShowMessageBox(FromLatin1(res::fileText(res::FileText::SaveChanges)).arg(name),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // A failed save or a cancelled file dialog gives false here as well, so the changes are
        // not dropped.
        return DoFileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoSave(const QString& path) {
    QString name = path;
    if (name.isEmpty()) {
        const QString suggestion = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        name = QFileDialog::getSaveFileName(QApplication::activeWindow(), tr("Save As"), suggestion,
                                            tr("All Files (*)"));
        if (name.isEmpty()) {
            return false;
        }
    }
    // The path is taken over after the save has succeeded, so a failed Save As leaves the old name
    // and title in place.
    if (!OnSaveDocument(name)) {
        return false;
    }
    // Saving again to the same file keeps the title, which may be a listing's first line.
    if (QFileInfo(name).absoluteFilePath() != m_strPathName) {
        SetPathName(name);
    }
    return true;
}

bool CDocument::DoFileSave() {
    // A path that does not exist yet counts as writable; a read-only file passes an empty name on,
    // which makes DoSave ask for another.
    const bool writable = !m_strPathName.isEmpty() &&
                          (!QFileInfo::exists(m_strPathName) || QFileInfo(m_strPathName).isWritable());
    return DoSave(writable ? m_strPathName : QString());
}

void CDocument::OnCloseDocument() {
    // A closing window removes itself from the list.
    for (CDocumentWindow* frame : QList<CDocumentWindow*>(m_frames)) {
        frame->CloseWithoutAsking();
    }
}
