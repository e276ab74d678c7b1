/*
 * Reads and writes the paired stations as text: a label line with the number, then that station's
 * certificate in PEM. Load accepts a file whole or not at all, so one bad entry yields an error
 * and an empty map. An empty map with an empty error means there are no stations.
 */
#include "link/pairings.h"

#include "core/stationlink/linkmessage.h"
#include "link/linkidentity.h"

#include <QList>

namespace Pairings {

namespace {
// 64 stations of a few hundred bytes each, with room to spare.
constexpr qint64 MaxFile = 1024 * 1024;
const QByteArray Label = "PC ";
} // namespace

TMap Load(const QString &path, QString *error)
{
    error->clear();
    const ReadResult file = ReadWholeFile(path, MaxFile);
    if (file.status == ReadStatus::Missing)
        return {};
    if (file.status != ReadStatus::Ok) {
        *error = file.status == ReadStatus::Failed
                     ? file.error
                     : DescribeFileError(path, QStringLiteral("soubor je příliš velký"));
        return {};
    }
    TMap stations;
    const QList<QByteArray> parts = file.data.split('\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray line = parts.at(i).trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const int station = line.startsWith(Label) ? line.mid(Label.size()).toInt(&ok) : 0;
        QByteArray pem;
        // Advances the outer loop's index, so the label and its PEM block are consumed together.
        // Without a valid label nothing is gathered and the check below fails.
        while (ok && ++i < parts.size()) {
            pem += parts.at(i) + '\n';
            if (parts.at(i).trimmed().startsWith("-----END"))
                break;
        }
        const QSslCertificate certificate(pem, QSsl::Pem);
        if (!ok || station < 1 || station > LinkMessage::MaxStation || certificate.isNull() ||
            stations.count(station)) {
            *error = DescribeFileError(path, QStringLiteral("soubor je poškozen"));
            return {};
        }
        stations[station] = certificate;
    }
    return stations;
}

// Station 7 is written as "PC 07" and read back as 7. The PEM text ends in a newline, so the next
// label starts its own line.
FileResult Save(const QString &path, const TMap &stations)
{
    QByteArray data;
    for (const auto &[station, certificate] : stations)
        data +=
            Label + QByteArray::number(station).rightJustified(2, '0') + '\n' + certificate.toPem();
    return WriteFileAtomically(path, data, FileAccess::OwnerOnly);
}

} // namespace Pairings
