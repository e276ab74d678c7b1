/*
 * Normalises typed text into an http or https URL, or an empty one when any check fails.
 */
#include "platform/core/weburl.h"

#include <QRegularExpression>

QUrl WebAddressUrl(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    // "host:port" names no scheme.
    static const QRegularExpression hostPort(QStringLiteral("^[^/:?#]+:\\d+([/?#]|$)"));
    const QRegularExpressionMatch match = scheme.match(address);
    const bool schemeless = !match.hasMatch() || hostPort.match(address).hasMatch();
    QUrl url(schemeless ? QStringLiteral("http://") + address : address, QUrl::StrictMode);
    const QString name = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (name != u"http" && name != u"https"))
        return {};
    return url;
}
