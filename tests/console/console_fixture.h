#pragma once
// A console run for one test: the application object with its main frame,
// and helpers to answer modal dialogs and to let closed windows go.

#include "base/doc_template.h"
#include "base/document.h"
#include "base/message_box.h"
#include "child_frame.h"
#include "main_app.h"
#include "main_frame.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace console_test {

// The offscreen platform warns about every window it cannot size; that says nothing about us.
inline void QuietOffscreenWarnings() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.contains(QLatin1String("does not support propagateSizeHints"))) {
            previous(type, context, text);
        }
    });
}

// Deletes what closed windows left for later, as the event loop would.
inline void FlushDeletes() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct ConsoleRun {
    std::unique_ptr<CMainApp> app;

    bool Start(const QStringList& args = {}) {
        app = std::make_unique<CMainApp>();
        app->SetCommandLine(args);
        return app->InitInstance();
    }
    ~ConsoleRun() {
        app.reset();
        FlushDeletes();
    }
    CMainFrame* Frame() const { return app->MainFrame(); }
    std::vector<CChildFrame*> Children() const { return Frame()->MDIChildren(); }
    // Commands run as the operator runs them: only when their action is enabled.
    void Command(unsigned id) const {
        QAction* action = Frame()->CommandAction(id);
        QVERIFY(action);
        QVERIFY2(action->isEnabled(), qPrintable(QString::number(id)));
        action->trigger();
    }
    bool Enabled(unsigned id) const { return Frame()->CommandAction(id)->isEnabled(); }
};

// Runs answer on the next modal dialog once it is up; a dialog the answer
// leaves open is rejected, so a failing test cannot hang.
inline void OnNextModal(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        answer(modal);
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && dialog == modal) {
            dialog->reject();
        }
    });
}

// Answers every message box of the console with one button and keeps the texts.
struct MessageBoxAnswer {
    explicit MessageBoxAnswer(QMessageBox::StandardButton button) {
        SetMessageBoxHook([this, button](const QString& text, QMessageBox::StandardButtons) {
            texts << text;
            return button;
        });
    }
    ~MessageBoxAnswer() { SetMessageBoxHook({}); }
    QStringList texts;
};

}  // namespace console_test
