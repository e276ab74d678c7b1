/*
 * Derives a field's accessible name from its label's text.
 */
#include "platform/ui/fieldcaption.h"

#include <QLabel>
#include <QRegularExpression>

QString CaptionName(const QString &caption)
{
    QString name = caption;
    // Only the last mark of a run goes: "A && B" gives "A & B".
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    name = name.simplified();
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

void NameByCaption(QLabel *caption, QWidget *field)
{
    caption->setBuddy(field);
    field->setAccessibleName(CaptionName(caption->text()));
}
