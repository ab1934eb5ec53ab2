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

    QSize Size(int cx, int cy) const { return {X(cx), Y(cy)}; }
    QRect Rect(int left, int top, int cx, int cy) const { return {X(left), Y(top), X(cx), Y(cy)}; }
    int X(int units) const { return Scale(units, m_baseX, 4); }
    int Y(int units) const { return Scale(units, m_baseY, 8); }

    // "MS Sans Serif" 8, the font of every form; the system substitutes its nearest font.
    static QFont DialogFont();

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

private:
    // units * base / divisor, halves rounded away from zero as the dialog manager rounds them.
    static int Scale(int units, int base, int divisor) {
        const int product = units * base;
        return (product + (product < 0 ? -divisor : divisor) / 2) / divisor;
    }

    int m_baseX;
    int m_baseY;
};
