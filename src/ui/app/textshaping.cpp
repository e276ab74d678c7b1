/*
 * Adds one strategy flag to those the font already carries.
 */
#include "ui/app/textshaping.h"

QFont WithoutShaping(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}
