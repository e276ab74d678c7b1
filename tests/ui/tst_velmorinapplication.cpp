#include "platform/ui/applicationstyle.h"
#include "platform/ui/passwordstars.h"
#include "platform/ui/velmorinapplication.h"

#include <QIcon>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QtTest>

// The application object gives every window the menu entry's icon and names the entry; its
// style is the desktop's, with the standard icons made when first drawn.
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

    // The style chosen for the application (here through QT_STYLE_OVERRIDE) stays under ours.
    void chosenStyleKept()
    {
        const auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), QStringLiteral("windows"));
        // Also under a widget's own proxy style.
        QLineEdit password;
        ShowPasswordAsStars(&password);
        const auto *stars = qobject_cast<QProxyStyle *>(password.style());
        QVERIFY(stars);
        QCOMPARE(stars->baseStyle()->name(), QStringLiteral("windows"));
        password.setText(QStringLiteral("abc"));
        QCOMPARE(password.displayText(), QStringLiteral("***"));
    }

    void standardIconsAreTheDesktopStyles_data()
    {
        QTest::addColumn<int>("pixmap");
        QTest::newRow("menu bar overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
        QTest::newRow("warning") << int(QStyle::SP_MessageBoxWarning);
        QTest::newRow("yes button") << int(QStyle::SP_DialogYesButton);
    }
    void standardIconsAreTheDesktopStyles()
    {
        QFETCH(int, pixmap);
        const auto standard = QStyle::StandardPixmap(pixmap);
        const QIcon icon = QApplication::style()->standardIcon(standard);
        const QIcon copy = icon;
        std::unique_ptr<QStyle> desktop(QStyleFactory::create(
            qobject_cast<QProxyStyle *>(QApplication::style())->baseStyle()->name()));
        const QIcon expected = desktop->standardIcon(standard);
        QVERIFY(!copy.isNull());
        QCOMPARE(copy.availableSizes(), expected.availableSizes());
        QCOMPARE(copy.pixmap(32).toImage(), expected.pixmap(32).toImage());
        QCOMPARE(icon.pixmap(16).toImage(), expected.pixmap(16).toImage());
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
