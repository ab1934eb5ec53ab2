#include "framework/message_box.h"

#include "framework/win_app.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageBoxHook g_hook;
}

QMessageBox::StandardButton AfxMessageBox(const QString& text, QMessageBox::StandardButtons buttons) {
    if (g_hook) {
        return g_hook(text, buttons);
    }
    QMessageBox box(buttons & QMessageBox::Yes ? QMessageBox::Question : QMessageBox::Warning,
                    CWinApp::AppTitle(), text, buttons, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}
