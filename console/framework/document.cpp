#include "framework/document.h"

#include "framework/doc_template.h"
#include "framework/mdi_frame.h"
#include "framework/message_box.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "res/resource.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

CDocument::CDocument() = default;

CDocument::~CDocument() {
    for (CView* view : m_viewList) {
        view->m_pDocument = nullptr;
    }
    if (m_pDocTemplate) {
        m_pDocTemplate->RemoveDocument(this);
    }
}

void CDocument::SetTitle(const QString& title) {
    m_strTitle = title;
    UpdateFrameCounts();
    Q_EMIT titleChanged();
}

void CDocument::SetPathName(const QString& path) {
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
}

void CDocument::SetModifiedFlag(bool bModified) {
    if (m_bModified != bModified) {
        m_bModified = bModified;
        Q_EMIT modifiedChanged();
    }
}

void CDocument::AddView(CView* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), pView), m_viewList.end());
    pView->m_pDocument = nullptr;
    if (m_viewList.empty() && m_bAutoDelete) {
        delete this;
        return;
    }
    UpdateFrameCounts();
}

std::vector<CMDIChildWnd*> CDocument::GetFrames() const {
    std::vector<CMDIChildWnd*> frames;
    for (CView* view : m_viewList) {
        CMDIChildWnd* frame = view->GetParentFrame();
        if (frame && !frame->IsClosing() && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
        }
    }
    return frames;
}

void CDocument::UpdateFrameCounts() {
    const std::vector<CMDIChildWnd*> frames = GetFrames();
    int number = 1;
    for (CMDIChildWnd* frame : frames) {
        frame->m_nWindow = frames.size() > 1 ? number++ : 0;
        frame->OnUpdateFrameTitle();
    }
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("Cannot open the file %1.").arg(QFileInfo(path).fileName()));
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        AfxMessageBox(QStringLiteral("Failed to read the file %1.").arg(QFileInfo(path).fileName()));
        return false;
    }
    DeleteContents();
    CArchive ar(bytes, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path) {
    QByteArray bytes;
    CArchive ar(bytes, CArchive::store);
    Serialize(ar);
    // Written beside the target and renamed over it, so a failed save keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        AfxMessageBox(QStringLiteral("Failed to save the file %1.").arg(QFileInfo(path).fileName()));
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument() {
    const bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false;
    for (CMDIChildWnd* frame : GetFrames()) {
        frame->DestroyWindow();
    }
    DeleteContents();
    m_bAutoDelete = autoDelete;
    if (m_bAutoDelete) {
        delete this;
    }
}

bool CDocument::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const QString name = m_strPathName.isEmpty() ? m_strTitle : QFileInfo(m_strPathName).fileName();
    switch (AfxMessageBox(QStringLiteral("Save changes to %1?").arg(name),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return DoFileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool CDocument::CanCloseFrame(CMDIChildWnd* pFrame) {
    const std::vector<CMDIChildWnd*> frames = GetFrames();
    const bool lastFrame = frames.size() == 1 && frames.front() == pFrame;
    return !lastFrame || SaveModified();
}

bool CDocument::DoSave(const QString& path, bool bReplace) {
    QString name = path;
    if (name.isEmpty()) {
        const QString suggestion = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        name = QFileDialog::getSaveFileName(AfxGetMainWnd(), QStringLiteral("Save As"), suggestion,
                                            QStringLiteral("All Files (*)"));
        if (name.isEmpty()) {
            return false;
        }
    }
    if (!OnSaveDocument(name)) {
        return false;
    }
    if (bReplace) {
        SetPathName(name);
    }
    return true;
}

bool CDocument::DoFileSave() {
    const bool writable = !m_strPathName.isEmpty() &&
                          (!QFileInfo::exists(m_strPathName) || QFileInfo(m_strPathName).isWritable());
    return DoSave(writable ? m_strPathName : QString());
}

bool CDocument::OnCmdMsg(unsigned nID, CCmdUI* pUI) {
    switch (nID) {
    case ID_FILE_CLOSE:
        return HandleCommand(pUI, true, [this] {
            if (SaveModified()) {
                OnCloseDocument();
            }
        });
    case ID_FILE_SAVE:
        return HandleCommand(pUI, true, [this] { DoFileSave(); });
    case ID_FILE_SAVE_AS:
        return HandleCommand(pUI, true, [this] { DoSave(QString()); });
    default:
        return false;
    }
}
