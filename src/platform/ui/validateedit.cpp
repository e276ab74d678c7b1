/*
 * Filters typing by kind, then tidies the number when the edit is left. KindValidator sees each
 * change and refuses what the kind rules out, but lets numbers outside the bounds pass, as they
 * may be half typed. commit(), on Enter or on leaving, applies the bounds and the format. Two
 * remembered texts steer the rest: m_entryText is what Esc brings back, m_reportedText decides
 * whether valueChanged is sent. Both are taken anew when the focus truly enters.
 */
#include "platform/ui/validateedit.h"

#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

QChar decimalSeparator()
{
    return RegionalSettings::current().decimalSeparator;
}

// Asks the edit for kind, decimals and minimum at each check, so a later setter takes effect from
// the next change of the text.
class KindValidator : public QValidator
{
public:
    explicit KindValidator(TValidateEdit *edit) : QValidator(edit), m_edit(edit) {}

    // Answers only Acceptable or Invalid. Half-typed numbers such as "-" or an empty text pass
    // too: value() reads them as 0 and commit() replaces them.
    State validate(QString &input, int &) const override
    {
        for (QChar ch : std::as_const(input)) {
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
                return Invalid;
        }
        if (!IsCp1250Text(input))
            return Invalid;
        switch (m_edit->kind()) {
        case TValidateEdit::Kind::Integer:
            return validNumber(input, false) ? Acceptable : Invalid;
        case TValidateEdit::Kind::Real:
            // With 0 decimals a real number refuses the separator as well, just like an integer.
            return validNumber(input, m_edit->decimals() > 0) ? Acceptable : Invalid;
        case TValidateEdit::Kind::Letters:
            // all_of is true for an empty range, so an empty text is acceptable here and in the
            // next case.
            return std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c.isLetter(); })
                       ? Acceptable
                       : Invalid;
        case TValidateEdit::Kind::LettersDigits:
            return std::all_of(input.cbegin(), input.cend(),
                               [](QChar c) { return c.isLetter() || c.isDigit(); })
                       ? Acceptable
                       : Invalid;
        case TValidateEdit::Kind::AnyText:
            return Acceptable;
        }
        return Invalid;
    }

private:
    // Digits, a sign in the first place, one decimal separator; either '.' or ',' is taken for
    // the regional separator, so the keypad's key works whatever the locale.
    bool validNumber(QString &input, bool fraction) const
    {
        const QChar separator = decimalSeparator();
        // A minimum of exactly 0 already rules the sign out.
        const bool signAllowed = !m_edit->minimum() || *m_edit->minimum() < 0;
        bool seenSeparator = false;
        int decimals = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c >= u'0' && c <= u'9') {
                // With 2 decimals, "1,234" fails at the 4, where the count reaches 3.
                if (seenSeparator && ++decimals > m_edit->decimals())
                    return false;
            } else if (c == u'-') {
                if (i != 0 || !signAllowed)
                    return false;
            } else if (c == separator || c == u'.' || c == u',') {
                // A second separator is refused whichever character it is, so "1.234,5" with digit
                // grouping cannot be pasted.
                if (!fraction || seenSeparator)
                    return false;
                seenSeparator = true;
                // The line edit takes the changed text back from the validator. One character
                // replaces another, so the length and the cursor position still fit: "12.5"
                // becomes "12,5" where the separator is a comma.
                input[i] = separator;
            } else {
                return false;
            }
        }
        return true;
    }

    const TValidateEdit *m_edit;
};

} // namespace

TValidateEdit::TValidateEdit(Kind kind, QWidget *parent) : QLineEdit(parent), m_kind(kind)
{
    // The edit is the validator's parent and deletes it.
    setValidator(new KindValidator(this));
    // Kept before anything can turn the text red; updateColour() returns to this colour.
    m_textColour = palette().color(QPalette::Text);
    if (isNumeric()) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setText(QStringLiteral("0"));
    }
    m_reportedText = text();
    connect(this, &QLineEdit::textChanged, this, &TValidateEdit::updateColour);
}

void TValidateEdit::setDecimals(int decimals)
{
    // Applies to later typing and formatting; the text already shown stays as it is. The same goes
    // for the two bounds below.
    m_decimals = std::max(0, decimals);
}

void TValidateEdit::setMinimum(double minimum)
{
    m_minimum = minimum;
}

void TValidateEdit::setMaximum(double maximum)
{
    m_maximum = maximum;
}

void TValidateEdit::setDisplaySuffix(const QString &suffix)
{
    m_suffix = suffix;
    updateSuffixMargin();
    update();
}

void TValidateEdit::setRedAboveZero(bool on)
{
    m_redAboveZero = on;
    updateColour();
}

void TValidateEdit::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    updateColour();
}

// Not bounded: while the user types, this may lie outside the minimum and maximum.
double TValidateEdit::value() const
{
    if (!isNumeric())
        return 0.0;
    bool ok = false;
    const double parsed = FromRegionalDecimal(text()).toDouble(&ok);
    // A number too large for a double gives 0 here, not infinity.
    return ok && std::isfinite(parsed) ? parsed : 0.0;
}

// The maximum is applied last, so it wins if the bounds cross: with minimum 10 and maximum 5, a 7
// becomes 10 and then 5.
double TValidateEdit::bounded(double value) const
{
    if (m_minimum && value < *m_minimum)
        value = *m_minimum;
    if (m_maximum && value > *m_maximum)
        value = *m_maximum;
    return value;
}

QString TValidateEdit::formatted(double value) const
{
    if (value == 0)
        value = 0; // no "-0,00"
    // Cuts towards zero instead of rounding: 2.9 gives "2". The 'f' format keeps large numbers
    // free of an exponent.
    if (m_kind == Kind::Integer)
        return QString::number(std::trunc(value), 'f', 0);
    return FormatFixed(value, m_decimals);
}

// For the text kinds the number is ignored, and only a text not yet reported is announced.
void TValidateEdit::setValue(double value)
{
    if (isNumeric())
        setText(formatted(bounded(value)));
    reportIfNew();
}

void TValidateEdit::commit()
{
    if (isNumeric()) {
        // With a maximum of 100, a typed "250" is read as 250, bounded to 100 and written back in
        // the kind's format.
        const QString shown = formatted(bounded(value()));
        // setText() drops the selection and the undo history, so a text already in form is left
        // alone.
        if (shown != text())
            setText(shown);
    }
    reportIfNew();
}

// Compares texts, not numbers. The new text is stored before the signal goes out, so a slot that
// calls setValue() with the same value does not set off a second report.
void TValidateEdit::reportIfNew()
{
    if (text() == m_reportedText)
        return;
    m_reportedText = text();
    Q_EMIT valueChanged();
}

void TValidateEdit::keyPressEvent(QKeyEvent *event)
{
    // m_reportedText stays as it is: if Enter has already reported a new text, leaving after Esc
    // reports the restored one. Accepting the key keeps it from a surrounding dialog, which would
    // close on it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        setText(m_entryText);
        selectAll();
        event->accept();
        return;
    }
    // Before the base class, so that slots of returnPressed find the bounded, formatted value.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commit();
    QLineEdit::keyPressEvent(event);
}

// Switching windows or opening a menu does not leave the edit.
static bool leavesEdit(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void TValidateEdit::focusInEvent(QFocusEvent *event)
{
    // After a menu or a window switch the old entry text stays, so Esc still goes back to the
    // state before the editing began.
    if (leavesEdit(event->reason())) {
        m_entryText = text();
        m_reportedText = text();
    }
    QLineEdit::focusInEvent(event);
}

void TValidateEdit::focusOutEvent(QFocusEvent *event)
{
    // Before the base class, which emits editingFinished: its slots then see the final text.
    if (leavesEdit(event->reason()))
        commit();
    QLineEdit::focusOutEvent(event);
}

void TValidateEdit::updateColour()
{
    const QColor colour =
        m_redAboveZero && isNumeric() && value() > 0 ? QColor(Qt::red) : m_textColour;
    QPalette pal = palette();
    // This runs at each change of the text; without the test every keystroke would set the palette
    // and cause a palette change event.
    if (pal.color(QPalette::Text) == colour)
        return;
    pal.setColor(QPalette::Text, colour);
    setPalette(pal);
}

void TValidateEdit::updateSuffixMargin()
{
    QMargins margins = textMargins();
    // The right margin serves twice: it keeps the typed text clear of the suffix, and paintEvent()
    // reads it back as the suffix's width.
    margins.setRight(m_suffix.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_suffix));
    setTextMargins(margins);
}

void TValidateEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateSuffixMargin();
    QLineEdit::changeEvent(event);
}

void TValidateEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (m_suffix.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int width = textMargins().right();
    // The contents rectangle still includes the text margins, so its last pixels are the reserved
    // strip. QRect::right() is the last pixel inside, hence the + 1: right 199 and width 20 give
    // 180 to 199.
    const QRect area(contents.right() - width + 1, contents.top(), width, contents.height());
    QPainter painter(this);
    // The same palette role as the text, so the suffix turns red together with the value.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_suffix);
}
