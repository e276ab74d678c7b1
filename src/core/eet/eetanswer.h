#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The service's answer to one message: a POK, an error code with its text, or nothing usable.
struct TEetAnswer
{
    enum class Kind
    {
        Confirmed,
        Error,
        Unreadable, // not an answer to this message: counts as no answer
    };
    Kind kind = Kind::Unreadable;
    QString uuid; // Hlavicka/@uuid_zpravy
    QString pok;  // Potvrzeni/@pok
    bool test = false;
    int code = 0;         // Chyba/@kod
    QString text;         // Chyba's text, or why the answer is unreadable
    QStringList warnings; // "kod: text" of each Varovani
};

// Reads the SOAP answer; an answer whose uuid_zpravy is not `uuid`, a POK of the wrong form or
// neither Potvrzeni nor Chyba is Unreadable.
TEetAnswer ParseEetAnswer(const QByteArray &bytes, const QString &uuid);
