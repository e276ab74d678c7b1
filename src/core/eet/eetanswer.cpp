/*
 * Turns the bytes of a service answer into a TEetAnswer by one pass over the XML's start elements.
 * Hlavicka gives the uuid, Potvrzeni or Chyba the verdict, Varovani the warnings; the checks after
 * the loop then decide whether the verdict may be used. Whatever fails is replaced by a fresh
 * Unreadable answer, so no half-read POK or code gets out.
 */
#include "core/eet/eetanswer.h"

#include "core/eet/eetfields.h"

#include <QXmlStreamReader>

namespace {

const QString Namespace = QStringLiteral("http://fs.gov.cz/eet/schema/v4");

TEetAnswer unreadable(const QString &why)
{
    TEetAnswer answer;
    answer.text = why;
    return answer;
}

} // namespace

TEetAnswer ParseEetAnswer(const QByteArray &bytes, const QString &uuid)
{
    TEetAnswer answer;
    bool inAnswer = false;
    bool decided = false;
    bool headerSeen = false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Skips the SOAP wrapping and anything else outside the EET namespace, whatever its local
        // names.
        if (xml.namespaceUri() != Namespace)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"Odpoved") {
            inAnswer = true;
        } else if (!inAnswer) {
            continue;
        } else if (name == u"Hlavicka") {
            headerSeen = true;
            answer.uuid = attributes.value(QStringLiteral("uuid_zpravy")).toString();
        } else if (name == u"Potvrzeni" || name == u"Chyba") {
            // A second verdict of either kind ends the reading, so two Potvrzeni are refused as
            // well.
            if (decided)
                return unreadable(QStringLiteral("Odpověď má potvrzení i chybu."));
            decided = true;
            if (name == u"Potvrzeni") {
                answer.kind = TEetAnswer::Kind::Confirmed;
                answer.pok = attributes.value(QStringLiteral("pok")).toString();
                // A missing attribute counts as not a test.
                answer.test = attributes.value(QStringLiteral("test")) == u"true";
            } else {
                answer.kind = TEetAnswer::Kind::Error;
                bool ok = false;
                answer.code = attributes.value(QStringLiteral("kod")).toInt(&ok);
                if (!ok)
                    return unreadable(QStringLiteral("Chyba bez kódu."));
                // Child elements are read along as text; the reader's default would make them an
                // error.
                answer.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        } else if (name == u"Varovani") {
            const QString code = attributes.value(QStringLiteral("kod_varov")).toString();
            answer.warnings << QStringLiteral("%1: %2").arg(
                code, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        }
    }
    // Malformed XML also ends the loop, perhaps after a complete Potvrzeni, so this comes before
    // any verdict is believed.
    if (xml.hasError())
        return unreadable(QStringLiteral("Odpověď není XML: %1").arg(xml.errorString()));
    if (!inAnswer || !decided || !headerSeen)
        return unreadable(QStringLiteral("Odpověď není odpovědí EET."));
    // Error answers to a message the service could not read may lack our uuid.
    if (answer.uuid != uuid && !(answer.kind == TEetAnswer::Kind::Error && answer.uuid.isEmpty()))
        return unreadable(QStringLiteral("Odpověď patří k jiné zprávě."));
    if (answer.kind == TEetAnswer::Kind::Confirmed && !EetFields::IsPok(answer.pok))
        return unreadable(QStringLiteral("Potvrzení má kód POK nesprávného tvaru."));
    return answer;
}
