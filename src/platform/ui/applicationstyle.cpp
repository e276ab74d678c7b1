#include "platform/ui/applicationstyle.h"

#include "platform/ui/lazyiconengine.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>

QIcon TApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // The option and the widget may be gone by the time the icon is drawn; the base style
    // answers without them.
    Q_UNUSED(option)
    Q_UNUSED(widget)
    const QPointer<const TApplicationStyle> style(this);
    return QIcon(new LazyIconEngine([style, standardIcon] {
        return style ? style->baseStyle()->standardIcon(standardIcon) : QIcon();
    }));
}

QStyle *TApplicationStyle::NewChosenStyle()
{
    const QStyle *style = QApplication::style();
    if (const auto *ours = qobject_cast<const TApplicationStyle *>(style))
        style = ours->baseStyle();
    return QStyleFactory::create(style->name());
}
