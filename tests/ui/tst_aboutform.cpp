/*
 * Drives the about dialog and its link label with synthetic events and reads the results back from
 * their widgets. The dialog is examined both as an object on the stack and through its modal
 * Execute, where a zero timer acts from inside the nested event loop. A click on the maker's link
 * ends in a recorder registered for mailto, so no mail program starts. The Czech settings are
 * pinned before the tests because the memory line is matched with a decimal comma.
 */
#include "core/about/abouttexts.h"
#include "testsupport.h"
#include "ui/about/aboutform.h"
#include "ui/about/urllabel.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The handler holds for the whole process and finds its slot by the name given as text, so
// renaming the slot means changing that string too. The destructor unregisters it before the
// recorder is gone.
class MailRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    MailRecorder() { QDesktopServices::setUrlHandler(u"mailto"_s, this, "open"); }
    ~MailRecorder() override { QDesktopServices::unsetUrlHandler(u"mailto"_s); }
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// Neither lookup is checked for null: the status bar and a label in it have to exist.
QString memoryLine(const QWidget &form)
{
    return form.findChild<QStatusBar *>(u"SB_Memory"_s)->findChild<QLabel *>()->text();
}

// sendEvent delivers at once and does not take the event over, so it can live on the stack and the
// colour can be read straight after the call.
void hover(QWidget *widget, bool enter)
{
    if (enter) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
}

} // namespace

class TestAboutForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    void captionAndMemoryLine()
    {
        TAboutForm form(nullptr);
        QCOMPARE(form.windowTitle(), u"O aplikaci Velmorin - verze "_s + VersionText());
        // Already there before the first tick of the timer.
        static const QRegularExpression line(
            u"^Volná fyzická paměť: \\d+,\\d\\d [KMG]B - celkem k dispozici: \\d+,\\d\\d [KMG]B$"_s);
        QVERIFY2(line.match(memoryLine(form)).hasMatch(), qPrintable(memoryLine(form)));
        auto *timer = form.findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 3500);
        QVERIFY(!form.findChild<QLabel *>(u"IMG_Left"_s)->pixmap().isNull());
    }

    // Each opening is a new dialog, gone once Escape has closed it.
    void escapeClosesEachFreshDialog()
    {
        QWidget owner;
        QList<QPointer<QWidget>> shown;
        for (int opening = 0; opening < 2; ++opening) {
            // Execute blocks until the dialog closes, so the key press has to be queued before it.
            QTimer::singleShot(0, &owner, [&] {
                QWidget *dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                shown << dialog;
                QVERIFY(!memoryLine(*dialog).isEmpty());
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            TAboutForm::Execute(&owner);
        }
        QCOMPARE(shown.size(), 2);
        // A QPointer turns null when its widget is deleted. The owner is still alive here, so its
        // destructor cannot be what deleted the dialogs.
        QVERIFY(shown.at(0).isNull() && shown.at(1).isNull());
        QVERIFY(owner.findChildren<TAboutForm *>().isEmpty());
    }

    void linkHoverAndCursor()
    {
        TURLLabel link(u"Tým"_s);
        link.setFontColor(Qt::blue);
        link.setHoverColor(QColor(0, 128, 0));
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link.alignment(), Qt::AlignCenter);
        hover(&link, true);
        QCOMPARE(link.fontColor(), QColor(0, 128, 0));
        hover(&link, false);
        QCOMPARE(link.fontColor(), QColor(Qt::blue));

        link.setEnabled(false);
        QCOMPARE(link.cursor().shape(), Qt::ArrowCursor);
        // A disabled link keeps its normal colour under the mouse.
        hover(&link, true);
        QCOMPARE(link.fontColor(), QColor(Qt::blue));
        hover(&link, false);
        link.setEnabled(true);
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
    }

    void makerLinkOpensMailMessage()
    {
        MailRecorder recorder;
        TAboutForm form(nullptr);
        form.show();
        auto *link = form.findChild<TURLLabel *>(u"URLL_Autor"_s);
        QCOMPARE(link->fontColor(), QColor(0, 0, 255));
        QCOMPARE(link->HoverColor(), QColor(0, 128, 0));
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(recorder.opened.size(), 1);
        const QUrl url = recorder.opened.first();
        QCOMPARE(url.scheme(), u"mailto"_s);
        QVERIFY(url.path().contains(u'@'));
        // Full decoding turns percent-encoded characters, such as a space sent as %20, back into
        // plain text before the comparison.
        QCOMPARE(QUrlQuery(url).queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                 u"Velmorin "_s + VersionText());
    }
};

QTEST_MAIN(TestAboutForm)
#include "tst_aboutform.moc"
