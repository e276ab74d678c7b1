#include "ui/users/logonform.h"

#include "core/eventlog/eventlog.h"
#include "core/users/usernameorder.h"
#include "core/users/userobject.h"
#include "platform/core/exeversion.h"
#include "platform/ui/dialogframe.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/fieldcaption.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/passwordstars.h"
#include "ui/app/textshaping.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TLogonForm::TLogonForm(TUserObject &users, QWidget *parent)
    : QDialog(parent, FixedDialogFlags | Qt::WindowStaysOnTopHint), m_users(users)
{
    setWindowTitle(QStringLiteral("Přihlášení uživatele"));
    // Every text of the dialog is bold: set once here, the controls take it as they are made and
    // none lays itself out in a font it will not show.
    QFont bold = WithoutShaping(font());
    bold.setBold(true);
    setFont(bold);

    auto *image = new QFrame(this);
    image->setObjectName(QStringLiteral("P_Image"));
    image->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *imageLayout = new QVBoxLayout(image);
    imageLayout->setContentsMargins(1, 1, 1, 1);
    auto *banner = new QLabel(image);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setPixmap(QPixmap(QStringLiteral(":/pictures/banner.png")));
    banner->setFixedSize(290, 60);
    imageLayout->addWidget(banner, 0, Qt::AlignCenter);

    const TExeVersion version = GetExeVersion();
    L_Version = new QLabel(QString::asprintf("%d.%d%db%d", version.Major, version.Minor,
                                             version.Release, version.Build),
                           banner);
    // Arial's default size, as the station panels' texts.
    QFont versionFont(QStringLiteral("Arial"), 8);
    versionFont.setBold(true);
    L_Version->setFont(versionFont);
    L_Version->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Light text straight on the banner: the label fills no background of its own.
    QPalette versionColours = L_Version->palette();
    versionColours.setColor(QPalette::WindowText, QColor(0xF0, 0xF4, 0xF8));
    L_Version->setPalette(versionColours);
    L_Version->setAutoFillBackground(false);
    L_Version->setGeometry(banner->width() - 100, 2, 96, L_Version->sizeHint().height());

    CB_Users = new QComboBox(this);
    CB_Users->setEditable(false);
    {
        // A line edit lays out its empty text once in the application's font before it takes its
        // own; with the dialog's font as the application's meanwhile, no typeface is loaded for it.
        const QFont applicationFont = QGuiApplication::font();
        QGuiApplication::setFont(bold);
        E_Password = new QLineEdit(this);
        QGuiApplication::setFont(applicationFont);
    }
    ShowPasswordAsStars(E_Password);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(image, 0, 0, 1, 2);
    auto *userCaption = new QLabel(QStringLiteral("Uživatel:"), this);
    auto *passwordCaption = new QLabel(QStringLiteral("Heslo:"), this);
    NameByCaption(userCaption, CB_Users);
    NameByCaption(passwordCaption, E_Password);
    grid->addWidget(userCaption, 1, 0);
    grid->addWidget(passwordCaption, 1, 1);
    grid->addWidget(CB_Users, 2, 0);
    grid->addWidget(E_Password, 2, 1);

    FAttempts = 0;
    for (const TUserListItem &account : UserNameOrder().Sorted(m_users, false))
        CB_Users->addItem(account.Name, account.Index);
    if (CB_Users->count() > 0)
        CB_Users->setCurrentIndex(0);

    connect(CB_Users, &QComboBox::currentIndexChanged, this, &TLogonForm::CB_UsersChange);
    CB_Users->installEventFilter(this);
    E_Password->installEventFilter(this);
    E_Password->setFocus();
}

bool TLogonForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
        return QDialog::eventFilter(watched, event);
    if (watched == CB_Users)
        CB_UsersKeyPress();
    else if (watched == E_Password)
        E_PasswordKeyPress();
    return true;
}

// Enter in the list of names moves on to the password.
void TLogonForm::CB_UsersKeyPress()
{
    E_Password->setFocus();
}

// Enter in the password field tries to log on.
void TLogonForm::E_PasswordKeyPress()
{
    Guarded([this] { LogonAttempt(); });
}

void TLogonForm::keyPressEvent(QKeyEvent *event)
{
    // No buttons: Enter belongs to the fields and Escape does not close the dialog.
    if (event->key() == Qt::Key_Escape || isEnter(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLogonForm::CB_UsersChange()
{
    E_Password->clear();
}

void TLogonForm::LogonAttempt()
{
    // No account to log on to: nothing to try.
    if (CB_Users->currentIndex() < 0)
        return;
    ++FAttempts;
    if (m_users.Logon(CB_Users->currentData().toInt(), E_Password->text())) {
        EventLog.Write({{}, m_users.CurrentUser(), EventKind::Logon, {}, {}, {}, {}});
        accept();
        return;
    }
    EventLog.Write({{}, CB_Users->currentText(), EventKind::LogonRefused, {}, {}, {}, {}});
    MessageBox::refuse(this, QStringLiteral("Zadané heslo není platné!"));
    E_Password->clear();
    if (FAttempts >= MaxAttempts)
        done(Abort);
}
