// ZDS4_DLL_SAMPLE: the operator's test console of ZDS4_DLL.

#include "main_app.h"
#include "main_frame.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// "--screenshot=FILE": saves the main window to FILE once it is up, then ends.
// Used to check the look of the console on a headless display.
void ScheduleScreenshot(const CMainApp& app, const QStringList& args) {
    const QString prefix = QStringLiteral("--screenshot=");
    for (const QString& arg : args) {
        if (arg.startsWith(prefix)) {
            const QString file = arg.mid(prefix.size());
            QTimer::singleShot(1500, qApp, [&app, file] {
                const bool saved = app.MainFrame() && app.MainFrame()->grab().save(file);
                if (!saved) {
                    std::fprintf(stderr, "could not save the screenshot to %s\n", qPrintable(file));
                }
                QCoreApplication::exit(saved ? 0 : 1);
            });
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CMainApp app;
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    ScheduleScreenshot(app, QCoreApplication::arguments());
    const int code = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return code != 0 ? code : exitCode;
}
