#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class TUserObject;

// The first window of every run: an active account and its password, five attempts.
// Results: Accepted on a logon, Abort after the fifth failure, Rejected when closed.
class TLogonForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Abort = 3;
    static constexpr int MaxAttempts = 5;

    explicit TLogonForm(TUserObject &users, QWidget *parent = nullptr);

    int FAttempts = 0;
    QLabel *L_Version = nullptr;
    QComboBox *CB_Users = nullptr;
    QLineEdit *E_Password = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CB_UsersChange();
    void LogonAttempt();
    void CB_UsersKeyPress();
    void E_PasswordKeyPress();

    TUserObject &m_users;
};
