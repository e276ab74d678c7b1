/*
 * Checks what becomes of an exception thrown inside an event handler. Guarded stops it around a
 * single handler, the application object stops what a widget's own event function lets out, and a
 * modal dialog shows the report. For the first two tests init installs a responder that collects
 * the reports in m_reports, so no dialog opens; the dialog test takes the responder out again to
 * get the real dialog. The event test rests on VelmorinApplication, which is why main builds the
 * application itself instead of leaving that to a QTEST macro.
 */
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/velmorinapplication.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

// Exported with a plain name, so that the back-trace can be checked for it.
extern "C" [[gnu::noinline]] void raiseListIndexError(int index)
{
    // The index in the text tells which throw a report came from: the tests use 5, 7 and 9, one
    // number for each of them.
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

namespace {

// A widget whose own event handler throws: what the last net is for.
class Faulty : public QWidget
{
public:
    // QEvent::User is the first type value Qt leaves to applications, so the events Qt itself
    // sends to the widget do not throw.
    static constexpr QEvent::Type Fault = QEvent::User;
    bool event(QEvent *event) override
    {
        if (event->type() == Fault)
            raiseListIndexError(7);
        return QWidget::event(event);
    }
};

} // namespace

class TestExceptionReporter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void guardedHandlerReportsAndGoesOn();
    void applicationIsTheLastNet();
    void dialogShowsReportAndCopiesIt();

private:
    QList<ExceptionReport> m_reports;
};

void TestExceptionReporter::init()
{
    m_reports.clear();
    // The lambda captures the test object, so the responder must not outlive it; cleanup takes it
    // out after each test.
    ExceptionReporter::setResponder(
        [this](const ExceptionReport &report) { m_reports.append(report); });
}

void TestExceptionReporter::cleanup()
{
    ExceptionReporter::setResponder({});
}

void TestExceptionReporter::guardedHandlerReportsAndGoesOn()
{
    QPushButton button;
    int finished = 0;
    connect(&button, &QPushButton::clicked, this, [&] {
        // The increment stands after the throw, so finished stays 0 as long as the exception cuts
        // the function short.
        Guarded([&] {
            raiseListIndexError(5);
            ++finished;
        });
    });
    button.click();

    QCOMPARE(m_reports.size(), 1);
    const ExceptionReport &report = m_reports.first();
    QCOMPARE(report.typeName, u"std::out_of_range"_s);
    QCOMPARE(report.message, u"List index out of bounds (5)"_s);
    QVERIFY(report.details.contains(u"Exception class: std::out_of_range"_s));
    QVERIFY(report.details.contains(u"List index out of bounds (5)"_s));
    QVERIFY2(report.details.contains(u"where it was thrown"_s), qPrintable(report.details));
    QVERIFY2(report.details.contains(u"raiseListIndexError"_s), qPrintable(report.details));
    QVERIFY(report.details.contains(u"System:\n  Linux"_s));
    QVERIFY(report.details.contains(u"libQt6Core.so"_s));
    QCOMPARE(finished, 0);

    // The program goes on: the next click is handled, and reported again.
    button.click();
    QCOMPARE(m_reports.size(), 2);
    // Guarded returns true for a function that runs to its end. This increment is the first one
    // reached, so finished goes from 0 to 1.
    QVERIFY(Guarded([&] { ++finished; }));
    QCOMPARE(finished, 1);
}

void TestExceptionReporter::applicationIsTheLastNet()
{
    Faulty widget;
    QEvent direct(Faulty::Fault);
    // sendEvent delivers at once and leaves ownership with the caller, so the event may live on
    // the stack. The throw must be caught before sendEvent returns, or the test would end here.
    QCoreApplication::sendEvent(&widget, &direct);
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(m_reports.last().message, u"List index out of bounds (7)"_s);

    // postEvent takes ownership, so this event must come from the heap. It throws only when
    // processEvents delivers it.
    QCoreApplication::postEvent(&widget, new QEvent(Faulty::Fault));
    QCoreApplication::processEvents();
    QCOMPARE(m_reports.size(), 2);
    QCOMPARE(m_reports.last().typeName, u"std::out_of_range"_s);
}

void TestExceptionReporter::dialogShowsReportAndCopiesIt()
{
    ExceptionReporter::setResponder({});
    QString title, message, details;
    bool detailsHiddenFirst = false;
    // click() below blocks in the dialog's own event loop, so this inspection is queued beforehand
    // and runs inside that loop. What it finds is copied to locals and compared after the dialog
    // has closed, because a failing check in here would leave the dialog open.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        message = dialog->findChild<QLabel *>(u"message"_s)->text();
        auto *view = dialog->findChild<QPlainTextEdit *>(u"details"_s);
        // Read before the loop below clicks the Details button, which is expected to unfold the
        // view.
        detailsHiddenFirst = view->isHidden();
        QPushButton *ok = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == u"&Details"_s)
                button->click();
            if (button->text() == u"&OK"_s)
                ok = button;
        }
        if (!view->isHidden())
            details = view->toPlainText();
        // Emptied first, so that the comparison at the end proves that Ctrl+C copied the report.
        QGuiApplication::clipboard()->clear();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("report dialog not active");
        QTest::keyClick(dialog, Qt::Key_C, Qt::ControlModifier);
        if (ok)
            ok->click();
    });
    // Should the dialog not be found, it must not block the test.
    QTimer::singleShot(10000, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });

    QPushButton button;
    connect(&button, &QPushButton::clicked, this, [] { Guarded([] { raiseListIndexError(9); }); });
    button.click();

    QCOMPARE(title, u"Velmorin - application error"_s);
    QCOMPARE(message, u"List index out of bounds (9)"_s);
    QVERIFY(detailsHiddenFirst);
    QVERIFY(details.startsWith(u"Exception class: std::out_of_range\n"_s));
    QCOMPARE(QGuiApplication::clipboard()->text(), details);
}

int main(int argc, char **argv)
{
    VelmorinApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(u"Velmorin"_s);
    TestExceptionReporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exceptionreporter.moc"
