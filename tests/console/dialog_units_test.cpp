// Dialog units: conversion with known base units, and the base units of a font.

#include "base/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

class DialogUnitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsWithKnownBaseUnits_data() {
        QTest::addColumn<int>("baseX");
        QTest::addColumn<int>("baseY");
        QTest::addColumn<QRect>("units");
        QTest::addColumn<QRect>("pixels");
        // "MS Sans Serif" 8 at 96 dpi has base units 6 x 13; at 120 dpi 8 x 16.
        QTest::newRow("form at 96 dpi") << 6 << 13 << QRect(0, 0, 550, 416) << QRect(0, 0, 825, 676);
        QTest::newRow("button at 96 dpi") << 6 << 13 << QRect(178, 7, 50, 14) << QRect(267, 11, 75, 23);
        QTest::newRow("form at 120 dpi") << 8 << 16 << QRect(0, 0, 550, 416) << QRect(0, 0, 1100, 832);
        // Halves round away from zero: 1 * 6 / 4 = 1.5, 1 * 13 / 8 = 1.625, 3 * 13 / 8 = 4.875.
        QTest::newRow("rounding") << 6 << 13 << QRect(1, 3, 1, 1) << QRect(2, 5, 2, 2);
        QTest::newRow("negative") << 6 << 13 << QRect(-1, -4, 0, 0) << QRect(-2, -7, 0, 0);
    }

    void convertsWithKnownBaseUnits() {
        QFETCH(int, baseX);
        QFETCH(int, baseY);
        QFETCH(QRect, units);
        QFETCH(QRect, pixels);
        const DialogUnits du(baseX, baseY);
        QCOMPARE(du.Rect(units.x(), units.y(), units.width(), units.height()), pixels);
        QCOMPARE(du.Size(units.width(), units.height()), pixels.size());
        QCOMPARE(du.X(units.x()), pixels.x());
        QCOMPARE(du.Y(units.y()), pixels.y());
    }

    // Four units across are the font's average letter width, eight down its height.
    void baseUnitsComeFromTheFont() {
        const QFont font = DialogUnits::DialogFont();
        QCOMPARE(font.pointSize(), 8);
        const DialogUnits du(font);
        const QFontMetrics metrics(font);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const double average = metrics.horizontalAdvance(letters) / 52.0;
        QVERIFY2(qAbs(du.BaseX() - average) <= 0.5, qPrintable(QStringLiteral("%1 vs %2").arg(du.BaseX()).arg(average)));
        QCOMPARE(du.BaseY(), metrics.height());
        QCOMPARE(du.Y(8), metrics.height());
        QVERIFY(du.BaseX() > 0);
    }
};

QTEST_MAIN(DialogUnitsTest)
#include "dialog_units_test.moc"
