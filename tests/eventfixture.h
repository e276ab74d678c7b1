#pragma once

#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventline.h"
#include "core/eventlog/eventreader.h"
#include "platform/core/cp1250.h"
#include "platform/core/csvfield.h"

#include <QByteArray>
#include <QList>
#include <QString>

// events.csv as the cash desk writes it: the header, then chained lines, CR LF.
struct EventFixture
{
    QByteArray bytes = EventsHeader();
    QByteArray check = FirstEventCheck.toByteArray();
    QList<QByteArray> lines; // each data line with its line end

    // `amount` is written as given ("12,50" or empty).
    EventFixture &add(const QString &when, const QString &user, const QString &kind,
                      const QString &place = {}, const QString &account = {},
                      const QString &amount = {}, const QString &details = {})
    {
        const QByteArray text =
            ToCp1250(QStringList{when, CsvTextField(user), CsvTextField(kind), CsvTextField(place),
                                 CsvTextField(account), amount, CsvTextField(details), QString()}
                         .join(u';'));
        check = EventCheck(check, text);
        lines.append(text + check + "\r\n");
        bytes += lines.last();
        return *this;
    }
};
