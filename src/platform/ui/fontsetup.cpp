#include "platform/ui/fontsetup.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

void ReadFontConfiguration()
{
    FcInit();
}

void ListFonts()
{
    QFontDatabase::families();
}
