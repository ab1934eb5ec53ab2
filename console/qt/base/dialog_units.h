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
    // From known base units: the average character width and the height of the font, in pixels.
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    QSize size(int cx, int cy) const { return {x(cx), y(cy)}; }
    QRect rect(int left, int top, int cx, int cy) const { return {x(left), y(top), x(cx), y(cy)}; }
    int x(int units) const { return Scale(units, m_baseX, 4); }
    int y(int units) const { return Scale(units, m_baseY, 8); }

    // "MS Sans Serif" 8, the font of every form; the system substitutes its nearest font.
    static QFont dialogFont();

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

private:
    // units * base / divisor, halves rounded away from zero as the dialog manager rounds them.
    static int Scale(int units, int base, int divisor) {
        const int product = units * base;
        return (product + (product < 0 ? -divisor : divisor) / 2) / divisor;
    }

    int m_baseX;
    int m_baseY;
};
