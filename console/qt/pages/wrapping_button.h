#pragma once
// A push button whose text wraps at its line breaks and, like a multi-line
// button, at word boundaries to fit its width. text() keeps the text as given,
// which is also the button's accessible name.

#include <QPushButton>

class WrappingButton : public QPushButton {
    Q_OBJECT

public:
    WrappingButton(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    // Height the wrapped text needs at the given width, frame included.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextRect(const QRect& buttonRect) const;
};
