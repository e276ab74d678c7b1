/*
 * Builds one log line as Windows-1250 bytes: the seven value fields first, then the check worked
 * out from those bytes and the check before, so encoding comes before chaining.
 */
#include "core/eventlog/eventline.h"

#include "core/eventlog/eventchain.h"
#include "platform/core/cp1250.h"
#include "platform/core/csvfield.h"
#include "platform/core/regionalsettings.h"

#include <QStringList>

namespace {

QString textField(QString text)
{
    // The pair goes first, or it would become two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return CsvTextField(text);
}

} // namespace

QByteArray EventsHeader()
{
    return ToCp1250(
        QStringLiteral("datum_čas;uživatel;událost;místo;účet;částka;podrobnosti;kontrola\r\n"));
}

QByteArray EventLineBeforeCheck(const TEvent &event)
{
    const QStringList fields = {
        CsvField(event.When.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))),
        textField(event.User),
        textField(event.Kind),
        textField(event.Place),
        textField(event.Account),
        event.Amount ? CsvField(FormatFixed(*event.Amount)) : QString(),
        textField(event.Details),
    };
    return ToCp1250(fields.join(u';') + u';');
}

QByteArray EventLine(const TEvent &event, QByteArrayView previousCheck, QByteArray *check)
{
    QByteArray line = EventLineBeforeCheck(event);
    const QByteArray own = EventCheck(previousCheck, line);
    // Set only after `own` is worked out, since `previousCheck` may view the same array, as when
    // TEventLog::Write puts a note first.
    if (check)
        *check = own;
    return line + own + "\r\n";
}
