#pragma once
// Dialog units: positions and sizes of the console's forms are given in units
// of the dialog font (a quarter of its average character width across, an
// eighth of its height down), so forms scale with the font as they were drawn.

#include <QFont>
#include <QRect>
#include <QSize>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    QSize size(int cx, int cy) const { return {x(cx), y(cy)}; }
    QRect rect(int left, int top, int cx, int cy) const { return {x(left), y(top), x(cx), y(cy)}; }
    int x(int units) const { return (units * m_baseX + 2) / 4; }
    int y(int units) const { return (units * m_baseY + 4) / 8; }

    // "MS Sans Serif" 8, the font of every form; the system substitutes its nearest font.
    static QFont dialogFont();

private:
    int m_baseX;
    int m_baseY;
};
