/*
 * Draws the console's icons in code and turns resource accelerators into Qt key sequences. Both
 * are conversions without shared state: ResourceIcon wraps a fresh pixmap at each call, and KeyOf
 * joins the modifier bits with the key that QtKey gives.
 */
#include "base/res_qt.h"

#include "res/resource.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A plain drawn glyph per icon: a measuring head's beam for the program,
// a tab sheet for "Controller", ruled lines for "Result".
QPixmap drawIcon(unsigned id) {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 90), 2));
    switch (id) {
    case IDR_MAINFRAME:
        p.setBrush(QColor(70, 110, 190));
        p.drawRoundedRect(3, 4, 26, 12, 3, 3);
        p.setPen(QPen(QColor(220, 30, 30), 3));
        p.drawLine(16, 16, 16, 29);
        break;
    case IDR_ZDS4DLLSAMPLE_TYPE:
        p.setBrush(QColor(230, 230, 240));
        p.drawRect(3, 8, 26, 21);
        p.setBrush(QColor(70, 110, 190));
        p.drawRect(3, 3, 10, 5);
        p.drawRect(14, 3, 10, 5);
        break;
    // An id without a case of its own also gets this ruled sheet, so no icon is left empty.
    default:
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 22, 28);
        // y takes 8, 13, 18 and 23, giving four lines.
        for (int y = 8; y <= 24; y += 5) {
            p.drawLine(9, y, 23, y);
        }
        break;
    }
    return pixmap;
}

Qt::Key QtKey(res::Key key) {
    switch (key) {
    case res::Key::Backspace: return Qt::Key_Backspace;
    case res::Key::Delete: return Qt::Key_Delete;
    case res::Key::Insert: return Qt::Key_Insert;
    case res::Key::F6: return Qt::Key_F6;
    }
    // Letters: Qt's key codes for A to Z are their capitals' codes.
    return static_cast<Qt::Key>(key);
}

}  // namespace

QIcon ResourceIcon(unsigned id) { return QIcon(drawIcon(id)); }

QKeySequence KeyOf(const res::Accelerator& accelerator) {
    Qt::KeyboardModifiers modifiers;
    // Bits are tested one by one, so Ctrl and Shift together give both modifiers.
    if (accelerator.modifiers & res::kCtrl) {
        modifiers |= Qt::ControlModifier;
    }
    if (accelerator.modifiers & res::kShift) {
        modifiers |= Qt::ShiftModifier;
    }
    if (accelerator.modifiers & res::kAlt) {
        modifiers |= Qt::AltModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, QtKey(accelerator.key)));
}
