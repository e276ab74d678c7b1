/*
 * Runs PlaceWindow over a table of stored sizes and screen areas, expecting the size raised to a
 * minimum, cut to the area and centred in it.
 */
#include "ui/app/windowplacement.h"

#include <QtTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        // 1024 x 768 with a 28-pixel panel at the top.
        const QRect desktop(0, 28, 1024, 740);
        QTest::newRow("designed size, centred")
            << QSize(880, 600) << desktop << QRect(72, 98, 880, 600);
        QTest::newRow("stored maximised: the whole area") << QSize(1024, 740) << desktop << desktop;
        QTest::newRow("larger than the screen") << QSize(3000, 2000) << desktop << desktop;
        // Both dimensions grow to the minimum before centring: y = 28 + (740 - 580) / 2 = 108.
        QTest::newRow("below the minimum")
            << QSize(500, 100) << desktop << QRect(72, 108, 880, 580);
        // The available area wins over the minimum, so the frame never spills off the screen.
        QTest::newRow("screen too small for the minimum")
            << QSize(880, 600) << QRect(0, 0, 800, 570) << QRect(0, 0, 800, 570);
        // Centring must add the area's origin: x = 1920 + (1280 - 1000) / 2 = 2060.
        QTest::newRow("on a second screen")
            << QSize(1000, 700) << QRect(1920, 0, 1280, 1024) << QRect(2060, 162, 1000, 700);
    }
    void placement()
    {
        QFETCH(QSize, stored);
        QFETCH(QRect, available);
        // The minimum is 880 x 580 for every row.
        QTEST(PlaceWindow(stored, QSize(880, 580), available), "frame");
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
