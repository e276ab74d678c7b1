/*
 * Fills a given status bar with labels and key indicators, which the bar owns as their parent. The
 * object keeps only plain pointers to them, so its methods must not be called once the bar is
 * gone.
 */
#include "ui/app/mainstatusbar.h"

#include "ui/app/keyindicator.h"

#include <QLabel>
#include <QStatusBar>

TMainStatusBar::TMainStatusBar(QStatusBar *bar)
{
    bar->setSizeGripEnabled(false);
    SB_Message = new QLabel(bar);
    SB_User = new QLabel(bar);
    SB_User->setFixedWidth(180);
    SB_User->setAlignment(Qt::AlignCenter);
    SB_Recovery = new QLabel(QStringLiteral("Otevřené účty nejsou zálohovány!"), bar);
    QPalette red = SB_Recovery->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    SB_Recovery->setPalette(red);
    QFont bold = SB_Recovery->font();
    bold.setBold(true);
    SB_Recovery->setFont(bold);
    // Hidden before it joins the bar, so it stays unseen until RecoveryFailing gets an error.
    SB_Recovery->hide();
    SB_Num = new TKeyIndicator(LockKey::NumLock, 50, bar);
    SB_Caps = new TKeyIndicator(LockKey::CapsLock, 60, bar);
    // Stretch 1 gives the message the spare width; the permanent widgets stay at the right, in the
    // order they are added.
    bar->addWidget(SB_Message, 1);
    bar->addPermanentWidget(SB_Recovery);
    bar->addPermanentWidget(SB_User);
    bar->addPermanentWidget(SB_Num);
    bar->addPermanentWidget(SB_Caps);
    // Tests and readers find the panels by these names.
    bar->setObjectName(QStringLiteral("StatusBar"));
    SB_Message->setObjectName(QStringLiteral("SB_Message"));
    SB_User->setObjectName(QStringLiteral("SB_User"));
    SB_Recovery->setObjectName(QStringLiteral("SB_Recovery"));
    SB_Num->setObjectName(QStringLiteral("SB_Num"));
    SB_Caps->setObjectName(QStringLiteral("SB_Caps"));
}

void TMainStatusBar::ShowUser(const QString &text)
{
    SB_User->setText(text);
}

void TMainStatusBar::RecoveryFailing(const QString &error)
{
    SB_Recovery->setToolTip(error);
    // A text such as "disk full" shows the mark; an empty one hides it.
    SB_Recovery->setVisible(!error.isEmpty());
}
