/*
 * Drives the settings dialog as a user would and checks what it shows and what it writes back. A
 * test fills a TSettings, opens the form on it, types or picks values, closes the form and then
 * reads the same TSettings, so the settings must be declared before the dialog and outlive it.
 * Dialog wraps the form with helpers that find an edit by object name, bring its page forward and
 * send it keys. UrlRecorder catches links that would otherwise go to the desktop. The tests share
 * no settings, so they don't depend on one another's results.
 */
#include "core/settings/settings.h"
#include "core/stations/tariff.h"
#include "platform/ui/validateedit.h"
#include "testsupport.h"
#include "ui/settings/settingsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the desktop's opener: records what would have been opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    // Refused schemes are listed too: a link that was opened by mistake is then caught and counted
    // instead of starting something on the desktop. "c" is what QUrl makes of a drive path, as
    // C:\x.exe parses with the drive letter as its scheme.
    static inline const QStringList Schemes{u"http"_s,       u"https"_s, u"file"_s,
                                            u"javascript"_s, u"c"_s,     u"mailto"_s};
    UrlRecorder()
    {
        // Handlers are registered for the whole process and called by method name through the
        // meta-object, so open() has to stay a slot (or be invokable) and keep its name and its
        // single QUrl argument.
        for (const QString &scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        // Takes back every scheme that was registered, so that no handler is left for this object
        // once the test row ends.
        for (const QString &scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// Fills in values that would not survive a trip through the edits. A form that wrote back its
// displayed text without any change by the user would alter them, and the comparison would show
// it.
void fill(TSettings &settings)
{
    settings.Stanic = 24;
    settings.DPH = 19.567;    // more decimals than the edit shows
    settings.Mena = u"EUR"_s; // longer than the edit takes
    settings.CenaFixed = -2.5;
    settings.TimeSlotLength = 900;
    settings.CenaTimeSlot = 0.125;
    settings.Web = u"www.example.cz"_s;
    settings.Telefon = u"+420 123"_s; // characters the edit would refuse
}

} // namespace

class TestSettingsForm : public QObject
{
    Q_OBJECT

    struct Dialog
    {
        // The form has no parent and lives exactly as long as this struct, so its widgets can
        // still be read after close().
        TSettingsForm form;
        explicit Dialog(TSettings &settings, bool sessionsRunning = false)
            : form(nullptr, settings, sessionsRunning)
        {}
        // The name must be that of an existing TValidateEdit: findChild gives null otherwise, and
        // the callers use the result unchecked.
        TValidateEdit *edit(const char *name)
        {
            return form.findChild<TValidateEdit *>(QString::fromLatin1(name));
        }
        // Shown and active, as the modal dialog would be, on the edit's page.
        void focus(TValidateEdit *edit)
        {
            // The order matters: a widget takes the keyboard focus only when its window is active
            // and its page is the current one. A failing QVERIFY here returns from this helper
            // only, so the calling test goes on with the failure recorded.
            form.show();
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            auto *pages = form.findChild<QTabWidget *>(u"PG_Nastaveni"_s);
            // Works only while the edit is a direct child of its tab page; inside a group box,
            // parentWidget() would not be a page.
            pages->setCurrentWidget(edit->parentWidget());
            edit->setFocus(Qt::TabFocusReason);
            QVERIFY(edit->hasFocus());
        }
        void type(TValidateEdit *edit, const QString &keys)
        {
            focus(edit);
            // With everything selected, the first accepted character replaces the old text. Empty
            // keys would therefore leave the old text in place.
            edit->selectAll();
            // Character by character: keyClicks takes Latin-1 only.
            for (QChar ch : keys)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    };

private Q_SLOTS:
    // Runs once before the other tests; the texts expected below are written with a decimal comma.
    void initTestCase() { PinCzechRegionalSettings(); }

    void openAndCloseKeepsEverything()
    {
        TSettings settings;
        fill(settings);
        // The rate is shown rounded, 19,57, yet after closing it must still be 19.567: an
        // untouched field keeps its stored value, not its text.
        Dialog dialog(settings);
        QCOMPARE(dialog.form.windowTitle(), u"Možnosti nastavení"_s);
        QCOMPARE(dialog.edit("JVVE_DPH")->text(), u"19,57"_s);
        QCOMPARE(dialog.form.findChild<QLabel *>(u"L_TSCost"_s)->text(),
                 u"Cena časového okna               EUR"_s);
        QCOMPARE(dialog.form.findChild<QLabel *>(u"L_FixedCost"_s)->text(),
                 u"Pevná sazba při zahájení sezení               EUR"_s);
        QCOMPARE(dialog.form.findChild<QTabWidget *>(u"PG_Nastaveni"_s)->currentIndex(), 0);
        dialog.form.show();
        dialog.form.close();

        // The expectation comes from the same fill(), so a value changed there needs no change in
        // the comparisons; a field added there needs a comparison of its own.
        TSettings expected;
        fill(expected);
        QCOMPARE(settings.Stanic, expected.Stanic);
        QCOMPARE(settings.DPH, expected.DPH);
        QCOMPARE(settings.Mena, expected.Mena);
        QCOMPARE(settings.CenaFixed.load(), expected.CenaFixed.load());
        QCOMPARE(settings.TimeSlotLength.load(), expected.TimeSlotLength.load());
        QCOMPARE(settings.CenaTimeSlot.load(), expected.CenaTimeSlot.load());
        QCOMPARE(settings.Web, expected.Web);
        QCOMPARE(settings.Telefon, expected.Telefon);
    }

    // The receipt page shows the stored choices, a chosen printer that is gone among them, and
    // gives back what was changed; a header line takes Windows-1250 text only.
    // Every tab reads whole, the dialog fits an 800 x 600 screen, and every field is named by
    // its caption, the currency in it.
    void tabsReadableAndFieldsNamed()
    {
        TSettings settings;
        fill(settings);
        Dialog dialog(settings);
        TSettingsForm &form = dialog.form;
        form.show();
        auto *tabs = form.findChild<QTabWidget *>(QStringLiteral("PG_Nastaveni"));
        QTabBar *bar = tabs->tabBar();
        QCOMPARE(bar->count(), 7);
        for (int i = 0; i < bar->count(); ++i) {
            // A tab must be at least as wide as its text, or the text would be cut, and must end
            // inside the form, or the bar would have to scroll.
            const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
            QVERIFY2(bar->tabRect(i).width() >= text, qPrintable(bar->tabText(i)));
            QVERIFY2(bar->tabRect(i).right() < form.width(), qPrintable(bar->tabText(i)));
        }
        // width() and height() leave out the window frame; 560 instead of 600 leaves 40 pixels of
        // height for it.
        QVERIFY(form.width() <= 800 && form.height() <= 560);
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("JVVE_DPH"))->accessibleName(),
                 QStringLiteral("Sazba DPH: %"));
        QCOMPARE(form.findChild<QWidget *>(QStringLiteral("JVVE_TSCost"))->accessibleName(),
                 QStringLiteral("Cena časového okna EUR"));
        // findChildren goes through all levels, so the inner line of an editable combo box turns
        // up as well and is skipped.
        for (QWidget *field : form.findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(field) && field->parentWidget() &&
                qobject_cast<QComboBox *>(field->parentWidget()))
                continue; // the line of a combo box is the box
            // A "%s" left in a name means that the currency was not put into the caption.
            if (qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field))
                QVERIFY2(!field->accessibleName().isEmpty() &&
                             !field->accessibleName().contains(u"%s"),
                         qPrintable(field->objectName()));
        }
    }

    // Two dialogs are opened in turn on the same settings: the first is closed untouched and must
    // change nothing, the second changes each choice.
    void receiptPage()
    {
        TSettings settings;
        settings.ReceiptPrint = TReceiptPrint::Ask;
        settings.ReceiptPrinter = u"Vyřazená tiskárna"_s;
        settings.ReceiptPaper = TReceiptPaper::A4;
        settings.ReceiptHeader = {u"Kavárna"_s, u"Dlouhá 5"_s, u"DIČ CZ1"_s};
        {
            Dialog dialog(settings);
            auto combo = [&](const char *name) {
                return dialog.form.findChild<QComboBox *>(QString::fromLatin1(name));
            };
            QCOMPARE(combo("CB_ReceiptPrint")->currentText(), u"na dotaz"_s);
            QCOMPARE(combo("CB_ReceiptPrinter")->currentText(), u"Vyřazená tiskárna"_s);
            QCOMPARE(combo("CB_ReceiptPaper")->currentText(), u"A4"_s);
            // The edits are numbered from 1 and the stored lines from 0, so ReceiptHeader2 shows
            // ReceiptHeader[1].
            QCOMPARE(dialog.edit("JVVE_ReceiptHeader2")->text(), u"Dlouhá 5"_s);
            dialog.form.show();
            dialog.form.close();
        }
        QCOMPARE(settings.ReceiptPrint, TReceiptPrint::Ask);
        QCOMPARE(settings.ReceiptPrinter, u"Vyřazená tiskárna"_s);
        QCOMPARE(settings.ReceiptPaper, TReceiptPaper::A4);
        QCOMPARE(settings.ReceiptHeader[2], u"DIČ CZ1"_s);

        Dialog dialog(settings);
        // Item positions are part of what is tested: print choice 2 is Always, printer 0 is stored
        // as an empty name, and paper 0 is Roll58.
        dialog.form.findChild<QComboBox *>(u"CB_ReceiptPrint"_s)->setCurrentIndex(2);
        dialog.form.findChild<QComboBox *>(u"CB_ReceiptPrinter"_s)->setCurrentIndex(0);
        dialog.form.findChild<QComboBox *>(u"CB_ReceiptPaper"_s)->setCurrentIndex(0);
        dialog.type(dialog.edit("JVVE_ReceiptHeader1"), u"Čajovna ✓"_s);
        dialog.form.close();
        QCOMPARE(settings.ReceiptPrint, TReceiptPrint::Always);
        QVERIFY(settings.ReceiptPrinter.isEmpty());
        QCOMPARE(settings.ReceiptPaper, TReceiptPaper::Roll58);
        // The check mark has no place in Windows-1250 and is refused; the space typed before it
        // stays.
        QCOMPARE(settings.ReceiptHeader[0], u"Čajovna "_s);
    }

    // The VAT page and the seller: shown as stored, given back as changed; a rates list that does
    // not read as rates leaves the rates as they were.
    void vatAndSellerPages()
    {
        TSettings settings;
        settings.DphSazby = {21.0, 12.0};
        settings.ZaokrouhleniHotovosti = TCashRounding::Half;
        {
            Dialog dialog(settings);
            QCOMPARE(dialog.edit("JVVE_Sazby")->text(), u"21;12"_s);
            QCOMPARE(dialog.form.findChild<QComboBox *>(u"CB_Zaokrouhleni"_s)->currentText(),
                     u"0,50"_s);
            // Boxes are set directly, while type() brings each edit's page forward itself, so the
            // changes may lie on different pages.
            dialog.form.findChild<QCheckBox *>(u"ChB_PodlePolozek"_s)->setChecked(true);
            dialog.form.findChild<QComboBox *>(u"CB_Zaokrouhleni"_s)->setCurrentIndex(1);
            dialog.type(dialog.edit("JVVE_Sazby"), u"21;12;0"_s);
            dialog.type(dialog.edit("JVVE_Nazev"), u"Kavárna U Čápa s.r.o."_s);
            dialog.type(dialog.edit("JVVE_DIC"), u"CZ12345678"_s);
            dialog.form.close();
        }
        QVERIFY(settings.DphPodlePolozek);
        // A rate of 0 is a rate like the others and is kept, in the order typed.
        QCOMPARE(settings.DphSazby, (std::vector<double>{21.0, 12.0, 0.0}));
        QCOMPARE(settings.ZaokrouhleniHotovosti, TCashRounding::Whole);
        QCOMPARE(settings.Prodejce.Nazev, u"Kavárna U Čápa s.r.o."_s);
        QCOMPARE(settings.Prodejce.DIC, u"CZ12345678"_s);
        QVERIFY(!settings.Neplatce);

        Dialog dialog(settings);
        // One part that is not a number rejects the whole list: 21 is not taken on its own, and
        // the three earlier rates stay. The box ticked in the same dialog is still stored.
        dialog.type(dialog.edit("JVVE_Sazby"), u"21;dvanáct"_s);
        dialog.form.findChild<QCheckBox *>(u"ChB_Neplatce"_s)->setChecked(true);
        dialog.form.close();
        QCOMPARE(settings.DphSazby, (std::vector<double>{21.0, 12.0, 0.0}));
        QVERIFY(settings.Neplatce);
    }

    // A new number of stations is told to wait for the next start; typed back, the note goes.
    // Its room is kept, so the dialog does not change size, and it is wholly inside the page.
    void stationCountWaitsForTheNextStart()
    {
        TSettings settings;
        fill(settings);
        Dialog dialog(settings);
        auto *note = dialog.form.findChild<QLabel *>(u"L_StanicNote"_s);
        QVERIFY(note);
        // Typing the VAT rate first shows the dialog, so the size taken next is that of a laid-out
        // window, and proves that changing another field doesn't bring up the note.
        dialog.type(dialog.edit("JVVE_DPH"), u"20"_s);
        QVERIFY(!note->isVisible());
        const QSize size = dialog.form.size();
        dialog.type(dialog.edit("JVVE_Stanic"), u"30"_s);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), u"Změna počtu stanic se projeví při příštím spuštění programu."_s);
        QVERIFY(note->parentWidget()->rect().contains(note->geometry()));
        // The text wraps, so the label must be as high as its text needs at the present width, or
        // the last line would be cut.
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        QCOMPARE(dialog.form.size(), size);
        // 24 is the number from fill(): the note depends on the difference from the stored count,
        // not on the edit having been touched.
        dialog.type(dialog.edit("JVVE_Stanic"), u"24"_s);
        QVERIFY(!note->isVisible());
    }

    // Typed values are brought within their limits, whichever way the dialog is closed.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("close");
        // Numbers out of range are moved to the nearest limit: 99 becomes 64, and 0 becomes 1.
        QTest::newRow("99 stations") << "JVVE_Stanic"_ba << u"99"_s << u"64"_s << u"button"_s;
        QTest::newRow("0 stations") << "JVVE_Stanic"_ba << u"0"_s << u"1"_s << u"escape"_s;
        // Refused characters are dropped as they are typed, before any limit applies: the third
        // digit of 123 never gets in, so the result is 12 and not 64.
        QTest::newRow("stations take 2 digits")
            << "JVVE_Stanic"_ba << u"123"_s << u"12"_s << u"button"_s;
        QTest::newRow("VAT above 100") << "JVVE_DPH"_ba << u"150"_s << u"100,00"_s << u"button"_s;
        QTest::newRow("VAT takes no sign") << "JVVE_DPH"_ba << u"-5"_s << u"5,00"_s << u"escape"_s;
        QTest::newRow("slot of 0 seconds") << "JVVE_TSLength"_ba << u"0"_s << u"1"_s << u"button"_s;
        // The digit and both signs are refused, K and č fill the two places, and X comes too late.
        QTest::newRow("currency: letters, 2 at most")
            << "JVVE_Mena"_ba << u"K1$č€X"_s << u"Kč"_s << u"button"_s;
        QTest::newRow("telephone: letters and digits")
            << "JVVE_Phone"_ba << u"+420 123-45 ext9"_s << u"42012345ext9"_s << u"escape"_s;
        QTest::newRow("web: 32 characters")
            << "JVVE_Web"_ba << QString(40, u'w') << QString(32, u'w') << u"button"_s;
    }
    void limits()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, close);
        TSettings settings;
        Dialog dialog(settings);
        TValidateEdit *field = dialog.edit(edit.constData());
        dialog.type(field, typed);
        if (close == u"escape") {
            // Esc in an edit takes back its typing; Esc elsewhere closes the dialog.
            QTabBar *tabs = dialog.form.findChild<QTabWidget *>(u"PG_Nastaveni"_s)->tabBar();
            tabs->setFocus(Qt::TabFocusReason);
            QTest::keyClick(tabs, Qt::Key_Escape);
        } else {
            // The edit still has the focus here, so closing must bring the value within its limits
            // without a prior move to another control.
            dialog.form.close();
        }
        QVERIFY(!dialog.form.isVisible());
        QCOMPARE(field->text(), shown);

        // Built after closing, with each setting written the way its edit shows it. A row for
        // another edit needs an entry here, as a missing key gives an empty string.
        const QMap<QByteArray, QString> written{
            {"JVVE_Stanic", QString::number(settings.Stanic)},
            {"JVVE_DPH", FormatFixed(settings.DPH)},
            {"JVVE_TSLength", QString::number(settings.TimeSlotLength)},
            {"JVVE_Mena", settings.Mena},
            {"JVVE_Phone", settings.Telefon},
            {"JVVE_Web", settings.Web}};
        QCOMPARE(written.value(edit), shown);
    }

    void enterMovesToTheNextControl()
    {
        TSettings settings;
        Dialog dialog(settings);
        dialog.type(dialog.edit("JVVE_Stanic"), u"10"_s);
        // Return is the main key and Enter, below, the one on the keypad; both must move on, and
        // neither may close the dialog.
        QTest::keyClick(dialog.edit("JVVE_Stanic"), Qt::Key_Return);
        QVERIFY(dialog.edit("JVVE_DPH")->hasFocus());
        QVERIFY(dialog.form.isVisible());
        QTest::keyClick(dialog.edit("JVVE_DPH"), Qt::Key_Enter);
        QVERIFY(dialog.edit("JVVE_Mena")->hasFocus());
        dialog.form.close();
        QCOMPARE(settings.Stanic, 10);
    }

    // The clocks price with the settings at every cycle, so the next one uses the new tariff.
    void newTariffReachesRunningSession()
    {
        TSettings settings;
        // TDateTime counts days, so this is 1000.5 seconds. The half second keeps rounding from
        // dropping the time just below a slot boundary.
        const TDateTime running = 1000.5 / 86400.0;
        QCOMPARE(InternetPrice(running, settings), 15.0 + 15.0);
        Dialog dialog(settings);
        dialog.type(dialog.edit("JVVE_TSCost"), u"2,5"_s);
        dialog.type(dialog.edit("JVVE_TSLength"), u"100"_s);
        dialog.type(dialog.edit("JVVE_FixedCost"), u"-1"_s);
        dialog.form.close();
        // Ten whole slots of 100 s fit into 1000.5 s and the begun eleventh adds nothing: -1 + 10
        // * 2.5 = 24. The fixed price may be negative.
        QCOMPARE(InternetPrice(running, settings), -1.0 + 10 * 2.5);
    }

    // With a session running the tariff page says that a change reprices it; the note lies
    // inside the page.
    void tariffNoteWhileSessionsRun_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("sessions running") << true;
        QTest::newRow("none running") << false;
    }
    void tariffNoteWhileSessionsRun()
    {
        QFETCH(bool, running);
        TSettings settings;
        Dialog dialog(settings, running);
        auto *note = dialog.form.findChild<QLabel *>(u"L_TarifNote"_s);
        QVERIFY(note);
        QCOMPARE(note->text(), u"Změna tarifu platí i pro běžící sezení."_s);
        QCOMPARE(note->parentWidget()->objectName(), u"TS_Uctovani"_s);
        // The tariff page must be in front before visibility is checked: a label on a hidden page
        // is never visible, and the test would not tell the two rows apart.
        dialog.focus(dialog.edit("JVVE_TSCost"));
        QCOMPARE(note->isVisible(), running);
        QVERIFY(note->parentWidget()->rect().contains(note->geometry()));
        dialog.form.close();
    }

    void webDoubleClick_data()
    {
        QTest::addColumn<QString>("web");
        // An empty string means that nothing may be opened.
        QTest::addColumn<QString>("opened");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no scheme") << u"www.example.cz/menu"_s << u"http://www.example.cz/menu"_s;
        // QUrl alone would read "example.cz" as the scheme here, so a host with a port has to be
        // told from a real scheme.
        QTest::newRow("host and port") << u"example.cz:8080"_s << u"http://example.cz:8080"_s;
        QTest::newRow("https") << u"HTTPS://example.cz"_s << u"https://example.cz"_s;
        QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("program path") << u"/usr/bin/xterm"_s << QString();
        QTest::newRow("drive path") << u"C:\\x.exe"_s << QString();
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("mail") << u"mailto:a@example.cz"_s << QString();
    }
    void webDoubleClick()
    {
        QFETCH(QString, web);
        QFETCH(QString, opened);
        UrlRecorder recorder;
        TSettings settings;
        settings.Web = web;
        Dialog dialog(settings);
        dialog.focus(dialog.edit("JVVE_Web"));
        QTest::mouseDClick(dialog.edit("JVVE_Web"), Qt::LeftButton);
        // Checks the count first: one double click opens the link once, or not at all.
        QCOMPARE(recorder.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(recorder.opened.first().toString(), opened);
    }

    void ownerRepaintedAfterClosing()
    {
        TSettings settings;
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        class Counter : public QObject
        {
        public:
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Adds 1 for a paint event and 0 for others; returning false lets the event go on
                // to the owner.
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        owner.installEventFilter(&counter);
        {
            TSettingsForm form(&owner, settings);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // Lets paints caused by opening the form happen before the counter is cleared, so that
            // what is counted afterwards comes from closing.
            QCoreApplication::processEvents();
            counter.paints = 0;
            form.close();
        }
        // The repaint arrives through the event loop, so this waits for it instead of checking
        // once. The form is already destroyed by then.
        QTRY_VERIFY(counter.paints > 0);
    }
};

// Supplies main() with an application object and runs the private slots. The .moc include after it
// is needed because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
