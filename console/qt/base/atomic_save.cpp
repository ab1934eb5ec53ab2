#include "base/atomic_save.h"

#include "base/latin1.h"
#include "base/message_box.h"
#include "res/resources.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

bool SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    // Written beside the target and renamed over it, so a failed save keeps the old file.
    QSaveFile file(path);
    errno = 0;
    bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    // Qt words a failed write (a full disk) as "Unknown error"; the system's
    // reason is still in errno, until the next call.
    int systemError = saved ? 0 : errno;
    if (saved) {
        saved = file.commit();
        systemError = saved ? 0 : errno;
    }
    if (!saved) {
        const QString reason = systemError != 0 ? qt_error_string(systemError) : file.errorString();
        ShowMessageBox(FromLatin1(res::fileText(res::FileText::SaveFailed)).arg(QFileInfo(path).fileName(), reason));
        return false;
    }
    return true;
}
