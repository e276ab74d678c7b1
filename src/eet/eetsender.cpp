/*
 * Sends sales to the EET service and follows each until it is answered. A waiting sale reaches
 * attempt from submit, sendNow, resendRefused or schedule; attempt has message sign it, journals
 * the try and posts it, and finished journals the answer, reports it and sets off what is still
 * waiting. m_state changes by applying journal lines, so memory follows what a later start would
 * read, and m_inFlight keeps a sale from being sent twice at once. start must run first, on the
 * sender's thread, because it creates the network manager and the timer.
 */
#include "eet/eetsender.h"

#include "core/eet/eetanswer.h"
#include "core/eet/eetdata.h"
#include "core/eet/eetenvelope.h"
#include "core/eet/eetfields.h"
#include "core/eet/eetresend.h"
#include "eet/eetsigner.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr qsizetype MaxMessageBytes = 12000;
// An answer is a few kilobytes; a server that sends more is not the service.
constexpr qint64 MaxAnswerBytes = 256 * 1024;

// The sale's values back from its Data, to build it again with mended settings.
TEetSale saleOf(const QByteArray &data)
{
    TEetSale sale;
    QXmlStreamReader xml(data);
    // The values are attributes of the first element, so the loop stops there.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = xml.attributes();
            sale.poradCis = a.value(QStringLiteral("porad_cis")).toString();
            sale.datTrzby =
                QDateTime::fromString(a.value(QStringLiteral("dat_trzby")).toString(), Qt::ISODate);
            // Rounded, not cut: 0.29 * 100 comes out just under 29 in binary and would otherwise
            // lose a cent.
            const auto cents = [](QStringView text) {
                return qint64(qRound64(text.toDouble() * 100));
            };
            sale.celkTrzba = cents(a.value(QStringLiteral("celk_trzba")));
            // An optional amount missing from the Data is left unset, so that the rebuilt Data
            // does not gain a zero amount.
            if (a.hasAttribute(QStringLiteral("urceno_cerp_zuct")))
                sale.urcenoCerpZuct = cents(a.value(QStringLiteral("urceno_cerp_zuct")));
            if (a.hasAttribute(QStringLiteral("cerp_zuct")))
                sale.cerpZuct = cents(a.value(QStringLiteral("cerp_zuct")));
            break;
        }
    return sale;
}

// A reply that timed out was aborted and holds nothing.
QByteArray bodyOf(QNetworkReply *reply)
{
    return reply->isOpen() ? reply->readAll() : QByteArray();
}

} // namespace

TEetSender::TEetSender(const QString &folder)
    : m_folder(folder), m_journal(QDir(folder).filePath(EetJournalFile))
{
    // Lets these types travel through queued connections between threads.
    qRegisterMetaType<TEetOutcome>();
    qRegisterMetaType<TEetSettings>();
}

TEetSender::~TEetSender() = default;

void TEetSender::start(const TEetSettings &settings)
{
    m_settings = settings;
    // Made here, on the sender's thread, which owns it and its connections.
    m_network = new QNetworkAccessManager(this);
    m_timer = new QTimer(this);
    // Fires once; schedule, which it calls, sets it again for the next sale due.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TEetSender::schedule);
    // When the network comes back, waiting sales go at once instead of at their next retry time.
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance())
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    if (reachability == QNetworkInformation::Reachability::Online)
                        sendNow();
                });
    // A read error is reported, but whatever state the read gave is still used.
    EetJournal::TReadResult read = EetJournal::Read(m_journal);
    if (!read.file)
        emit problem(read.file.error);
    m_state = std::move(read.state);
    checkAuthorities();
    tellWaiting();
    schedule();
}

void TEetSender::checkAuthorities()
{
    // An unreadable file trusts nothing, so nothing is sent: say why.
    if (!m_settings.CA.isEmpty() && QSslCertificate::fromPath(m_settings.CA, QSsl::Pem).isEmpty())
        emit problem(
            QStringLiteral("Soubor certifikačních autorit %1 nelze přečíst.").arg(m_settings.CA));
}

void TEetSender::configure(const TEetSettings &settings)
{
    m_settings = settings;
    checkAuthorities();
    m_signer.reset(); // the certificate may be a new one
    m_signerError.clear();
    // Sales held up by the old settings or certificate are tried without waiting for their turn.
    sendNow();
}

void TEetSender::submit(const QString &key, const QString &datTrzby, const QString &celkTrzba,
                        const QByteArray &data)
{
    // The journal read at the start may hold the line already.
    if (const TEetSaleRecord *known = m_state.find(key); known && known->data == data)
        return;
    // This changes the state in memory and appends nothing to the journal. As in the other calls
    // here, apply gets the line without its last byte.
    m_state.apply(EetJournal::SaleLine(key, datTrzby, celkTrzba, data).chopped(1));
    tellWaiting();
    attempt(key);
}

// Tries the waiting sales regardless of their retry times, leaving out those already on their way.
void TEetSender::sendNow()
{
    for (const TEetSaleRecord &sale : m_state.sales())
        if (sale.status == TEetStatus::Waiting && !m_inFlight.contains(sale.key))
            attempt(sale.key);
    schedule();
}

void TEetSender::resendRefused(const QString &key)
{
    const TEetSaleRecord *sale = m_state.find(key);
    if (!sale || sale->status != TEetStatus::Refused)
        return;
    // The sale is read back from its stored Data and built anew, so settings mended since the
    // refusal take effect.
    const TEetDataResult data = BuildEetData(saleOf(sale->data), m_settings);
    if (!data.ok()) {
        emit problem(data.error);
        return;
    }
    // Unchanged Data needs just a note that the sale is to go again. Changed Data is written as a
    // new sale line under the same key, with the original date and total.
    const QByteArray line =
        data.data == sale->data
            ? EetJournal::AgainLine(key, QDateTime::currentDateTime())
            : EetJournal::SaleLine(key, sale->datTrzby, sale->celkTrzba, data.data);
    // Journal first, memory second: if the write fails, the sale stays refused in both.
    if (const FileResult written = EetJournal::Append(m_journal, line); !written) {
        emit problem(written.error);
        return;
    }
    m_state.apply(line.chopped(1));
    tellWaiting();
    attempt(key);
}

// Loaded at first need and kept until configure drops it. A failed load leaves no signer, so the
// next message tries again.
bool TEetSender::ensureSigner()
{
    if (m_signer)
        return true;
    m_signer = TEetSigner::Load(m_folder, &m_signerError);
    return m_signer != nullptr;
}

// Builds and signs one message; an empty result means that nothing may be sent. Used for real
// sales and for verify alike.
QByteArray TEetSender::message(const QByteArray &data, bool first, bool overeni, TEetHeader *out,
                               QString *error)
{
    if (!ensureSigner()) {
        *error = m_signerError;
        return QByteArray();
    }
    TEetHeader header;
    // A new UUID for every message, also when the same sale is repeated; the answer is later
    // parsed against it.
    header.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    header.datOdesl = EetFields::FormatDateTime(QDateTime::currentDateTime());
    header.first = first;
    header.overeni = overeni;
    *out = header;
    const QByteArray envelope = EetEnvelope(header, data, m_signer->certificate());
    QByteArray signedMessage =
        m_signer->sign(envelope, EetBodyId(header), EetTokenId(header), error);
    if (signedMessage.isEmpty())
        return QByteArray();
    // The service takes only these bytes and at most this size; a resend must carry the
    // journal's Data unchanged.
    if (signedMessage.size() > MaxMessageBytes || !EetFields::IsAllowedText(signedMessage) ||
        !signedMessage.contains(data)) {
        *error = QStringLiteral("Zpráva pro EET nemá přípustný tvar.");
        return QByteArray();
    }
    return signedMessage;
}

void TEetSender::attempt(const QString &key)
{
    const TEetSaleRecord *sale = m_state.find(key);
    // Several paths may ask for the same sale, so a sale that is settled or already on its way is
    // passed over here.
    if (!sale || sale->status != TEetStatus::Waiting || m_inFlight.contains(key))
        return;
    // True while the sale has no recorded attempt, and read before the attempt line below is
    // applied.
    const bool first = sale->attempts == 0;
    TEetHeader header;
    QString error;
    const QByteArray signedMessage = message(sale->data, first, false, &header, &error);
    if (signedMessage.isEmpty()) {
        // Nothing left: the sale waits for the certificate or the settings to be mended.
        emit problem(error);
        return;
    }
    const QString uuid = header.uuid;
    const QByteArray line = EetJournal::AttemptLine(key, uuid, header.datOdesl, first);
    // Written ahead: what the journal does not hold never leaves.
    if (const FileResult written = EetJournal::Append(m_journal, line); !written) {
        emit problem(written.error);
        return;
    }
    m_state.apply(line.chopped(1));
    // Marked before posting and unmarked in finished; in between, schedule and sendNow skip the
    // sale.
    m_inFlight.insert(key);
    post(signedMessage, [this, key, uuid](QNetworkReply *reply) { finished(key, uuid, reply); });
}

// Sends one message and calls `done` when the reply finishes, which includes timeouts, aborts and
// network errors. The caller therefore has to judge the reply itself.
void TEetSender::post(const QByteArray &message, const std::function<void(QNetworkReply *)> &done)
{
    QNetworkRequest request{QUrl(m_settings.Adresa)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", "http://fs.gov.cz/eet/OdeslaniTrzby");
    // A connection of its own for every message: the name is resolved again, as the service
    // balances its load by DNS.
    request.setRawHeader("Connection", "close");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A signed sale goes to the set address only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A timeout aborts the request, which still ends in finished, so the sale does not stay in
    // flight.
    request.setTransferTimeout(m_transferTimeout);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // Authorities from the file replace the default ones; with no file set, the defaults stay.
    if (!m_settings.CA.isEmpty())
        tls.setCaCertificates(QSslCertificate::fromPath(m_settings.CA, QSsl::Pem));
    request.setSslConfiguration(tls);
    m_network->clearConnectionCache();
    QNetworkReply *reply = m_network->post(request, message);
    // Past 262144 bytes the reply is aborted and closed. bodyOf then gives nothing, so a partial
    // answer is not parsed.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxAnswerBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        // The deletion is deferred to the event loop, so `done` can still read the reply.
        reply->deleteLater();
        done(reply);
    });
}

// Journals what became of an attempt. Unlike in attempt, a failed write does not stop the change
// in memory.
void TEetSender::record(const QByteArray &line)
{
    if (const FileResult written = EetJournal::Append(m_journal, line); !written)
        emit problem(written.error);
    // Kept in memory even when the disk refused it: the outcome is known for this run.
    m_state.apply(line.chopped(1));
}

void TEetSender::finished(const QString &key, const QString &uuid, QNetworkReply *reply)
{
    // First of all, so that the sendNow or schedule at the end can pick this sale again if it is
    // still waiting.
    m_inFlight.remove(key);
    const QDateTime now = QDateTime::currentDateTime();
    // The body is judged before the network error: a readable answer counts even when the reply
    // also reports an error.
    const TEetAnswer answer = ParseEetAnswer(bodyOf(reply), uuid);
    TEetOutcome told;
    told.key = key;
    if (answer.kind == TEetAnswer::Kind::Confirmed) {
        record(EetJournal::PokLine(key, uuid, now, answer.pok, answer.warnings));
    } else if (answer.kind == TEetAnswer::Kind::Error) {
        record(EetJournal::ErrorLine(key, uuid, now, answer.code, answer.text));
    } else {
        // With no usable answer, the network's error says more than the parser's; the latter
        // serves when the transfer itself went well.
        const QString reason =
            reply->error() != QNetworkReply::NoError ? reply->errorString() : answer.text;
        record(EetJournal::FailedLine(key, uuid, now, reason));
    }
    // Read back after the line was applied, so the outcome told is the sale's state and not a
    // second reading of the answer.
    if (const TEetSaleRecord *sale = m_state.find(key)) {
        told.status = sale->status;
        told.pok = sale->pok;
        told.code = sale->errorCode;
        told.text = sale->errorText;
        told.warnings = sale->warnings;
    }
    // The count first: whoever hears of the outcome sees the count that goes with it.
    tellWaiting();
    emit outcome(told);
    // An answer means the service is back: what waits goes now rather than at its turn.
    if (answer.kind == TEetAnswer::Kind::Confirmed)
        sendNow();
    else
        schedule();
}

void TEetSender::schedule()
{
    // Before start there is no timer and nothing to plan.
    if (!m_timer)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime next;
    for (const TEetSaleRecord &sale : m_state.sales()) {
        if (sale.status != TEetStatus::Waiting || m_inFlight.contains(sale.key))
            continue;
        const QDateTime at = EetResend::NextAttempt(sale.lastAttempt, sale.failuresInARow, now);
        // A sale that is due goes now and sets no timer; once it is sent, finished calls schedule
        // again.
        if (at <= now) {
            attempt(sale.key);
            continue;
        }
        // Keeps the earliest future time: with sales due in 30 and 90 seconds the timer is set to
        // 30, and the next pass plans the other.
        if (!next.isValid() || at < next)
            next = at;
    }
    // With no future attempt the timer is stopped, so an earlier setting cannot fire.
    if (next.isValid())
        m_timer->start(int(std::max<qint64>(0, now.msecsTo(next))));
    else
        m_timer->stop();
}

void TEetSender::tellWaiting()
{
    emit waitingChanged(m_state.waitingCount(), m_state.oldestWaiting());
}

// Tests the settings and certificate with a sample sale of zero, flagged as a verification. It
// touches neither the journal nor m_state, so it is not counted as waiting or repeated. Each path
// ends in one verified signal.
void TEetSender::verify()
{
    TEetSale sample;
    sample.poradCis = QStringLiteral("OVERENI");
    sample.datTrzby = QDateTime::currentDateTime();
    sample.celkTrzba = 0;
    const TEetDataResult data = BuildEetData(sample, m_settings);
    if (!data.ok()) {
        emit verified(false, data.error);
        return;
    }
    TEetHeader header;
    QString error;
    const QByteArray signedMessage = message(data.data, true, true, &header, &error);
    if (signedMessage.isEmpty()) {
        emit verified(false, error);
        return;
    }
    const QString uuid = header.uuid;
    post(signedMessage, [this, uuid](QNetworkReply *reply) {
        const TEetAnswer answer = ParseEetAnswer(bodyOf(reply), uuid);
        QString text;
        bool ok = false;
        // In verification mode success comes back as an error answer with code 0; other codes are
        // refusals.
        if (answer.kind == TEetAnswer::Kind::Error && answer.code == 0) {
            ok = true;
            text = QStringLiteral("Nastavení EET je v pořádku.");
        } else if (answer.kind == TEetAnswer::Kind::Error) {
            text =
                QStringLiteral("EET odmítlo zprávu (kód %1): %2").arg(answer.code).arg(answer.text);
        } else if (answer.kind == TEetAnswer::Kind::Confirmed) {
            text = QStringLiteral("EET zprávu zaevidovalo, místo aby ji jen ověřilo.");
        } else {
            text = QStringLiteral("EET neodpovědělo: %1")
                       .arg(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                     : answer.text);
        }
        // Warnings are added whatever the verdict, so they show beside a success too.
        for (const QString &warning : answer.warnings)
            text += QStringLiteral("\nVarování %1").arg(warning);
        emit verified(ok, text);
    });
}
