/*
 * Sets a line edit to password echo and gives it a proxy style that answers the password character
 * hint with a star and leaves other hints to the base style.
 */
#include "platform/ui/passwordstars.h"

#include "platform/ui/applicationstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace {

class PasswordStarStyle : public QProxyStyle
{
public:
    PasswordStarStyle() : QProxyStyle(NewApplicationStyle()) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void ShowPasswordAsStars(QLineEdit *edit)
{
    // Owned by the application, so it outlives every field that uses it.
    static QPointer<PasswordStarStyle> style;
    // The QPointer turns null when the application deletes the style, so a later application in
    // the same process gets a new one.
    if (!style) {
        style = new PasswordStarStyle;
        style->setParent(qApp);
    }
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyle(style);
}
