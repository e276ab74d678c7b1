/*
 * Creates a style from the name of the application's current one.
 */
#include "platform/ui/applicationstyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

QStyle *NewApplicationStyle()
{
    return QStyleFactory::create(QApplication::style()->name());
}
