/*
 * Shows a message box, or asks the installed hook for the answer instead, in which case no window
 * is made here.
 */
#include "base/message_box.h"

#include "base/latin1.h"
#include "base/res_qt.h"
#include "res/resource.h"

#include <QApplication>

namespace {
MessageBoxHook g_hook;
}

QMessageBox::StandardButton ShowMessageBox(const QString& text, QMessageBox::StandardButtons buttons) {
    if (g_hook) {
        return g_hook(text, buttons);
    }
    // Buttons that include Yes mark a question; other sets get the warning icon.
    QMessageBox box(buttons & QMessageBox::Yes ? QMessageBox::Question : QMessageBox::Warning,
                    FromLatin1(res::loadString(AFX_IDS_APP_TITLE)), text, buttons, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    // The old hook is moved out first so that a caller can put it back when done.
    MessageBoxHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}
