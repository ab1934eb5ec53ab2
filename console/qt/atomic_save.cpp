#include "atomic_save.h"

#include "message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

bool SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    // Written beside the target and renamed over it, so a failed save keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowMessageBox(QCoreApplication::translate("CDocument", "Failed to save the file %1: %2.")
                           .arg(QFileInfo(path).fileName(), file.errorString()));
        return false;
    }
    return true;
}
