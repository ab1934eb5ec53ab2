#pragma once
// The console's message boxes go through one function so that tests can
// answer them without a modal loop.

#include <QMessageBox>
#include <QString>

#include <functional>

using MessageBoxHook =
    std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::StandardButtons buttons)>;

QMessageBox::StandardButton ShowMessageBox(const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Installs a hook that answers every message box; an empty hook restores the
// real boxes. Returns the previous hook.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
