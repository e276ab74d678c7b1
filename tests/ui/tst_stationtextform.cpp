#include "platform/ui/dialogframe.h"
#include "ui/stations/stationtextform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

// The message for a station's window: the whole title in the frame, a whole message of the
// link's length in sight, and nothing beyond that length.
class TestStationTextForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roomForTheTitleAndTheText()
    {
        TStationTextForm form(nullptr, QStringLiteral("PC 05"), 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Zpráva na stanici PC 05"));
        QVERIFY(form.width() >= TitleWidth(form.windowTitle()));
        QVERIFY(form.width() <= 800 && form.height() <= 560);
        auto *edit = form.findChild<QPlainTextEdit *>(QStringLiteral("E_Text"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("Text pro okno stanice PC 05"));
        QStringList words;
        for (int i = 0; i < 100; ++i)
            words << QStringLiteral("slov");
        edit->setPlainText(words.join(u' '));
        QCOMPARE(form.Text().size(), 499);
        QApplication::processEvents();
        QCOMPARE(edit->verticalScrollBar()->maximum(), 0);
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L_Count"))->text(),
                 QStringLiteral("499 / 500"));
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QCOMPARE(form.Text().size(), 500);
        QVERIFY(form.Text().endsWith(u'a'));
    }
};

QTEST_MAIN(TestStationTextForm)
#include "tst_stationtextform.moc"
