/*
 * Drives the EET desk, the settlement wait, the settings page and the report window against a
 * service that the fixture runs, and checks what reaches the journal, the service and the widgets.
 * A sale goes through Register into the folder's journal, then to the service, and its POK comes
 * back later through the event loop, so the tests wait for signals or poll. Each test has
 * temporary folders of its own; the service, its answering mode, the messages it has kept and the
 * sale counter are shared by them all. A test that needs a certain answer sets the mode before it
 * registers.
 */
#include "core/eet/eetfields.h"
#include "core/settlement/billrecord.h"
#include "eet/eetcertificate.h"
#include "eet/eetservicefixture.h"
#include "testsupport.h"
#include "ui/eet/eetdesk.h"
#include "ui/eet/eetsettlementwait.h"
#include "ui/report/eetreportform.h"
#include "ui/settings/eetpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

// One object serves the whole run, so its members outlive the single tests. The certificates and
// the service have to be ready before settings() or importInto() is of use, which initTestCase
// sees to.
class TestEetDesk : public QObject
{
    Q_OBJECT

    EetServiceFixture m_service;
    // Raised before each use and never set back, so no two tests give the shared service the same
    // number. Counting messages by number, as startRegistersBillsTheJournalLacks does, relies on
    // that.
    int m_sales = 0;

    // A complete setup with EET on; a test copies it and changes the one field it is about. The
    // address and the CA file are asked of the service at each call, and the DIC is the one the
    // fixture's certificate carries.
    TEetSettings settings() const
    {
        TEetSettings s;
        s.Zapnuto = true;
        s.DIC = EetServiceFixture::Eic;
        s.Provozovna = u"11"_s;
        s.Adresa = m_service.address();
        s.CA = m_service.caFile();
        return s;
    }

    // The default time is taken anew at each call. The counter is padded to six digits, so the
    // first sale of a run would be 2027-000001, and the amount is in hundredths: 4150 is sent as
    // 41.50.
    TEetSale sale(QDateTime when = QDateTime::currentDateTime())
    {
        return {u"2027-%1"_s.arg(++m_sales, 6, 10, QLatin1Char('0')), when, 4150, {}, {}};
    }

    // A desk that is to send from a folder gets its certificate here first, before it is
    // constructed. Only success or failure comes back, for QVERIFY; the reason of a failure is
    // dropped.
    bool importInto(const QString &folder)
    {
        return ImportEetCertificate(ReadBytes(m_service.path(u"till.p12"_s)),
                                    EetServiceFixture::Password, folder)
            .ok();
    }

private slots:
    // Certificates come before the start, as the service is reached through the CA file made with
    // them. A failed check here makes Qt Test skip all the tests below.
    void initTestCase()
    {
        QVERIFY(m_service.makeCertificates());
        m_service.setMode("pok");
        QVERIFY(m_service.start());
    }

    // Everything but the switch is filled in, so only Zapnuto can be what keeps the desk quiet. No
    // certificate is imported, because the folder has to be empty for the check that the desk
    // writes nothing into it.
    void offChangesNothing()
    {
        QTemporaryDir folder;
        QMainWindow window;
        TEetSettings off = settings();
        off.Zapnuto = false;
        TEetDesk desk(folder.path(), off);
        desk.AttachStatusBar(window.statusBar());
        QMenu menu;
        desk.AttachReportMenu(&menu, &window);
        const TEetDesk::TRegistration registered = desk.Register(sale());
        // Key and error are both empty: with EET off a sale is neither registered nor refused, and
        // the caller has nothing to wait for or to report.
        QVERIFY(registered.key.isEmpty());
        QVERIFY(registered.error.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(!window.statusBar()->findChild<QLabel *>(u"SB_EET"_s));
        QVERIFY(menu.actions().isEmpty());
        QVERIFY(desk.findChildren<QTimer *>().isEmpty()); // off, nothing wakes
        QCOMPARE(desk.StatusText(), QString());
    }

    // A bill that bills.csv holds and a kill kept from the EET journal is registered at the next
    // start as a sale never sent, once; one settled before EET was turned on is left alone.
    void startRegistersBillsTheJournalLacks()
    {
        PinCzechRegionalSettings();
        QTemporaryDir folder;
        QVERIFY(importInto(folder.path()));
        const QString bills = folder.filePath(BillsFile);
        const QString journal = folder.filePath(EetJournalFile);
        // Bills differ only in their number. The total of 29 is in whole crowns here and is looked
        // for as 29.00 in the message sent.
        const auto billOf = [](const QString &doklad) {
            TBillRecord b;
            b.AccountNo = u"4711"_s;
            b.Account = u"přímý prodej"_s;
            b.Total = b.Received = b.GoodsSum = 29;
            b.Currency = u"Kč"_s;
            b.Doklad = doklad;
            return b;
        };
        // A minute back, and the bill below another hour back, so that bill is clearly older than
        // the mark the first start writes.
        const QDateTime now = QDateTime::currentDateTime().addSecs(-60);
        const QString before = u"2026-%1"_s.arg(++m_sales, 6, 10, QLatin1Char('0'));
        QVERIFY(WriteBytes(bills, BillsHeader() + BillLine(billOf(before), now.addSecs(-3600))));
        {
            // The first start with EET on takes nothing settled before it.
            TEetDesk desk(folder.path(), settings());
            QCOMPARE(desk.StartNotice(), QString());
        }
        QVERIFY(!ReadBytes(journal).contains(before.toLatin1()));

        // The bill is appended to bills.csv without a call of Register, which is the state a kill
        // between the two writes leaves behind.
        const QString lost = u"2026-%1"_s.arg(++m_sales, 6, 10, QLatin1Char('0'));
        QFile file(bills);
        QVERIFY(file.open(QIODevice::Append));
        file.write(BillLine(billOf(lost), QDateTime::currentDateTime()));
        file.close();
        // Asks the service for its messages at each call, so a later call also sees what came in
        // the meantime. Messages of other tests are in the same list, hence the filter by number.
        const auto sent = [this](const QString &key) {
            QList<QJsonObject> result;
            for (const QJsonObject &m : m_service.messages())
                if (m.value(u"porad_cis"_s).toString() == key)
                    result << m;
            return result;
        };
        {
            TEetDesk desk(folder.path(), settings());
            QCOMPARE(desk.StartNotice(), u"EET: doplněno 1 tržeb z bills.csv"_s);
            // The desk sends while the event loop runs, so it has to stay alive until the POK is
            // in; leaving the block destroys it.
            QTRY_VERIFY_WITH_TIMEOUT(!desk.PokOf(lost).isEmpty(), 15000);
        }
        QCOMPARE(sent(lost).size(), 1);
        QVERIFY(sent(lost).first().value(u"first"_s).toBool());
        QVERIFY(sent(lost).first().value(u"data"_s).toString().contains(u"celk_trzba=\"29.00\""_s));
        {
            TEetDesk desk(folder.path(), settings());
            QCOMPARE(desk.StartNotice(), QString());
        }
        // Three starts with EET on have passed by now. The lost sale is in the journal once and so
        // is the on mark, so a repeated start adds neither again.
        const QByteArray text = ReadBytes(journal);
        QCOMPARE(text.count("sale\t" + lost.toLatin1() + '\t'), 1);
        QCOMPARE(text.count("\ton\t"), 0);
        QCOMPARE(text.count("on\t\t\t"), 1);

        // Turned off and on again: what was settled while off is not registered afterwards.
        {
            // In a fresh folder a desk that is off writes nothing, as offChangesNothing checks.
            // This journal already has an on mark, and so the change is recorded with an off mark.
            TEetSettings off = settings();
            off.Zapnuto = false;
            TEetDesk desk(folder.path(), off);
        }
        QVERIFY(ReadBytes(journal).contains("off\t\t\t"));
        const QString whileOff = u"2026-%1"_s.arg(++m_sales, 6, 10, QLatin1Char('0'));
        QVERIFY(file.open(QIODevice::Append));
        file.write(BillLine(billOf(whileOff), QDateTime::currentDateTime()));
        file.close();
        QTest::qWait(1100); // the on mark is a second later than the bill
        {
            TEetDesk desk(folder.path(), settings());
            QCOMPARE(desk.StartNotice(), QString());
        }
        QVERIFY(!ReadBytes(journal).contains(whileOff.toLatin1()));
    }

    void registersAndGetsPok()
    {
        QTemporaryDir folder;
        QVERIFY(importInto(folder.path()));
        QMainWindow window;
        TEetDesk desk(folder.path(), settings());
        desk.AttachStatusBar(window.statusBar());
        QMenu menu;
        desk.AttachReportMenu(&menu, &window);
        QCOMPARE(menu.actions().size(), 1);
        // The spy is there before Register, so no outcome can slip by before the wait begins.
        QSignalSpy outcomes(&desk, &TEetDesk::outcome);
        const TEetSale paid = sale();
        const TEetDesk::TRegistration registered = desk.Register(paid);
        QCOMPARE(registered.key, paid.poradCis);
        // The sale is on the disk before anything was sent.
        const QByteArray journal = ReadBytes(folder.filePath(EetJournalFile));
        QVERIFY(journal.contains("sale\t" + paid.poradCis.toLatin1()));
        QVERIFY(journal.contains("celk_trzba=\"41.50\""));
        QVERIFY(outcomes.wait(15000));
        QVERIFY(desk.PokOf(paid.poradCis).endsWith(u"-ff"_s));
        QCOMPARE(desk.StatusText(), QString());
    }

    // The wait ends by the answer or by the time limit, whichever comes first, and calls done once
    // in both cases. Each half of the test forces one of the two.
    void settlementWaitsAtMostTheSetSeconds()
    {
        QTemporaryDir folder;
        QVERIFY(importInto(folder.path()));
        TEetSettings s = settings();
        s.Cekani = 2;
        TEetDesk desk(folder.path(), s);
        QString shown;
        int done = 0;
        QElapsedTimer clock;
        TEetSettlementWait wait(
            desk, [&shown](const QString &text) { shown = text; }, [&done] { ++done; });

        // An answer at once closes the wait at once.
        m_service.setMode("pok");
        clock.start();
        wait.Start(desk.Register(sale()).key, s.Cekani);
        QCOMPARE(shown, u"Odesílám do EET…"_s);
        QTRY_COMPARE_WITH_TIMEOUT(done, 1, 5000);
        // Under the limit of 2 s, so it was the answer that ended the wait and not the timer.
        QVERIFY(clock.elapsed() < 1500);

        // An answer later than the wait: the settlement goes on after 2 s, the POK comes after.
        m_service.setMode("delay 3.5");
        QSignalSpy outcomes(&desk, &TEetDesk::outcome);
        const QString key = desk.Register(sale()).key;
        clock.restart();
        wait.Start(key, s.Cekani);
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 5000);
        // The 100 ms of slack are 5 % of 2000 ms, the accuracy Qt gives for a coarse timer.
        QVERIFY(clock.elapsed() >= 1900);
        QVERIFY(desk.PokOf(key).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!desk.PokOf(key).isEmpty(), 10000);
        // The answer came after about 3.5 s, when the wait was over already; it must not let the
        // settlement go on a second time.
        QCOMPARE(done, 2);
        m_service.setMode("pok");
    }

    void waitingMarkAndStartBox()
    {
        QTemporaryDir folder;
        QVERIFY(importInto(folder.path()));
        // Sales of 25 and 41 hours ago that never got their POK.
        const QString path = folder.filePath(EetJournalFile);
        const QDateTime now = QDateTime::currentDateTime();
        // One sale on each side of the 40 hours that the start warning names. They are written
        // straight to the journal, before the desk is made, as Register would try to send them.
        for (const int hours : {25, 41}) {
            const TEetSale old = sale(now.addSecs(-hours * 3600));
            QVERIFY(EetJournal::Append(
                path, EetJournal::SaleLine(old.poradCis, EetFields::FormatDateTime(old.datTrzby),
                                           u"41.50"_s, "<Data/>")));
        }
        TEetSettings s = settings();
        s.Adresa = u"https://127.0.0.1:1/eet"_s; // nothing listens
        QMainWindow window;
        TEetDesk desk(folder.path(), s);
        desk.AttachStatusBar(window.statusBar());
        QCOMPARE(desk.StatusText(), u"EET: čeká 2 tržeb"_s);
        QVERIFY(desk.StatusRed());
        QVERIFY(desk.StartWarning().contains(u"40 hodin"_s));
        auto *mark = window.statusBar()->findChild<QLabel *>(u"SB_EET"_s);
        QVERIFY(mark);
        QCOMPARE(mark->text(), u"EET: čeká 2 tržeb"_s);
        QCOMPARE(mark->palette().color(QPalette::WindowText), QColor(Qt::red));

        // A sale of a day ago is only waiting: no red, no box.
        QTemporaryDir fresh;
        QVERIFY(importInto(fresh.path()));
        // One hour old, so well within 40 hours. The second folder keeps it apart from the two old
        // sales, whose age would turn the mark red.
        const TEetSale recent = sale(now.addSecs(-3600));
        QVERIFY(EetJournal::Append(fresh.filePath(EetJournalFile),
                                   EetJournal::SaleLine(recent.poradCis,
                                                        EetFields::FormatDateTime(recent.datTrzby),
                                                        u"41.50"_s, "<Data/>")));
        TEetDesk calm(fresh.path(), s);
        QCOMPARE(calm.StatusText(), u"EET: čeká 1 tržeb"_s);
        QVERIFY(!calm.StatusRed());
        QVERIFY(calm.StartWarning().isEmpty());
    }

    void settingsPage()
    {
        QTemporaryDir folder;
        const QString ini = folder.filePath(u"settings.ini"_s);
        // There is no Adresa key, so the address box has to fall back to the production address.
        // Cekani differs from the minimum of 2, which shows that it was read.
        QVERIFY(WriteBytes(
            ini, "[EET]\r\nZapnuto=1\r\nDIC=CZ12345678\r\nProvozovna=11\r\nCekani=5\r\n"));
        TEetPage page(ini, folder.path(), nullptr);
        QCOMPARE(page.findChild<QCheckBox *>(u"CB_Zapnuto"_s)->isChecked(), true);
        QCOMPARE(page.findChild<QSpinBox *>(u"SE_Cekani"_s)->value(), 5);
        QCOMPARE(page.findChild<QSpinBox *>(u"SE_Cekani"_s)->minimum(), 2);
        QCOMPARE(page.findChild<QComboBox *>(u"CB_Adresa"_s)->currentText(),
                 TEetSettings::ProductionAddress);
        QVERIFY(page.findChild<QLabel *>(u"L_Certifikat"_s)->text().contains(u"není načten"_s));
        // Every field is named for a screen reader.
        for (const char *name : {"E_DIC", "E_Provozovna", "E_Pokladna", "CB_Adresa", "SE_Cekani"})
            QVERIFY2(!page.findChild<QWidget *>(QLatin1String(name))->accessibleName().isEmpty(),
                     name);
        // The certificate is for another EIČ than the settings name: warned.
        QVERIFY(page.ImportCertificate(m_service.path(u"till.p12"_s), EetServiceFixture::Password));
        QVERIFY(
            page.findChild<QLabel *>(u"L_Certifikat"_s)->text().contains(EetServiceFixture::Eic));
        QVERIFY(page.findChild<QLabel *>(u"L_Problem"_s)->text().contains(u"CZ12345678"_s));
        // The problem text follows the fields as they are edited; nothing has been saved yet at
        // this point.
        page.findChild<QLineEdit *>(u"E_DIC"_s)->setText(EetServiceFixture::Eic);
        page.findChild<QLineEdit *>(u"E_Provozovna"_s)->setText(u"11"_s);
        QVERIFY(page.findChild<QLabel *>(u"L_Problem"_s)->text().isEmpty());
        page.findChild<QCheckBox *>(u"CB_TiskPOK"_s)->setChecked(true);
        page.Save();
        // Read back from the file and not from the page, so the values have really been written,
        // the untouched Cekani among them.
        const TEetSettings saved = LoadEetSettings(ini);
        QCOMPARE(saved.DIC, EetServiceFixture::Eic);
        QCOMPARE(saved.Provozovna, u"11"_s);
        QCOMPARE(saved.TiskPOK, true);
        QCOMPARE(saved.Cekani, 5);
    }

    void reportWindow()
    {
        QTemporaryDir folder;
        QVERIFY(importInto(folder.path()));
        m_service.setMode("error 8");
        TEetDesk desk(folder.path(), settings());
        QSignalSpy outcomes(&desk, &TEetDesk::outcome);
        const TEetSale refused = sale();
        desk.Register(refused);
        // A refusal is an outcome as well, so the same signal ends the wait.
        QVERIFY(outcomes.wait(15000));
        TEetReportForm form(nullptr, desk, folder.filePath(EetJournalFile));
        auto *list = form.findChild<QTreeWidget *>(u"TV_Trzby"_s);
        QTRY_COMPARE(list->topLevelItemCount(), 1);
        QVERIFY(list->topLevelItem(0)->text(4).startsWith(u"odmítnuto (kód 8)"_s));

        // Sent again from the window once the cause is gone.
        m_service.setMode("pok");
        list->setCurrentItem(list->topLevelItem(0));
        form.findChild<QPushButton *>(u"B_Odeslat"_s)->click();
        // The count is tested first because the list may be empty while it is refilled, and
        // topLevelItem(0) would then be null.
        QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() == 1 &&
                                     list->topLevelItem(0)->text(4).startsWith(u"POK"_s),
                                 15000);

        form.findChild<QPushButton *>(u"B_Overit"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(form.findChild<QLabel *>(u"L_Vysledek"_s)->text(),
                                  u"Nastavení EET je v pořádku."_s, 15000);
    }
};

QTEST_MAIN(TestEetDesk)
#include "tst_eetdesk.moc"
