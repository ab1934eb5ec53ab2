#pragma once
// CLiveLamp: one judgement or state of an output as a coloured lamp with its
// name beside it. Its accessible name is "OUT1 HIGH" and so on, its value
// "on" or "off", so that a screen reader says what the colour shows.

#include "console_core/live_session.h"

#include <QWidget>

class CLiveLamp : public QWidget {
    Q_OBJECT

public:
    CLiveLamp(int out, LiveLamp lamp, QWidget* parent = nullptr);

    LiveLamp Lamp() const { return m_lamp; }
    bool IsLit() const { return m_lit; }
    void SetLit(bool lit);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LiveLamp m_lamp;
    bool m_lit = false;
};

// Makes Qt's accessibility ask a lamp for its value; once per program.
void InstallLampAccessibility();
