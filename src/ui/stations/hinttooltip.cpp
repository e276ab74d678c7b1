/*
 * Turns a hint into HTML that keeps its line breaks and runs of blanks, with markup characters
 * escaped.
 */
#include "ui/stations/hinttooltip.h"

#include <QTextDocument>

QString HintToolTip(const QString &hint)
{
    // No text, no tooltip.
    if (hint.isEmpty())
        return hint;
    QString lines = hint;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Qt::convertFromPlainText(lines, Qt::WhiteSpacePre);
}
