/*
 * Builds a fixed-size box with an icon, two lines of text and an OK button, laid out by hand in
 * dialog units. The units derive from the font, so the font is set before they are made.
 */
#include "version_info_dlg.h"

#include "base/dialog_units.h"
#include "base/latin1.h"
#include "base/res_qt.h"
#include "res/resource.h"

#include <QLabel>
#include <QPushButton>

CVersionInfoDlg::CVersionInfoDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(QStringLiteral("Version information of ZDS4_DLL_SAMPLE"));
    setFont(DialogUnits::DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(235, 55));

    auto* icon = new QLabel(this);
    icon->setPixmap(ResourceIcon(IDR_MAINFRAME).pixmap(32, 32));
    // The position scales with the font, but the size stays at 32 pixels to match the pixmap.
    icon->setGeometry(du.X(11), du.Y(17), 32, 32);

    const struct {
        int y;
        const char* text;
    } lines[] = {
        {10, "ZDS4_DLL_SAMPLE Version 2.0"},
        {25, "Test console of ZDS4_DLL"},
    };
    for (const auto& line : lines) {
        auto* label = new QLabel(QString::fromLatin1(line.text), this);
        // The label's height is one line of eight dialog units.
        label->setGeometry(du.Rect(40, line.y, 119, 8));
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setGeometry(du.Rect(178, 7, 50, 14));
    // Enter presses OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
