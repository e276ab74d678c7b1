#pragma once

#include <QColor>
#include <QLineEdit>

#include <optional>

// A one-line edit that admits only what its kind allows (and only characters that Windows-1250
// can hold), brings a number within its bounds when it is left, takes back the value it had on
// entry on Esc, and reports a new value.
class TValidateEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class Kind
    {
        Integer,
        Real,
        Letters,
        LettersDigits,
        AnyText,
    };

    // Numeric kinds start as "0", right-aligned.
    explicit TValidateEdit(Kind kind = Kind::AnyText, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isNumeric() const { return m_kind == Kind::Integer || m_kind == Kind::Real; }

    // Digits after the decimal separator of the real kind, both typed and shown; 2 by default.
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }
    // Bounds a number is brought to when the edit is left; a sign can be typed only while the
    // minimum is unset or negative.
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    std::optional<double> minimum() const { return m_minimum; }
    // Drawn after the value, e.g. " Kč"; not part of text().
    void setDisplaySuffix(const QString &suffix);
    QString displaySuffix() const { return m_suffix; }
    // The text turns red while the value is above 0.
    void setRedAboveZero(bool on);
    // The text colour otherwise.
    void setTextColour(const QColor &colour);

    // The number shown; a text that does not parse counts as 0.
    double value() const;
    // Shows the value within the bounds in the kind's format; reports it when it is new.
    void setValue(double value);
    // What leaving the edit does: brings a number within the bounds, shows it in the kind's
    // format and reports a value that differs from the last one reported.
    void commit();

Q_SIGNALS:
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString formatted(double value) const;
    double bounded(double value) const;
    void reportIfNew();
    void updateColour();
    void updateSuffixMargin();

    const Kind m_kind;
    int m_decimals = 2;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    QString m_suffix;
    bool m_redAboveZero = false;
    QColor m_textColour;
    QString m_entryText;
    QString m_reportedText;
};
