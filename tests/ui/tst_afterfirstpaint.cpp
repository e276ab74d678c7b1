#include "platform/ui/afterfirstpaint.h"

#include <QPainter>
#include <QtTest>

namespace {

class PaintedWidget : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class TestAfterFirstPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The work waits for the window's first paint, runs after it and only once.
    void runsOnceAfterTheFirstPaint()
    {
        PaintedWidget window;
        int runs = 0;
        int paintsWhenRun = -1;
        AfterFirstPaint(window, [&] {
            ++runs;
            paintsWhenRun = window.paints;
        });
        window.show();
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);
        QCOMPARE(paintsWhenRun, 1);

        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(window.paints, 2);
        QCOMPARE(runs, 1);
    }

    // A window that goes before the work's turn takes the work with it.
    void droppedWithTheWindow()
    {
        auto *window = new PaintedWidget;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        bool ran = false;
        AfterFirstPaint(*window, [&ran] { ran = true; });
        window->repaint();
        QCOMPARE(window->paints, 2);
        delete window;
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }
};

QTEST_MAIN(TestAfterFirstPaint)
#include "tst_afterfirstpaint.moc"
