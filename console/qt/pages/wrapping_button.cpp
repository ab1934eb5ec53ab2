/*
 * Lets the style draw an empty button, then paints the wrapped text over it. Measuring and
 * painting share TextRect and kTextFlags; if they differed, the height reported could not be
 * trusted to hold the text.
 */
#include "pages/wrapping_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;
constexpr int kMargin = 3;

}  // namespace

WrappingButton::WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QRect WrappingButton::TextRect(const QRect& buttonRect) const {
    return buttonRect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

int WrappingButton::heightForWidth(int width) const {
    // The 10000 leaves the height open, so that only the width makes lines break: a width of 100
    // wraps the text within 94, and 6 is added back to its height.
    const QRect text = TextRect(QRect(0, 0, width, 10000));
    return fontMetrics().boundingRect(text, kTextFlags, this->text()).height() + 2 * kMargin;
}

QSize WrappingButton::sizeHint() const { return {width(), heightForWidth(width())}; }

void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The label is removed first, or the style would draw it too.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect text = TextRect(rect());
    if (isDown()) {
        text.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.drawItemText(text, kTextFlags, palette(), isEnabled(), this->text(), QPalette::ButtonText);
}
