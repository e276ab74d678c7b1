#include "platform/ui/passwordstars.h"
#include "platform/ui/velmorinapplication.h"

#include <QIcon>
#include <QLineEdit>
#include <QProxyStyle>
#include <QtTest>

// The application object gives every window the menu entry's icon and names the entry; the
// style stays the one chosen for the application.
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

    // The style chosen for the application (here through QT_STYLE_OVERRIDE) stays under a
    // widget's own proxy style.
    void chosenStyleKept()
    {
        QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
        QLineEdit password;
        ShowPasswordAsStars(&password);
        const auto *stars = qobject_cast<QProxyStyle *>(password.style());
        QVERIFY(stars);
        QCOMPARE(stars->baseStyle()->name(), QStringLiteral("windows"));
        password.setText(QStringLiteral("abc"));
        QCOMPARE(password.displayText(), QStringLiteral("***"));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_STYLE_OVERRIDE", "Windows");
    VelmorinApplication app(argc, argv);
    TestVelmorinApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_velmorinapplication.moc"
