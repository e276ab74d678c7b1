/*
 * Shows one line with the change due and a button that accepts the dialog; the label starts empty,
 * so SetAmount() has to be called before exec().
 */
#include "ui/settlement/moneybackform.h"

#include "core/settlement/settlementtexts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The settings are kept by reference and read again in SetAmount(), so they must outlive the
// dialog.
TMoneyBackForm::TMoneyBackForm(QWidget *owner, const QString &title, const TSettings &settings)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    setObjectName(QStringLiteral("TMoneyBackForm"));
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 12);
    column->setSpacing(14);
    L_MoneyBack = new QLabel(this);
    L_MoneyBack->setObjectName(QStringLiteral("L_MoneyBack"));
    L_MoneyBack->setAlignment(Qt::AlignCenter);
    QFont font = L_MoneyBack->font();
    font.setPixelSize(16);
    font.setBold(true);
    L_MoneyBack->setFont(font);
    column->addWidget(L_MoneyBack);
    auto *button = new QPushButton(QStringLiteral("Souhlasím"), this);
    button->setObjectName(QStringLiteral("BB_EditEnd"));
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(button, 0, Qt::AlignHCenter);
    // The window takes its size from the layout and follows it, so a longer amount text widens the
    // dialog.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void TMoneyBackForm::SetAmount(double change)
{
    L_MoneyBack->setText(ChangeDueText(change, m_settings));
}
