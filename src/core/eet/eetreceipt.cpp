#include "core/eet/eetreceipt.h"

QStringList EetReceiptLines(const QString &pok, int columns)
{
    const QString label = QStringLiteral("POK: ");
    if (pok.isEmpty())
        return {};
    if (label.size() + pok.size() <= columns)
        return {label + pok};
    // Too narrow for one line: the label alone, then the code in pieces ending at its dashes.
    QStringList lines{label.trimmed()};
    QString line;
    for (const QString &part : pok.split(u'-')) {
        const QString piece = line.isEmpty() ? part : u'-' + part;
        if (!line.isEmpty() && line.size() + piece.size() > columns) {
            lines << line;
            line = u'-' + part;
        } else {
            line += piece;
        }
    }
    lines << line;
    return lines;
}
