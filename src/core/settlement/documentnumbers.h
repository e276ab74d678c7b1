#pragma once

#include "platform/core/fileio.h"

#include <QDate>
#include <QString>

// The number of a settled bill's document, "RRRR-NNNNNN": the year, and a number that starts
// again at 1 each year.
struct TDocumentNo
{
    int Year = 0;
    int Number = 0; // 0: none yet

    QString Text() const;
    static bool Parse(QStringView text, TDocumentNo &number);
    bool operator<(const TDocumentNo &other) const
    {
        return Year != other.Year ? Year < other.Year : Number < other.Number;
    }
};

inline const QString DocumentCounterFile = QStringLiteral("doklad.txt");

// Hands out the document numbers of one data folder: in order, never twice, and none lost to a
// crash. A number is durable only once bills.csv holds it (the bill's line, written and synced
// with the journals); the counter file, replaced after that, keeps it should bills.csv go.
// So a crash before bills.csv has the line gives the same number to the next bill (nothing
// carries it yet: the receipt comes after the journals), and a crash after it cannot repeat it.
class TDocumentNumbers
{
public:
    // `folder`: the data folder (empty: the working folder).
    explicit TDocumentNumbers(const QString &folder = QString());

    // The last number of bills.csv's last lines and of the counter file, whichever is later.
    void Load();
    // The number the next bill gets on `day`: the same again until it is committed. A clock set
    // back to an earlier year continues the later year, so that no number repeats.
    QString Reserve(const QDate &day) const;
    // bills.csv holds `number`: the next Reserve goes past it, and the counter file keeps it.
    FileResult Commit(const QString &number);
    QString Last() const { return m_last.Number == 0 ? QString() : m_last.Text(); }

private:
    QString m_counterPath;
    QString m_billsPath;
    TDocumentNo m_last;
};
