#include "platform/ui/fontsetup.h"

#include <fontconfig/fontconfig.h>

void ReadFontConfiguration()
{
    FcInit();
}
