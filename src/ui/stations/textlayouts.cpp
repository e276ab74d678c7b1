/*
 * Keeps one prepared layout per text and font; use the returned reference before the next call,
 * whose insertion may move the entries.
 */
#include "ui/stations/textlayouts.h"

#include <QFont>
#include <QTransform>

const QStaticText &TTextLayouts::Layout(const QString &text, const QFont &font)
{
    const std::pair<QString, QFont> key(text, font);
    auto found = m_layouts.find(key);
    if (found == m_layouts.end()) {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font);
        found = m_layouts.insert(key, layout);
    }
    return *found;
}
