#include "ui/stations/panelbutton.h"

#include <QHash>
#include <QStaticText>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The buttons show two texts in one font, so the layouts are kept for the whole run.
const QStaticText &sharedLayout(const QString &text, const QFont &font)
{
    static QHash<QString, QStaticText> layouts;
    const QString key = font.key() + u'\n' + text;
    auto found = layouts.find(key);
    if (found == layouts.end()) {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font);
        found = layouts.insert(key, layout);
    }
    return *found;
}

} // namespace

void TPanelButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // Centred in the contents as the style centres a label, pushed in while pressed.
    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const QStaticText &label = sharedLayout(text(), font());
    const QSizeF size = label.size();
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawStaticText(QPointF(contents.x() + (contents.width() - size.width()) / 2,
                                   contents.y() + (contents.height() - size.height()) / 2),
                           label);
}
