#pragma once

#include "core/users/usernameorder.h"
#include "core/users/userobject.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TSBHandler;
class TUsersListDelegate;
class TValidateEdit;

// The administrator's staff accounts: list, create, edit, delete. No OK or Cancel: every edit
// goes into the store at once, and users.dat is written when the dialog closes.
class TUsersForm : public QDialog
{
    Q_OBJECT
public:
    // What the password field holds in place of the stored digest: 16 characters, shown as 16
    // asterisks, that no keyboard types.
    static const QString PasswordStandIn;

    TUsersForm(QWidget *owner, TUserObject &users);
    ~TUsersForm() override;

    // A new dialog, shown modally over the owner.
    static void Execute(QWidget *owner, TUserObject &users);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void SetEditHandlers(bool on);
    void SelectUser(int storeIndex);
    void ApplyEdits();
    void FillList();
    QList<TUserRecord> usersNow() const;
    int ItemUserIndex(int row) const;
    QString ItemHint(int row) const;
    void LB_UsersClick(int row);
    void LB_UsersMouseMove(const QPoint &pos);
    void B_NewUserClick();
    void B_DeleteUserClick();
    void PostStatus(const QString &text);

    TUserObject &m_users;
    const UserNameOrder m_order;
    int FEditIndex = -1;
    TUserRecord FEditRecord;
    QString FLoadedPassword;
    int FHintItem = -1;
    bool m_closed = false;
    // The accounts as the dialog found them, and for each account now where it was then (-1:
    // new), so that what changed is logged once, when the dialog saves.
    QList<TUserRecord> m_before;
    std::vector<int> m_origin;
    QList<QMetaObject::Connection> m_editHandlers;
    std::unique_ptr<TSBHandler> FStatusLine;

    QListWidget *LB_Users;
    TUsersListDelegate *m_delegate;
    QCheckBox *ChB_Enabled;
    TValidateEdit *LE_UserName;
    QLineEdit *LE_Password;
    QComboBox *CB_UserRole;
    QPushButton *B_NewUser;
    QPushButton *B_DeleteUser;
    QLabel *m_statusPanel;
};
