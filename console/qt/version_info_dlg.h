#pragma once
// CVersionInfoDlg: the version-information box (dialog 100).

#include <QDialog>

class CVersionInfoDlg : public QDialog {
    Q_OBJECT

public:
    explicit CVersionInfoDlg(QWidget* parent = nullptr);
};
