#include "platform/ui/dialogframe.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `check` on the real box while it is open, then closes it.
void whileShown(const std::function<void()> &show, const std::function<void(QWidget *)> &check)
{
    // Proves that the callback got through; without it, a box that never opened would let the test
    // pass with nothing checked.
    bool checked = false;
    // Must be queued before show(), which blocks until the box closes.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        // A failed QVERIFY inside check returns only from check, so the box is still closed below.
        check(box);
        checked = true;
        box->close();
    });
    show();
    QVERIFY(checked);
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationDisplayName(QStringLiteral("Velmorin")); }

    // Before the main window is on screen there is no window to centre on: the screen it is.
    void startUpBoxesAreCentredOnTheScreen_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("no owner") << false;
        QTest::newRow("an owner not yet shown") << true;
    }
    void startUpBoxesAreCentredOnTheScreen()
    {
        QFETCH(bool, owner);
        QWidget window;
        // Centring on this window instead would put the box near (439, 299).
        window.setGeometry(0, 0, 880, 600);
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        whileShown(
            [&] {
                MessageBox::message(
                    owner ? &window : nullptr,
                    QStringLiteral("Data file zbozi.dat read error (corrupted)..."));
            },
            [&](QWidget *box) {
                const QPoint off = box->frameGeometry().center() - centre;
                // Allows for rounding: an offset of (1, 1) sums to 2 and passes, (2, 1) sums to 3
                // and fails.
                QVERIFY2(off.manhattanLength() <= 2,
                         qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
            });
    }

    // A short text under a long title: the box is as wide as the whole title needs.
    void titleIsNeverShortened()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Přihlášení uživatele – velmi dlouhý titulek okna"));
        window.show();
        // The owner must really be on screen here, unlike in the start-up test.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        whileShown([&] { MessageBox::refuse(&window, QStringLiteral("Ne!")); },
                   [&](QWidget *box) {
                       QCOMPARE(box->windowTitle(), window.windowTitle());
                       QVERIFY(box->width() >= TitleWidth(window.windowTitle()));
                   });
    }

    // Enter answers the default button: Yes unless the question asks for No.
    void enterAnswersTheDefault_data()
    {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
    }
    void enterAnswersTheDefault()
    {
        QFETCH(int, defaultButton);
        QFETCH(bool, answer);
        bool answered = !answer;
        // whileShown() is not used because the key press itself has to end the box and supply the
        // answer.
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        answered = MessageBox::askYesNo(nullptr, QStringLiteral("Opravdu?"),
                                        QMessageBox::StandardButton(defaultButton));
        QCOMPARE(answered, answer);
    }

    // A question raised by the network opens its box and returns at once, with no event loop of
    // its own; the answer comes when the box is closed, and not at all once its context is gone.
    void laterQuestionDoesNotWait_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("contextGone");
        QTest::addColumn<int>("expected"); // -1: no answer
        QTest::newRow("Enter: the default No") << int(Qt::Key_Return) << false << 0;
        QTest::newRow("Y: Yes") << int(Qt::Key_Y) << false << 1;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 0;
        QTest::newRow("context gone first") << int(Qt::Key_Y) << true << -1;
    }
    void laterQuestionDoesNotWait()
    {
        QFETCH(int, key);
        QFETCH(bool, contextGone);
        QFETCH(int, expected);
        auto context = std::make_unique<QObject>();
        int answer = -1;
        MessageBox::askYesNoLater(
            nullptr, QStringLiteral("PC 03 byl restartován během sezení. Pokračovat v sezení?"),
            context.get(), [&answer](bool yes) { answer = yes; }, QMessageBox::No);
        QPointer<QWidget> box = QApplication::activeModalWidget();
        QVERIFY(box);
        QCOMPARE(answer, -1);
        if (contextGone) {
            context.reset();
            QTRY_VERIFY(!box);
        } else {
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QTest::keyClick(box, Qt::Key(key));
            QTRY_VERIFY(!box);
        }
        QCOMPARE(answer, expected);
    }

    void fixedFrame()
    {
        whileShown(
            [] { MessageBox::error(nullptr, QStringLiteral("Chyba")); },
            [](QWidget *box) {
                const Qt::WindowFlags flags = box->windowFlags();
                QVERIFY(flags & Qt::CustomizeWindowHint);
                // Fails if either flag is set, not just both.
                QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
                QVERIFY(flags & Qt::WindowCloseButtonHint);
                // Equal minimum and maximum sizes leave the user nothing to resize.
                QCOMPARE(box->minimumSize(), box->maximumSize());
            });
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
