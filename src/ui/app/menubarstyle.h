#pragma once

#include <QProxyStyle>

// The menu bar's style: menus after a separator stand at the bar's right end, and Alt alone puts
// the keyboard into the bar, as on the desktops the staff know. One bar, so the arrows move
// across all its menus.
class TMenuBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};
