/*
 * Sets up an empty form of fixed size; the font comes first because the dialog units are derived
 * from it.
 */
#include "pages/main_view.h"

#include "dialog_units.h"
#include "res/resource.h"

CMainView::CMainView(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(IDD_ZDS4_DLL_SAMPLE_FORM));
    setFont(DialogUnits::dialogFont());
    setFixedSize(DialogUnits(font()).size(550, 416));
}
