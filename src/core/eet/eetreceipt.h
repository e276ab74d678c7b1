#pragma once

#include <QString>
#include <QStringList>

// The receipt's lines of a sale's confirmation code, `columns` characters wide: "POK:" and the
// code, broken at its dashes where the paper is narrow.
QStringList EetReceiptLines(const QString &pok, int columns);
