#include "platform/ui/velmorinapplication.h"

#include <QIcon>
#include <QtTest>

// The application object gives every window the menu entry's icon and names the entry.
class TestVelmorinApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iconAndDesktopEntry()
    {
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        for (const int size : {16, 24, 32, 48, 64})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("velmorin"));
    }
};

int main(int argc, char **argv)
{
    VelmorinApplication app(argc, argv);
    TestVelmorinApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_velmorinapplication.moc"
