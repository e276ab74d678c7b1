#pragma once

#include <QDialog>

class QLabel;
struct TSettings;

// The change due, shown after a settlement is confirmed; "Souhlasím" closes it.
class TMoneyBackForm : public QDialog
{
    Q_OBJECT

public:
    TMoneyBackForm(QWidget *owner, const QString &title, const TSettings &settings);

    void SetAmount(double change);

private:
    const TSettings &m_settings;
    QLabel *L_MoneyBack;
};
