#pragma once

#include <QPixmap>

// One of the program's own pictures, by name (the PNG's name without ".png"). The build stores
// them as plain pixels (src/tools/rawpicture), so reading one at start-up is a copy instead of a
// PNG decoder's work. A null pixmap where there is no such picture.
QPixmap ReadPicture(const QString &name);
