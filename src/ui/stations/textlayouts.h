#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>

#include <utility>

// Texts laid out once and drawn by many widgets: laying out text is most of what a station panel
// and its button cost to paint, and most panels show the same few texts. Owned by the grid, so
// that the layouts (and the fonts in them) go with the window, not at the program's exit.
class TTextLayouts
{
public:
    const QStaticText &Layout(const QString &text, const QFont &font);

private:
    QHash<std::pair<QString, QFont>, QStaticText> m_layouts;
};
