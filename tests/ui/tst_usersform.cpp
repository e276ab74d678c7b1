/*
 * Drives the staff accounts dialog through its own widgets and compares what it shows with the
 * accounts in memory and with the file read back. A test fills a TUserObject by store(), opens a
 * Dialog over it and acts on the fields and buttons; edits reach the accounts at once, while
 * closing the form writes them out. The temporary folder is shared by all tests, so init() removes
 * the file to give each the same start. Message boxes are answered by a responder that records
 * them in m_boxes.
 */
#include "core/eventlog/eventlog.h"
#include "core/users/userobject.h"
#include "eventlogsupport.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/validateedit.h"
#include "testsupport.h"
#include "ui/users/usersform.h"
#include "ui/users/userslistdelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The plain password goes into PasswordHash; after AddUser the tests find HashPassword of it in
// the store.
TUserRecord account(const QString &name, const QByteArray &password, bool active, TUserRole role)
{
    TUserRecord record;
    record.UserName = name;
    record.Enabled = active ? 1 : 0;
    record.PasswordHash = password;
    record.Role = role;
    // An OLE date: whole days counted from 30.12.1899, with the fraction as time of day. 46000.5
    // is noon on 9.12.2025, the text the hints are compared with.
    record.Created = 46000.5;
    return record;
}

// A list row is not a store index: Alice is added after bob and carl but listed before them.
// Callers pass the result straight on, so the name must exist; -1 is no valid index.
int storeIndexOf(const TUserObject &users, const QString &name)
{
    for (int i = 0; i < users.Count(); ++i) {
        if (users.GetUser(i).UserName == name)
            return i;
    }
    return -1;
}

// Typed character by character, as the keyboard would (keyClicks takes Latin-1 only).
void type(QWidget *widget, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

class TestUsersForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One entry for each message box since init(), as "title|text".
    QStringList m_boxes;

    QString path() const { return m_dir.filePath(u"users.dat"_s); }

    // The default administrator (no password), then bob, an inactive carl and Alice.
    TUserObject store(const QString &file = QString())
    {
        TUserObject users(file.isEmpty() ? path() : file);
        // With no file to read, this leaves the default administrator alone, and the three
        // additions make four accounts.
        users.Load();
        users.AddUser(account(u"bob"_s, "b", true, urUser));
        users.AddUser(account(u"carl"_s, "c", false, urUser));
        users.AddUser(account(u"Alice"_s, "a", true, urAdmin));
        return users;
    }

    // The form together with the widgets the tests touch, found by object name. The form must stay
    // the first member, because the initialisers of the others search it and members are
    // initialised in order of declaration. It works on the caller's accounts, so these must
    // outlive it.
    struct Dialog
    {
        TUsersForm form;
        QListWidget *list;
        QCheckBox *enabled;
        TValidateEdit *name;
        QLineEdit *password;
        QComboBox *role;
        Dialog(TUserObject &users)
            : form(nullptr, users), list(form.findChild<QListWidget *>(u"LB_Users"_s)),
              enabled(form.findChild<QCheckBox *>(u"ChB_Enabled"_s)),
              name(form.findChild<TValidateEdit *>(u"LE_UserName"_s)),
              password(form.findChild<QLineEdit *>(u"LE_Password"_s)),
              role(form.findChild<QComboBox *>(u"CB_UserRole"_s))
        {
            form.show();
            form.activateWindow();
            // Setting the focus to a field takes effect only in an active window, and the typing
            // tests depend on it.
            QVERIFY(QTest::qWaitForWindowActive(&form));
        }
        QStringList names() const
        {
            QStringList all;
            for (int i = 0; i < list->count(); ++i)
                all << list->item(i)->text();
            return all;
        }
        // Asks the delegate which icons it would draw, so no pixels need comparing. The checks
        // show the numbers in use: 0 for an enabled account, 1 for a disabled one, and 2 added
        // when there is no password.
        QList<int> icons(int row) const
        {
            auto *delegate = qobject_cast<TUsersListDelegate *>(list->itemDelegate());
            return delegate->Icons(list->model()->index(row, 0));
        }
        void click(const char *button)
        {
            form.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        }
        void select(const QString &user)
        {
            // No match gives a null item, which leaves the list without a current entry.
            list->setCurrentItem(list->findItems(user, Qt::MatchExactly).value(0));
        }
        // Sends the tooltip event itself instead of hovering and waiting. It goes to the viewport,
        // in whose coordinates visualRect answers. The argument is a list row; with no tooltip
        // showing, the result is empty.
        QString hint(int row)
        {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            QHelpEvent event(QEvent::ToolTip, rect.center(),
                             list->viewport()->mapToGlobal(rect.center()));
            QCoreApplication::sendEvent(list->viewport(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        }
        QString status() const
        {
            return form.findChild<QStatusBar *>()->findChild<QLabel *>()->text();
        }
    };

private Q_SLOTS:
    // The expected hints are written in the Czech date and time form, which must not depend on the
    // machine running the tests.
    void initTestCase() { PinCzechRegionalSettings(); }

    void init()
    {
        QFile::remove(path());
        m_boxes.clear();
        // Answers at once, so that no message box waits for a click and blocks the run. It
        // captures this test object, and cleanup() takes it out again after each test.
        MessageBox::setResponder([this](const MessageBox::Request &request) {
            m_boxes << request.title + u'|' + request.text;
            return QMessageBox::Ok;
        });
    }
    void cleanup() { MessageBox::setResponder({}); }

    void listsEveryAccountSortedFirstSelected()
    {
        TUserObject users = store();
        Dialog dialog(users);
        QCOMPARE(dialog.form.windowTitle(), u"Správa uživatelů"_s);
        QCOMPARE(dialog.names(),
                 (QStringList{u"Administrátor"_s, u"Alice"_s, u"bob"_s, u"carl"_s}));
        QCOMPARE(dialog.list->currentRow(), 0);
        QCOMPARE(dialog.list->visualItemRect(dialog.list->item(0)).height(), 22);
        QCOMPARE(dialog.icons(0), (QList<int>{0, 2}));
        QCOMPARE(dialog.icons(3), (QList<int>{1}));
        QVERIFY(dialog.enabled->isChecked());
        QCOMPARE(dialog.name->text(), u"Administrátor"_s);
        QCOMPARE(dialog.role->currentText(), u"administrátor"_s);
        QCOMPARE(dialog.role->count(), 2);

        // Every account shows 16 asterisks, never its digest.
        for (const auto &[user, active] :
             {std::pair{u"carl"_s, false}, {u"Administrátor"_s, true}}) {
            dialog.select(user);
            QCOMPARE(dialog.name->text(), user);
            QCOMPARE(dialog.enabled->isChecked(), active);
            QCOMPARE(dialog.password->text(), TUsersForm::PasswordStandIn);
            QCOMPARE(dialog.password->displayText(), QString(16, u'*'));
        }
        // Never logged on, with a password: the first line alone.
        QCOMPARE(dialog.hint(3), u"Účet vytvořen: 9.12.2025 12:00:00"_s);
        // Nothing was taken for an edit.
        QCOMPARE(users.GetUser(storeIndexOf(users, u"carl"_s)).PasswordHash,
                 TUserObject::HashPassword(u"c"_s));
    }

    void newAccount()
    {
        TUserObject users = store();
        Dialog dialog(users);
        dialog.click("B_NewUser");
        QCOMPARE(users.Count(), 5);
        QCOMPARE(dialog.names(), (QStringList{u"Administrátor"_s, u"Alice"_s, u"bob"_s, u"carl"_s,
                                              u"Nový uživatel"_s}));
        QCOMPARE(dialog.list->currentRow(), 4);
        QCOMPARE(dialog.name->text(), u"Nový uživatel"_s);
        QVERIFY(dialog.enabled->isChecked());
        QCOMPARE(dialog.role->currentText(), u"uživatel"_s);
        QCOMPARE(dialog.password->displayText(), QString(16, u'*'));
        QCOMPARE(dialog.icons(4), (QList<int>{0, 2}));
        // Taken before the Logon below, because a logon stores its time and the hint would then
        // gain a line. The creation time is the moment of the click, so only the text around it
        // can be compared.
        const QString hint = dialog.hint(4);
        QVERIFY2(hint.startsWith(u"Účet vytvořen: "_s), qPrintable(hint));
        QVERIFY2(hint.endsWith(u"\nUživatel nemá nastaveno žádné heslo."_s), qPrintable(hint));
        QVERIFY(!hint.contains(u"Poslední přihlášení"_s));
        // Row 4 and store index 4 are the same account here: the name sorts last and the store has
        // appended it. An empty password logs on, in agreement with the icon and the hint.
        QVERIFY(users.Logon(4, QString()));
        QCOMPARE(users.GetUser(4).Role, urUser);
    }

    void hintOfAnAccountThatLoggedOn()
    {
        TUserObject users = store();
        QVERIFY(users.Logon(storeIndexOf(users, u"Alice"_s), u"a"_s));
        // The expected time is read back from the account, so the check does not depend on the
        // clock.
        const QDateTime logon =
            FromOleDate(users.GetUser(storeIndexOf(users, u"Alice"_s)).LastLogon);
        Dialog dialog(users);
        QCOMPARE(dialog.hint(1), u"Účet vytvořen: 9.12.2025 12:00:00\nPoslední přihlášení: "_s +
                                     FormatShortDate(logon.date()) + u' ' +
                                     FormatLongTime(logon.time()));
    }

    void clearedPasswordShowsIconAtOnce()
    {
        TUserObject users = store();
        Dialog dialog(users);
        dialog.select(u"Alice"_s);
        QCOMPARE(dialog.icons(1), (QList<int>{0}));
        // Backspace takes the whole stand-in, not one of its characters.
        dialog.password->setFocus();
        // Puts the cursor at the end with nothing selected. A plain line edit would now lose one
        // character of the 16 and keep 15.
        dialog.password->end(false);
        QTest::keyClick(dialog.password, Qt::Key_Backspace);
        QCOMPARE(dialog.password->text(), QString());
        // Changed from {0} with no saving or new selection in between.
        QCOMPARE(dialog.icons(1), (QList<int>{0, 2}));
        QVERIFY(users.HasNoPassword(storeIndexOf(users, u"Alice"_s)));
        QTRY_COMPARE(dialog.status(), u"Aktualizace uživatelského účtu..."_s);
    }

    // The password typed, then the role changed: the new password is kept, and logs on after the
    // file has been written and read again.
    void typedPasswordThenRoleChange_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("typed");
        // The password that must work afterwards. It differs from the typed one only in the last
        // row, where 40 characters are cut to the field's 32.
        QTest::addColumn<QString>("logsOn");
        QTest::newRow("over the selected stand-in") << true << u"nové heslo"_s << u"nové heslo"_s;
        // Typing behind the 16 asterisks must replace them all: the password becomes "heslo", not
        // the asterisks followed by it.
        QTest::newRow("after the stand-in") << false << u"heslo"_s << u"heslo"_s;
        const QString long40 = QString(40, u'x');
        QTest::newRow("field takes 32") << true << long40 << long40.left(32);
    }
    void typedPasswordThenRoleChange()
    {
        QFETCH(bool, selectAll);
        QFETCH(QString, typed);
        QFETCH(QString, logsOn);
        {
            // The block ends the dialog and its accounts before the file is read, so that what is
            // checked can only come from the file.
            TUserObject users = store();
            Dialog dialog(users);
            dialog.select(u"bob"_s);
            dialog.password->setFocus();
            if (selectAll)
                dialog.password->selectAll();
            else
                dialog.password->end(false);
            type(dialog.password, typed);
            // The role's value serves as the index, so the entries of the combo box must stand in
            // the order of the enum.
            dialog.role->setCurrentIndex(urAdmin);
            dialog.enabled->click();
            dialog.form.close();
            QVERIFY(m_boxes.isEmpty());
        }
        TUserObject reread(path());
        QCOMPARE(reread.Load().status, UsersLoadResult::Loaded);
        const int bob = storeIndexOf(reread, u"bob"_s);
        QCOMPARE(reread.GetUser(bob).Role, urAdmin);
        QCOMPARE(reread.GetUser(bob).Enabled, uint8_t(0));
        QVERIFY(!reread.Logon(bob, u"b"_s));
        // This would log on if the field's asterisks had been saved as a password, just as the
        // line above would if the old one had stayed.
        QVERIFY(!reread.Logon(bob, TUsersForm::PasswordStandIn));
        QVERIFY(reread.Logon(bob, logsOn));
        QCOMPARE(reread.CurrentRole(), urAdmin);
    }

    void listFollowsTheTyping()
    {
        TUserObject users = store();
        Dialog dialog(users);
        dialog.select(u"bob"_s);
        dialog.name->setFocus();
        dialog.name->selectAll();
        type(dialog.name, u"Z"_s);
        // One key pressed, and the entry has already changed; the selected "bob" was replaced, not
        // extended.
        QCOMPARE(dialog.list->item(2)->text(), u"Z"_s);
        type(dialog.name, u"uzana"_s);
        // The entry stays where it was until the list is filled again.
        QCOMPARE(dialog.names(),
                 (QStringList{u"Administrátor"_s, u"Alice"_s, u"Zuzana"_s, u"carl"_s}));
        // A rename keeps the password: the digest is still that of bob's.
        QCOMPARE(users.GetUser(storeIndexOf(users, u"Zuzana"_s)).PasswordHash,
                 TUserObject::HashPassword(u"b"_s));
        // "Zuzana" has 6 characters, so 26 of the 40 fit before the limit of 32. The list below
        // expects the same 26.
        type(dialog.name, QString(40, u'x'));
        QCOMPARE(dialog.name->text().size(), 32);

        dialog.select(u"carl"_s);
        // Deleting fills the list again, which also moves the selection to the first entry.
        dialog.click("B_DeleteUser");
        QCOMPARE(dialog.names(),
                 (QStringList{u"Administrátor"_s, u"Alice"_s, u"Zuzana"_s + QString(26, u'x')}));
        QCOMPARE(dialog.list->currentRow(), 0);
        QCOMPARE(dialog.name->text(), u"Administrátor"_s);
    }

    void deleteKeepsTheLastAccount()
    {
        TUserObject users(path());
        users.Load();
        users.AddUser(account(u"bob"_s, "b", true, urUser));
        Dialog dialog(users);
        dialog.click("B_DeleteUser"); // the administrator, selected first
        QCOMPARE(users.Count(), 1);
        QCOMPARE(dialog.names(), QStringList{u"bob"_s});
        QVERIFY(m_boxes.isEmpty());
        // bob is the only account left, so this is refused with a message and he stays. The first
        // deletion went through without any box.
        dialog.click("B_DeleteUser");
        QCOMPARE(users.Count(), 1);
        QCOMPARE(dialog.names(), QStringList{u"bob"_s});
        QCOMPARE(m_boxes, QStringList{u"Správa uživatelů|Nelze odstranit! Pro přihlášení musí "
                                      u"existovat alespoň jeden uživatel."_s});
    }

    // Each change of the staff accounts is logged once, when the dialog saves them; the password
    // itself never appears, and typing a name letter by letter is one rename.
    void changesLoggedWhenSaved()
    {
        QTemporaryDir logDir;
        EventLog.SetFolder(logDir.path());
        EventLog.Reset();
        // The accounts are added with the log already directed to logDir, yet the expected rows
        // hold none of these additions: only what changed while the dialog was open is logged.
        TUserObject users = store();
        {
            Dialog dialog(users);
            dialog.select(u"bob"_s);
            dialog.name->setFocus();
            dialog.name->selectAll();
            type(dialog.name, u"Bohouš"_s);
            dialog.password->setFocus();
            dialog.password->selectAll();
            type(dialog.password, u"tajne"_s);
            dialog.select(u"carl"_s);
            // carl starts inactive, so the click enables him.
            dialog.enabled->click();
            dialog.role->setCurrentIndex(urAdmin);
            dialog.select(u"Alice"_s);
            dialog.click("B_DeleteUser");
            dialog.click("B_NewUser");
            dialog.form.close();
        }
        const QString log = logDir.filePath(EventsFile);
        // Done before the checks: a failing check returns at once and would leave the global log
        // pointing at logDir, which is removed when this function ends.
        EventLog.SetFolder(QString());
        QStringList seen;
        // Columns 2 and 6 give the event and its detail. value() returns an empty string for a row
        // that is too short, so such a row fails the comparison instead of stopping the run.
        for (const QStringList &row : EventRows(log))
            seen << row.value(2) + u'|' + row.value(6);
        // The order is not that of the clicks: Alice was deleted before the new account was made,
        // yet comes last. The password row already carries the new name, and the six letters typed
        // make a single rename.
        QCOMPARE(seen, (QStringList{u"Přejmenování uživatele|bob -> Bohouš"_s,
                                    u"Změna hesla|Bohouš"_s, u"Povolení uživatele|carl"_s,
                                    u"Změna role|carl: uživatel -> administrátor"_s,
                                    u"Nový uživatel|Nový uživatel (uživatel)"_s,
                                    u"Smazání uživatele|Alice"_s}));
        // Searches the bytes of the whole file, so the columns not compared above are covered too.
        QVERIFY(!ReadBytes(log).contains("tajne"));
    }

    void closingWritesTheFile()
    {
        TUserObject users = store();
        {
            Dialog dialog(users);
            // Nothing was edited; closing alone must leave a file with all four accounts.
            dialog.form.close();
        }
        TUserObject reread(path());
        QCOMPARE(reread.Load().status, UsersLoadResult::Loaded);
        QCOMPARE(reread.Count(), 4);
        QVERIFY(m_boxes.isEmpty());

        // A failed write is reported; the accounts stay in memory.
        TUserObject elsewhere = store(m_dir.filePath(u"missing/users.dat"_s));
        {
            Dialog dialog(elsewhere);
            dialog.password->clear(); // a message pending on the status line
            dialog.form.close();
        }
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(elsewhere.Count(), 4);
    }
};

QTEST_MAIN(TestUsersForm)
#include "tst_usersform.moc"
