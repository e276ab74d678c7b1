#include "platform/ui/composeinputchoice.h"
#include "platform/ui/composeinputcontext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#include <xkbcommon/xkbcommon-keysyms.h>

Q_IMPORT_PLUGIN(ComposeInputPlugin)

// Dead keys and the compose key through the program's input context, chosen as on X11 by
// QT_IM_MODULE; each key goes to the context first and on to the field unless it is held back,
// as the platform passes keys on.
class TestComposeInputContext : public QObject
{
    Q_OBJECT

    QPlatformInputContext *context() const
    {
        return QGuiApplicationPrivate::platformIntegration()->inputContext();
    }

    static bool shownActive(QWidget &widget)
    {
        widget.show();
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }

    // Types the keysyms into the focused widget; a letter's text is the keysym's character.
    QString type(QWidget *target, const QList<int> &keysyms)
    {
        QString held;
        for (const int keysym : keysyms) {
            const QString text = keysym < 0x80 ? QString(QChar(keysym)) : QString();
            QKeyEvent press(QEvent::KeyPress, keysym < 0x80 ? QChar(keysym).toUpper().unicode() : 0,
                            Qt::NoModifier, 0, quint32(keysym), 0, text);
            const bool filtered = context()->filterEvent(&press);
            held += filtered ? QLatin1Char('+') : QLatin1Char('-');
            if (!filtered)
                QCoreApplication::sendEvent(target, &press);
        }
        return held;
    }

private Q_SLOTS:
    void chosenByTheModuleVariable() { QVERIFY(qobject_cast<ComposeInputContext *>(context())); }

    void sequences_data()
    {
        QTest::addColumn<QList<int>>("keysyms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("held");
        QTest::newRow("dead acute, e") << QList<int>{XKB_KEY_dead_acute, XKB_KEY_e}
                                       << QStringLiteral("é") << QStringLiteral("++");
        QTest::newRow("dead caron, c") << QList<int>{XKB_KEY_dead_caron, XKB_KEY_c}
                                       << QStringLiteral("č") << QStringLiteral("++");
        QTest::newRow("dead abovering, u") << QList<int>{XKB_KEY_dead_abovering, XKB_KEY_u}
                                           << QStringLiteral("ů") << QStringLiteral("++");
        QTest::newRow("compose key, o, c") << QList<int>{XKB_KEY_Multi_key, XKB_KEY_o, XKB_KEY_c}
                                           << QStringLiteral("©") << QStringLiteral("+++");
        QTest::newRow("plain letters pass")
            << QList<int>{XKB_KEY_a, XKB_KEY_b} << QStringLiteral("ab") << QStringLiteral("--");
        // A key that ends no sequence breaks it off and is typed as it is.
        QTest::newRow("dead acute, x") << QList<int>{XKB_KEY_dead_acute, XKB_KEY_x}
                                       << QStringLiteral("x") << QStringLiteral("+-");
        QTest::newRow("after a broken sequence")
            << QList<int>{XKB_KEY_dead_acute, XKB_KEY_x, XKB_KEY_dead_acute, XKB_KEY_a}
            << QStringLiteral("xá") << QStringLiteral("+-++");
    }

    void sequences()
    {
        QFETCH(QList<int>, keysyms);
        QFETCH(QString, text);
        QFETCH(QString, held);
        QLineEdit field;
        QVERIFY(shownActive(field));
        QCOMPARE(type(&field, keysyms), held);
        QCOMPARE(field.text(), text);
    }

    // A password field takes dead keys too: staff's passwords may have accents.
    void passwordField()
    {
        QLineEdit field;
        field.setEchoMode(QLineEdit::Password);
        QVERIFY(shownActive(field));
        type(&field, {XKB_KEY_dead_acute, XKB_KEY_e, XKB_KEY_7});
        QCOMPARE(field.text(), QStringLiteral("é7"));
    }

    // Focus moving on or a reset drops a begun sequence.
    void resetDropsTheSequence()
    {
        QLineEdit field;
        QVERIFY(shownActive(field));
        type(&field, {XKB_KEY_dead_acute});
        context()->reset();
        type(&field, {XKB_KEY_e});
        QCOMPARE(field.text(), QStringLiteral("e"));
    }

    // A widget that takes no text gets its keys untouched.
    void noTextNoComposing()
    {
        QPushButton button;
        QVERIFY(shownActive(button));
        QCOMPARE(type(&button, {XKB_KEY_dead_acute, XKB_KEY_e}), QStringLiteral("--"));
    }

    // The first key may come before the table has been read: it waits for it.
    void firstKeyWaitsForTheTable()
    {
        ComposeInputContext fresh;
        QLineEdit field;
        QVERIFY(shownActive(field));
        fresh.setFocusObject(&field);
        QKeyEvent deadAcute(QEvent::KeyPress, Qt::Key_Dead_Acute, Qt::NoModifier, 0,
                            XKB_KEY_dead_acute, 0);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, 0, XKB_KEY_e, 0,
                    QStringLiteral("e"));
        QVERIFY(fresh.filterEvent(&deadAcute));
        QVERIFY(fresh.filterEvent(&e));
        QCOMPARE(field.text(), QStringLiteral("é"));
    }

    // Until the table is read no sequence has begun: a key that types no text cannot begin one
    // and passes at once; the first that may begin one has the table read.
    void keysTypingNoTextDoNotWait_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keysym");
        QTest::addColumn<QString>("text");
        QTest::newRow("Return") << int(Qt::Key_Return) << XKB_KEY_Return << QStringLiteral("\r");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << XKB_KEY_Tab << QStringLiteral("\t");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << XKB_KEY_Escape << QStringLiteral("\x1b");
        QTest::newRow("Left") << int(Qt::Key_Left) << XKB_KEY_Left << QString();
        QTest::newRow("F1") << int(Qt::Key_F1) << XKB_KEY_F1 << QString();
    }

    void keysTypingNoTextDoNotWait()
    {
        QFETCH(int, key);
        QFETCH(int, keysym);
        QFETCH(QString, text);
        ComposeInputContext fresh;
        QLineEdit field;
        QVERIFY(shownActive(field));
        fresh.setFocusObject(&field);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 0, quint32(keysym), 0, text);
        QVERIFY(!fresh.filterEvent(&press));
        QVERIFY(!fresh.tableRead());
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0, XKB_KEY_a, 0,
                    QStringLiteral("a"));
        QVERIFY(!fresh.filterEvent(&a));
        QVERIFY(fresh.tableRead());
    }

    // Outside X11, or when an input method is named, the choice is left to Qt; it is undone.
    void choiceOnlyOnX11()
    {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray module = qgetenv("QT_IM_MODULE");
        qunsetenv("QT_IM_MODULE");
        qputenv("QT_QPA_PLATFORM", "xcb");
        {
            ComposeInputChoice choice;
            QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("velmorin-compose"));
            choice.applicationMade();
            QVERIFY(!qEnvironmentVariableIsSet("QT_IM_MODULE"));
        }
        qputenv("QT_QPA_PLATFORM", "wayland");
        {
            ComposeInputChoice choice;
            QVERIFY(!qEnvironmentVariableIsSet("QT_IM_MODULE"));
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_IM_MODULE", "ibus");
        {
            ComposeInputChoice choice;
            QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("ibus"));
        }
        QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("ibus"));
        qputenv("QT_QPA_PLATFORM", platform);
        qputenv("QT_IM_MODULE", module);
    }
};

int main(int argc, char *argv[])
{
    // As the program chooses it on X11; the offscreen platform takes the module named.
    qputenv("QT_IM_MODULE", "velmorin-compose");
    QApplication app(argc, argv);
    TestComposeInputContext test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_composeinputcontext.moc"
