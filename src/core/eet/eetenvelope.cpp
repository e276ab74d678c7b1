/*
 * Writes the SOAP message for one attempt at a sale as a single string, ready for a signer. The
 * header carries the certificate as a token and a signature whose digest and value are left empty;
 * the body carries Trzba with Hlavicka and the sale's data. Two ids made from the message's uuid
 * tie the parts together: the signature refers to the body by one and to the token by the other.
 */
#include "core/eet/eetenvelope.h"

namespace {

const QByteArray Soap = "http://schemas.xmlsoap.org/soap/envelope/";
const QByteArray Wsse =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const QByteArray Wsu =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const QByteArray Base64Binary = "http://docs.oasis-open.org/wss/2004/01/"
                                "oasis-200401-wss-soap-message-security-1.0#Base64Binary";
const QByteArray X509v3 =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
const QByteArray Dsig = "http://www.w3.org/2000/09/xmldsig#";
const QByteArray ExcC14n = "http://www.w3.org/2001/10/xml-exc-c14n#";
const QByteArray RsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
const QByteArray Sha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
const QByteArray Eet = "http://fs.gov.cz/eet/schema/v4";

QByteArray flag(bool on)
{
    return on ? "true" : "false";
}

} // namespace

// The letters in front keep the id a valid XML name even when the uuid starts with a digit.
QString EetBodyId(const TEetHeader &header)
{
    return QStringLiteral("Body-") + header.uuid;
}

QString EetTokenId(const TEetHeader &header)
{
    return QStringLiteral("X509-") + header.uuid;
}

QByteArray EetEnvelope(const TEetHeader &header, const QByteArray &data,
                       const QByteArray &certificate)
{
    const QByteArray bodyId = EetBodyId(header).toLatin1();
    const QByteArray tokenId = EetTokenId(header).toLatin1();
    // Values go in unescaped, so the uuid and the date must hold no quote, ampersand or angle
    // bracket.
    QByteArray hlavicka = "<Hlavicka uuid_zpravy=\"" + header.uuid.toLatin1() + "\" dat_odesl=\"" +
                          header.datOdesl.toLatin1() + "\" prvni_zaslani=\"" + flag(header.first) +
                          '"';
    // Unlike prvni_zaslani, which is written either way, this is left out when false.
    if (header.overeni)
        hlavicka += " overeni=\"true\"";
    hlavicka += "/>";
    // Body declares the wsu prefix again because Security's declaration ends with that element;
    // the default namespace on Trzba covers Hlavicka and Data. No white space stands between
    // elements, where canonicalization would keep it.
    return "<soap:Envelope xmlns:soap=\"" + Soap + "\"><soap:Header><wsse:Security xmlns:wsse=\"" +
           Wsse + "\" xmlns:wsu=\"" + Wsu +
           "\" soap:mustUnderstand=\"1\"><wsse:BinarySecurityToken EncodingType=\"" + Base64Binary +
           "\" ValueType=\"" + X509v3 + "\" wsu:Id=\"" + tokenId + "\">" + certificate.toBase64() +
           "</wsse:BinarySecurityToken><ds:Signature xmlns:ds=\"" + Dsig +
           "\"><ds:SignedInfo><ds:CanonicalizationMethod Algorithm=\"" + ExcC14n +
           "\"/><ds:SignatureMethod Algorithm=\"" + RsaSha256 + "\"/><ds:Reference URI=\"#" +
           bodyId + "\"><ds:Transforms><ds:Transform Algorithm=\"" + ExcC14n +
           "\"/></ds:Transforms><ds:DigestMethod Algorithm=\"" + Sha256 +
           "\"/><ds:DigestValue></ds:DigestValue></ds:Reference></ds:SignedInfo>"
           "<ds:SignatureValue></ds:SignatureValue><ds:KeyInfo><wsse:SecurityTokenReference>"
           "<wsse:Reference URI=\"#" +
           tokenId + "\" ValueType=\"" + X509v3 +
           "\"/></wsse:SecurityTokenReference></ds:KeyInfo></ds:Signature></wsse:Security>"
           "</soap:Header><soap:Body xmlns:wsu=\"" +
           Wsu + "\" wsu:Id=\"" + bodyId + "\"><Trzba xmlns=\"" + Eet + "\">" + hlavicka + data +
           "</Trzba></soap:Body></soap:Envelope>";
}
