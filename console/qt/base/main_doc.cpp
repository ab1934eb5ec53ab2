/*
 * Refuses to save over a file that has contents and returns false after telling the operator; a
 * missing or empty file goes on to the base class, which writes zero bytes.
 */
#include "base/main_doc.h"

#include "base/latin1.h"
#include "base/message_box.h"
#include "res/resources.h"

#include <QFileInfo>

bool CMainDoc::OnSaveDocument(const QString& path) {
    const QFileInfo file(path);
    if (file.exists() && file.size() > 0) {
        ShowMessageBox(FromLatin1(res::fileText(res::FileText::NothingToSave)).arg(file.fileName()));
        return false;
    }
    return CDocument::OnSaveDocument(path);
}
