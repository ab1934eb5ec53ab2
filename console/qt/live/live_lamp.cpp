/*
 * Paints a round lamp with its name and keeps assistive tools in step with it. SetLit is where the
 * state changes: it asks for a repaint and announces the new value, while painting and the
 * accessible interface read that state when asked. The constructor sees to it that the
 * accessibility factory is in place before a lamp can be queried.
 */
#include "live/live_lamp.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

QColor Colour(unsigned rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

class AccessibleLamp : public QAccessibleWidget {
public:
    explicit AccessibleLamp(CLiveLamp* lamp) : QAccessibleWidget(lamp, QAccessible::Indicator) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return static_cast<const CLiveLamp*>(widget())->IsLit() ? QStringLiteral("on") : QStringLiteral("off");
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<const CLiveLamp*>(widget())->IsLit();
        return s;
    }
};

// Null means "not mine", so Qt goes on looking for another interface for the object.
QAccessibleInterface* LampAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String("CLiveLamp")) {
        if (auto* lamp = qobject_cast<CLiveLamp*>(object)) {
            return new AccessibleLamp(lamp);
        }
    }
    return nullptr;
}

}  // namespace

void InstallLampAccessibility() {
    // A static local is initialised once, so lamps after the first don't register the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(LampAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

CLiveLamp::CLiveLamp(int out, LiveLamp lamp, QWidget* parent) : QWidget(parent), m_lamp(lamp) {
    InstallLampAccessibility();
    const QString name = QStringLiteral("OUT%1 %2").arg(out + 1).arg(QString::fromLatin1(LiveLampLook(lamp).name));
    setObjectName(name);
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CLiveLamp::SetLit(bool lit) {
    // The live view calls this at each refresh; leaving early spares a repaint and keeps a screen
    // reader from repeating an unchanged value.
    if (lit == m_lit) {
        return;
    }
    m_lit = lit;
    update();
    QAccessibleValueChangeEvent event(this, lit ? QStringLiteral("on") : QStringLiteral("off"));
    QAccessible::updateAccessibility(&event);
}

QSize CLiveLamp::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Must match paintEvent: at a text height of 16 the circle is 16 wide and the name starts at
    // 22, with 6 to spare behind it.
    return {metrics.height() + 6 + metrics.horizontalAdvance(QString::fromLatin1(LiveLampLook(m_lamp).name)) + 6,
            metrics.height() + 6};
}

void CLiveLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int size = fontMetrics().height();
    const QRectF lamp(2, 3, size, size);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Colour(m_lit ? LiveLampLook(m_lamp).onColour : kLampOffColour));
    painter.drawEllipse(lamp);
    painter.setPen(palette().color(m_lit ? QPalette::WindowText : QPalette::PlaceholderText));
    painter.drawText(QRectF(size + 6, 0, width() - size - 6, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromLatin1(LiveLampLook(m_lamp).name));
}
