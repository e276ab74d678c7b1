#include "core/users/userobject.h"
#include "platform/ui/messagebox.h"
#include "ui/app/mainform.h"
#include "ui/users/logonform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

namespace {

const QString Title = QStringLiteral("Velmorin");

// A Linux build runs on any Linux; the check keeps its place in the start-up order.
bool IsPlatformSupported()
{
    return true;
}

bool CheckResolution()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    return size.width() >= 800 && size.height() >= 600;
}

// Qt's own Czech texts for the standard buttons ("Ano", "Ne").
void LoadCzechTranslation(QApplication &app, QTranslator &translator)
{
    if (translator.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

// Loads the staff accounts; false when the program must not start.
bool LoadUsers()
{
    const UsersLoadResult users = UserObject.Load();
    switch (users.status) {
    case UsersLoadResult::Loaded:
    case UsersLoadResult::Defaulted:
        return true;
    case UsersLoadResult::Unreadable:
        MessageBox::error(nullptr, users.message);
        return false;
    case UsersLoadResult::Damaged:
        MessageBox::message(nullptr, users.message);
        if (!users.rewritten.ok)
            MessageBox::error(nullptr, users.rewritten.error);
        return true;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(Title);
    QApplication app(argc, argv);
    QTranslator czech;
    LoadCzechTranslation(app, czech);

    if (!IsPlatformSupported()) {
        MessageBox::message(nullptr, QStringLiteral("WIN32_NT platform is required!"));
        return 0;
    }
    if (!CheckResolution()) {
        MessageBox::message(
            nullptr, QStringLiteral(
                         "Pro spuštění tohoto programu je vyžadováno rozlišení alespoň 800x600."));
        return 0;
    }
    if (!LoadUsers())
        return 0;

    {
        TLogonForm logon(UserObject);
        if (logon.exec() != QDialog::Accepted)
            return 0;
    }

    const TLoggedOnUser user{UserObject.CurrentUser(),
                             TUserObject::RoleName(UserObject.CurrentRole(), true),
                             UserObject.CurrentRole() == urAdmin};
    TMainForm mainForm(user);
    mainForm.show();
    app.exec();
    return 0;
}
