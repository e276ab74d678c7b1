#include "platform/ui/passwordstars.h"
#include "platform/ui/velmorinapplication.h"

#include <QAccessible>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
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

    // A shown context menu is one of the application's accessible children, where a screen
    // reader walking the tree finds it; a menu of the menu bar stays under its bar only.
    void contextMenusInTheAccessibilityTree()
    {
        QMainWindow window;
        QMenu *barMenu = window.menuBar()->addMenu(QStringLiteral("Soubor"));
        barMenu->addAction(QStringLiteral("Konec"));
        auto *popup = new QMenu(&window);
        popup->addAction(QStringLiteral("Nová položka"));
        window.show();
        QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(application);
        const auto children = [application] {
            QList<QObject *> objects;
            for (int i = 0; i < application->childCount(); ++i)
                objects << application->child(i)->object();
            return objects;
        };
        QVERIFY(!children().contains(popup));
        popup->popup(QPoint(10, 10));
        barMenu->popup(QPoint(50, 50));
        QVERIFY(children().contains(popup));
        QVERIFY(!children().contains(barMenu));
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(popup);
        QCOMPARE(menu->role(), QAccessible::PopupMenu);
        QCOMPARE(application->indexOfChild(menu), children().indexOf(popup));
        QCOMPARE(menu->child(0)->text(QAccessible::Name), QStringLiteral("Nová položka"));
        popup->hide();
        barMenu->hide();
        QVERIFY(!children().contains(popup));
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
