#pragma once

#include <QProxyStyle>

// The desktop's style, with its standard icons made the first time they are drawn: a menu bar
// asks for the icon of its overflow button as it is created, and finding that icon loads the
// icon theme and every image plugin, for a button that is rarely ever shown.
class TApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // A new instance of the style the application runs with, for a widget's own proxy style.
    static QStyle *NewChosenStyle();
};
