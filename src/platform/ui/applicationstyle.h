#pragma once

class QStyle;

// A new instance of the style the application runs with (desktop, -style, QT_STYLE_OVERRIDE),
// for a widget's own proxy style, which takes the style it is given for its own.
QStyle *NewApplicationStyle();
