#include "base/main_doc.h"

#include "base/message_box.h"

#include <QFileInfo>

bool CMainDoc::OnSaveDocument(const QString& path) {
    const QFileInfo file(path);
    if (file.exists() && file.size() > 0) {
        ShowMessageBox(tr("The file %1 is not empty, and a Controller document has nothing to save in it: "
                          "the file was not overwritten.")
                           .arg(file.fileName()));
        return false;
    }
    return CDocument::OnSaveDocument(path);
}
