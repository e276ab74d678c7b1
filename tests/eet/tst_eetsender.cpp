#include "core/eet/eetdata.h"
#include "core/eet/eetjournal.h"
#include "eet/eetcertificate.h"
#include "eet/eetsender.h"
#include "eet/eetservicefixture.h"
#include "testsupport.h"

#include <QThread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The desk's side: the sender on a thread of its own, what it tells gathered on this one.
class SenderOnThread
{
public:
    SenderOnThread(const QString &folder, const TEetSettings &settings, int timeout = 20000)
    {
        sender = new TEetSender(folder);
        sender->setTransferTimeout(timeout);
        sender->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, sender, &QObject::deleteLater);
        QObject::connect(sender, &TEetSender::outcome, &context,
                         [this](const TEetOutcome &o) { outcomes << o; });
        QObject::connect(sender, &TEetSender::problem, &context,
                         [this](const QString &text) { problems << text; });
        QObject::connect(sender, &TEetSender::waitingChanged, &context,
                         [this](int count, const QDateTime &) { waiting = count; });
        QObject::connect(sender, &TEetSender::verified, &context,
                         [this](bool ok, const QString &text) { verified << qMakePair(ok, text); });
        thread.start();
        QMetaObject::invokeMethod(sender, [s = sender, settings] { s->start(settings); });
    }
    ~SenderOnThread()
    {
        thread.quit();
        thread.wait();
    }

    // Appends the sale to the journal, as the desk does, and hands it over.
    void submit(const QString &journal, const QString &key, const QByteArray &data)
    {
        QVERIFY(EetJournal::Append(journal, EetJournal::SaleLine(key, u"t"_s, u"1.00"_s, data)));
        QMetaObject::invokeMethod(
            sender, [s = sender, key, data] { s->submit(key, u"t"_s, u"1.00"_s, data); });
    }
    void sendNow()
    {
        QMetaObject::invokeMethod(sender, [s = sender] { s->sendNow(); });
    }

    QThread thread;
    TEetSender *sender;
    QObject context;
    QList<TEetOutcome> outcomes;
    QStringList problems;
    QList<QPair<bool, QString>> verified;
    int waiting = -1;
};

} // namespace

class TestEetSender : public QObject
{
    Q_OBJECT

    EetServiceFixture m_service;
    QTemporaryDir m_data;
    int m_sales = 0;

    TEetSettings settings() const
    {
        TEetSettings s;
        s.Zapnuto = true;
        s.DIC = EetServiceFixture::Eic;
        s.Provozovna = u"11"_s;
        s.Pokladna = u"Pokladna 1"_s;
        s.Adresa = m_service.address();
        s.CA = m_service.caFile();
        return s;
    }

    // A sale of its own per test: the service remembers every sale it saw.
    QPair<QString, QByteArray> newSale(qint64 cents = 8200)
    {
        const QString key = u"2027-%1"_s.arg(++m_sales, 6, 10, QLatin1Char('0'));
        const TEetDataResult data =
            BuildEetData({key, QDateTime::currentDateTime(), cents, {}, {}}, settings());
        return {key, data.data};
    }

    QString journal() const { return m_data.filePath(EetJournalFile); }

    QList<QJsonObject> messagesOf(const QString &key) const
    {
        QList<QJsonObject> result;
        for (const QJsonObject &m : m_service.messages())
            if (m.value(u"porad_cis"_s).toString() == key)
                result << m;
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.makeCertificates());
        m_service.setMode("pok");
        QVERIFY(m_service.start());
    }

    void importsTheTillCertificate()
    {
        QTemporaryDir folder;
        const QByteArray p12 = ReadBytes(m_service.path(u"till.p12"_s));
        QVERIFY(!p12.isEmpty());
        TEetImportResult imported = ImportEetCertificate(p12, "nespravne", folder.path());
        QVERIFY(!imported.ok());
        QVERIFY(!QFile::exists(folder.filePath(EetCertificateFile)));
        QVERIFY(
            !ImportEetCertificate("not a certificate", EetServiceFixture::Password, folder.path())
                 .ok());

        // The RC2-40 file of the real test certificates, and a umask that would let all read.
        const mode_t previous = ::umask(0);
        imported = ImportEetCertificate(p12, EetServiceFixture::Password, folder.path());
        ::umask(previous);
        QVERIFY2(imported.ok(), qPrintable(imported.error));
        QCOMPARE(imported.info.cn, EetServiceFixture::Eic);
        QVERIFY(imported.info.issuer.contains(u"Velmorin test EET CA"_s));
        QVERIFY(imported.info.notAfter > QDateTime::currentDateTime().addDays(360));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(folder.filePath(EetCertificateFile)).constData(), &info),
                 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        const QByteArray stored = ReadBytes(folder.filePath(EetCertificateFile));
        QVERIFY(stored.contains("-----BEGIN PRIVATE KEY-----"));
        QVERIFY(!stored.contains(EetServiceFixture::Password));
        const std::optional<TEetCertificateInfo> again = StoredEetCertificate(folder.path());
        QVERIFY(again);
        QCOMPARE(again->cn, EetServiceFixture::Eic);

        // The folder the rest of the tests send from.
        QVERIFY(ImportEetCertificate(p12, EetServiceFixture::Password, m_data.path()).ok());
    }

    void saleGetsItsPok()
    {
        m_service.setMode("pok");
        SenderOnThread desk(m_data.path(), settings());
        const auto [key, data] = newSale();
        desk.submit(journal(), key, data);
        QTRY_COMPARE_WITH_TIMEOUT(desk.outcomes.size(), 1, 15000);
        QCOMPARE(desk.outcomes[0].status, TEetStatus::Confirmed);
        QVERIFY(desk.outcomes[0].pok.endsWith(u"-ff"_s));
        QCOMPARE(desk.waiting, 0);
        const QList<QJsonObject> got = messagesOf(key);
        QCOMPARE(got.size(), 1);
        QVERIFY2(!got[0].contains(u"problem"_s), qPrintable(got[0].value(u"problem"_s).toString()));
        QVERIFY(got[0].value(u"first"_s).toBool());
        QCOMPARE(got[0].value(u"data"_s).toString().toLatin1(), data);
        // The journal holds the attempt and the POK beside the sale.
        const EetJournal::TReadResult read = EetJournal::Read(journal());
        const TEetSaleRecord *sale = read.state.find(key);
        QCOMPARE(sale->status, TEetStatus::Confirmed);
        QCOMPARE(sale->attempts, 1);
        QCOMPARE(sale->pok, desk.outcomes[0].pok);
    }

    void waitsThroughOutagesAndSendsTheSameData_data()
    {
        QTest::addColumn<QByteArray>("trouble");
        QTest::newRow("service down") << QByteArray("down");
        QTest::newRow("no answer") << QByteArray("silent");
        QTest::newRow("error -1") << QByteArray("error -1");
    }

    void waitsThroughOutagesAndSendsTheSameData()
    {
        QFETCH(QByteArray, trouble);
        if (trouble == "down")
            m_service.stop();
        else
            m_service.setMode(trouble);
        SenderOnThread desk(m_data.path(), settings(), 1500);
        const auto [key, data] = newSale(-5);
        desk.submit(journal(), key, data);
        QTRY_COMPARE_WITH_TIMEOUT(desk.outcomes.size(), 1, 15000);
        QCOMPARE(desk.outcomes[0].status, TEetStatus::Waiting);
        QCOMPARE(desk.waiting, 1);
        if (trouble == "down")
            QVERIFY(m_service.start());
        m_service.setMode("pok");
        desk.sendNow(); // as when the network comes back
        QTRY_COMPARE_WITH_TIMEOUT(desk.outcomes.size(), 2, 15000);
        QCOMPARE(desk.outcomes[1].status, TEetStatus::Confirmed);
        QCOMPARE(desk.waiting, 0);
        const QList<QJsonObject> got = messagesOf(key);
        QCOMPARE(got.size(), trouble == "down" ? 1 : 2);
        for (const QJsonObject &m : got) {
            QVERIFY2(!m.contains(u"problem"_s), qPrintable(m.value(u"problem"_s).toString()));
            QCOMPARE(m.value(u"data"_s).toString().toLatin1(), data);
        }
        QCOMPARE(got.first().value(u"first"_s).toBool(), trouble != "down");
        QVERIFY(!got.last().value(u"first"_s).toBool());
    }

    void refusedSaleIsNotSentAgain()
    {
        m_service.setMode("error 6");
        SenderOnThread desk(m_data.path(), settings());
        const auto [key, data] = newSale();
        desk.submit(journal(), key, data);
        QTRY_COMPARE_WITH_TIMEOUT(desk.outcomes.size(), 1, 15000);
        QCOMPARE(desk.outcomes[0].status, TEetStatus::Refused);
        QCOMPARE(desk.outcomes[0].code, 6);
        QCOMPARE(desk.outcomes[0].text, u"Chyba 6"_s);
        QCOMPARE(desk.waiting, 0);
        m_service.setMode("pok");
        desk.sendNow();
        QTest::qWait(500);
        QCOMPARE(messagesOf(key).size(), 1);
        // Sent again by the administrator with the settings unchanged: the same sale again.
        QMetaObject::invokeMethod(desk.sender, [s = desk.sender, k = key] { s->resendRefused(k); });
        QTRY_COMPARE_WITH_TIMEOUT(desk.outcomes.size(), 2, 15000);
        QCOMPARE(desk.outcomes[1].status, TEetStatus::Confirmed);
        QVERIFY(!messagesOf(key).last().value(u"first"_s).toBool());
    }

    void restartSendsWhatWaits()
    {
        // A kill after the attempt left and before its answer was recorded.
        m_service.setMode("pok");
        const auto [key, data] = newSale();
        QVERIFY(EetJournal::Append(journal(), EetJournal::SaleLine(key, u"t"_s, u"1.00"_s, data)));
        QVERIFY(EetJournal::Append(journal(), EetJournal::AttemptLine(key, u"u"_s, u"t"_s, true)));
        SenderOnThread desk(m_data.path(), settings());
        QTRY_COMPARE_WITH_TIMEOUT(desk.outcomes.size(), 1, 15000);
        QCOMPARE(desk.outcomes[0].key, key);
        QCOMPARE(desk.outcomes[0].status, TEetStatus::Confirmed);
        const QList<QJsonObject> got = messagesOf(key);
        QCOMPARE(got.size(), 1);
        QVERIFY(!got[0].value(u"first"_s).toBool());
        QCOMPARE(got[0].value(u"data"_s).toString().toLatin1(), data);
    }

    void untrustedServiceGetsNothing()
    {
        // The system's authorities, or the till's CA, do not vouch for the test service.
        for (const QString &ca : {QString(), m_service.path(u"till-ca.pem"_s)}) {
            TEetSettings s = settings();
            s.CA = ca;
            SenderOnThread desk(m_data.path(), s);
            const auto [key, data] = newSale();
            desk.submit(journal(), key, data);
            QTRY_COMPARE_WITH_TIMEOUT(desk.outcomes.size(), 1, 15000);
            QCOMPARE(desk.outcomes[0].status, TEetStatus::Waiting);
            QVERIFY(messagesOf(key).isEmpty());
        }
    }

    void withoutCertificateNothingLeaves()
    {
        QTemporaryDir empty;
        SenderOnThread desk(empty.path(), settings());
        const auto [key, data] = newSale();
        desk.submit(empty.filePath(EetJournalFile), key, data);
        QTRY_VERIFY_WITH_TIMEOUT(!desk.problems.isEmpty(), 15000);
        QVERIFY(desk.problems[0].contains(u"Certifikát"_s));
        const EetJournal::TReadResult read = EetJournal::Read(empty.filePath(EetJournalFile));
        const TEetSaleRecord *sale = read.state.find(key);
        QCOMPARE(sale->attempts, 0);
        QCOMPARE(desk.waiting, 1);
    }

    void verificationMode()
    {
        SenderOnThread desk(m_data.path(), settings());
        QMetaObject::invokeMethod(desk.sender, [s = desk.sender] { s->verify(); });
        QTRY_COMPARE_WITH_TIMEOUT(desk.verified.size(), 1, 15000);
        QVERIFY2(desk.verified[0].first, qPrintable(desk.verified[0].second));
        const QJsonObject last = m_service.messages().last();
        QVERIFY(last.value(u"overeni"_s).toBool());
        QVERIFY(!last.contains(u"problem"_s));
    }
};

QTEST_GUILESS_MAIN(TestEetSender)
#include "tst_eetsender.moc"
