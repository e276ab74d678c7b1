/*
 * Tests the logon dialog TLogonForm: which accounts it lists and in what order, how many attempts
 * it allows, and what it writes to the event log. freshStore() builds the accounts, type() enters
 * a password and presses Return, and the message responder collects the refusals in m_refusals.
 * The form works on the user store passed to it, so after a logon the tests read the current user
 * and role from that same object.
 */
#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventlog.h"
#include "core/users/userobject.h"
#include "eventlogsupport.h"
#include "platform/ui/messagebox.h"
#include "testsupport.h"
#include "ui/users/logonform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// PasswordHash is given the password just as it is typed later: the "a" of Alice is the "a" that
// attempts() enters.
TUserRecord account(const QString &name, const QByteArray &password, bool active = true)
{
    TUserRecord record;
    record.UserName = name;
    record.Enabled = active ? 1 : 0;
    record.PasswordHash = password;
    record.Role = urUser;
    return record;
}

} // namespace

class TestLogonForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_refusals;

    // The accounts are added out of alphabetical order and carl is disabled, so a list that merely
    // followed the store would fail listsActiveAccountsSorted().
    TUserObject freshStore()
    {
        TUserObject users(m_dir.filePath(QStringLiteral("users.dat")));
        users.Load(); // no file: the default administrator
        users.AddUser(account(QStringLiteral("bob"), "b"));
        users.AddUser(account(QStringLiteral("carl"), "c", false));
        users.AddUser(account(QStringLiteral("Alice"), "a"));
        return users;
    }

    // Return in the password edit submits the attempt. The key goes straight to the edit, so the
    // window need not be active.
    void type(TLogonForm &form, const QString &password)
    {
        form.E_Password->setText(password);
        QTest::keyClick(form.E_Password, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        m_refusals.clear();
        MessageBox::setResponder([this](const MessageBox::Request &request) {
            // Title and text are joined with a bar so that one comparison covers both.
            m_refusals << request.title + u'|' + request.text;
            return QMessageBox::Ok;
        });
    }

    void listsActiveAccountsSorted()
    {
        TUserObject users = freshStore();
        TLogonForm form(users);
        QStringList names;
        for (int i = 0; i < form.CB_Users->count(); ++i)
            names << form.CB_Users->itemText(i);
        // carl is missing because his account is disabled, and Alice, added last, stands before
        // bob.
        QCOMPARE(names, (QStringList{QStringLiteral("Administrátor"), QStringLiteral("Alice"),
                                     QStringLiteral("bob")}));
        QCOMPARE(form.CB_Users->currentIndex(), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Přihlášení uživatele"));
        // The pattern wants at least two digits between the dot and the b: 1.23b4 would match,
        // 1.2b4 would not.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\d+b\\d+$"))
                    .match(form.L_Version->text())
                    .hasMatch());
        // The password shows as stars, the version in light text straight on the banner.
        form.E_Password->setText(QStringLiteral("heslo"));
        QCOMPARE(form.E_Password->displayText(), QStringLiteral("*****"));
        QCOMPARE(form.L_Version->palette().color(QPalette::WindowText), QColor(0xF0, 0xF4, 0xF8));
        QVERIFY(!form.L_Version->autoFillBackground());
    }

    // The user's locale decides: in Czech Č follows C and Š follows S, case aside.
    void listFollowsTheUsersLocale()
    {
        // Holds the default locale in force now. The default applies to the whole process, so it
        // has to be put back for the other tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
        TUserObject users(m_dir.filePath(QStringLiteral("users.dat")));
        users.Load();
        // Plain code point order would put cyril, Čestmír and šárka after Zuzana, so only a
        // locale-aware comparison gives the expected list.
        for (const char *name : {"Zuzana", "šárka", "Čestmír", "cyril", "Sára"})
            users.AddUser(account(QString::fromUtf8(name), ""));
        TLogonForm form(users);
        // Restored before the names are read, which shows that the list is sorted while the form
        // is built.
        QLocale::setDefault(before);
        QStringList names;
        for (int i = 0; i < form.CB_Users->count(); ++i)
            names << form.CB_Users->itemText(i);
        QCOMPARE(names, (QStringList{QStringLiteral("Administrátor"), QStringLiteral("cyril"),
                                     QStringLiteral("Čestmír"), QStringLiteral("Sára"),
                                     QStringLiteral("šárka"), QStringLiteral("Zuzana")}));
        QCOMPARE(form.CB_Users->currentText(), QStringLiteral("Administrátor"));
    }

    void fixedFrame()
    {
        TUserObject users = freshStore();
        TLogonForm form(users);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        // The size is fixed by making both limits equal.
        QCOMPARE(form.minimumSize(), form.maximumSize());
    }

    void attempts_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("result");
        // Four failures still leave a fifth attempt; the fifth failure ends the dialog with Abort.
        QTest::newRow("success on the fifth") << 4 << int(QDialog::Accepted);
        QTest::newRow("five failures") << 5 << TLogonForm::Abort;
    }
    void attempts()
    {
        QFETCH(int, failures);
        // The rows read back further down must come from this data row alone, so the files of an
        // earlier one are removed before the log is reset.
        QFile::remove(m_dir.filePath(EventsFile));
        QFile::remove(m_dir.filePath(EventsHeadFile));
        EventLog.SetFolder(m_dir.path());
        EventLog.Reset();
        TUserObject users = freshStore();
        TLogonForm form(users);
        form.show();
        // Looked up by name, since the position depends on the sorting.
        form.CB_Users->setCurrentIndex(form.CB_Users->findText(QStringLiteral("Alice")));
        for (int i = 0; i < failures; ++i) {
            // Checked before each wrong password, so the form cannot have given up sooner than
            // after the fifth.
            QVERIFY(form.isVisible());
            type(form, QStringLiteral("wrong"));
            QVERIFY(form.E_Password->text().isEmpty());
        }
        // After five failures the form has closed itself; the right password is entered only in
        // the row with four.
        if (form.isVisible())
            type(form, QStringLiteral("a"));
        QTEST(form.result(), "result");
        // One message for each failure and none for the success.
        QCOMPARE(m_refusals.size(), failures);
        QCOMPARE(m_refusals.value(0),
                 QStringLiteral("Přihlášení uživatele|Zadané heslo není platné!"));
        // Each attempt is logged under the name chosen; the password typed never is.
        QStringList logged;
        for (const QStringList &row : EventRows(EventLog.Path()))
            logged << row.value(1) + u'|' + row.value(2);
        // For four failures this makes four refusals, and the accepted logon is added as the fifth
        // row.
        QStringList expected(failures, QStringLiteral("Alice|Odmítnuté přihlášení"));
        if (form.result() == QDialog::Accepted)
            expected << QStringLiteral("Alice|Přihlášení");
        QCOMPARE(logged, expected);
        // The raw bytes are searched, so the password would be found in whatever column it stood.
        QVERIFY(!ReadBytes(EventLog.Path()).contains("wrong"));
        // EventLog is shared by the whole process and is turned away from this test's folder once
        // the rows are read.
        EventLog.SetFolder(QString());
        if (form.result() == QDialog::Accepted) {
            QCOMPARE(users.CurrentUser(), QStringLiteral("Alice"));
            QCOMPARE(users.CurrentRole(), urUser);
        }
    }

    void defaultAdministratorHasNoPassword()
    {
        TUserObject users = freshStore();
        TLogonForm form(users);
        form.show();
        // The administrator is preselected as the first entry, so the empty password is tried on
        // that account.
        type(form, QString());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(users.CurrentUser(), QStringLiteral("Administrátor"));
    }

    void changingAccountClearsPasswordOnly()
    {
        TUserObject users = freshStore();
        TLogonForm form(users);
        form.show();
        type(form, QStringLiteral("wrong"));
        form.E_Password->setText(QStringLiteral("typed"));
        // Entry 1 is Alice in the sorted list.
        form.CB_Users->setCurrentIndex(1);
        QVERIFY(form.E_Password->text().isEmpty());
        // The failure before the change still counts: switching accounts clears the typed text but
        // gives no new attempts.
        QCOMPARE(form.FAttempts, 1);

        // Enter in the list moves on to the password.
        form.activateWindow();
        form.CB_Users->setFocus();
        QTest::keyClick(form.CB_Users, Qt::Key_Return);
        QVERIFY(form.isVisible());
        // Focus depends on the window becoming active, which takes a turn of the event loop, so
        // the check is repeated until it holds.
        QTRY_VERIFY(form.E_Password->hasFocus());
    }

    void emptyListDoesNothing()
    {
        TUserObject users(m_dir.filePath(QStringLiteral("none.dat")));
        users.Load();
        // Disables the only account in the store, which leaves the list with nothing to show.
        users.UpdateUser(0, account(QStringLiteral("Administrátor"), {}, false), true);
        TLogonForm form(users);
        form.show();
        QCOMPARE(form.CB_Users->count(), 0);
        // With no account to log on, Return must not close the form, count an attempt or show a
        // message.
        type(form, QString());
        QVERIFY(form.isVisible());
        QCOMPARE(form.FAttempts, 0);
        QVERIFY(m_refusals.isEmpty());
    }
};

QTEST_MAIN(TestLogonForm)
#include "tst_logonform.moc"
