#pragma once
// CMainView: the view of a "Controller" window, a form (template 101).

#include <QWidget>

class CMainView : public QWidget {
    Q_OBJECT

public:
    explicit CMainView(QWidget* parent = nullptr);
};
