#include "core/app/dailybackup.h"
#include "core/catalogue/pricelisttool.h"
#include "core/users/userobject.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionendwatcher.h"
#include "platform/ui/singleinstance.h"
#include "platform/ui/startupoptions.h"
#include "platform/ui/velmorinapplication.h"
#include "ui/app/mainform.h"
#include "ui/users/logonform.h"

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
void LoadCzechTranslation(VelmorinApplication &app, QTranslator &translator)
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

void RestoreApplication(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

int main(int argc, char *argv[])
{
    // The console modes need no display: they end before the application is made.
    if (const std::optional<int> status = RunPriceListMode(argc, argv))
        return *status;
    QApplication::setApplicationName(Title);
    VelmorinApplication app(argc, argv);
    // The folders of settings.ini and of the data files, before any of them is read.
    if (const std::optional<int> status = ApplyStartupOptions(app.arguments()))
        return *status;
    QTranslator czech;
    LoadCzechTranslation(app, czech);

    // A second start shows nothing: it asks the running one to come to the front and ends.
    SingleInstance instance;
    if (!instance.tryRun())
        return 0;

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
    // Before anything writes the data files; a failure is told later and never stops the start.
    const FileResult backup = DailyBackup::MakeAtStart(app.arguments(), QDate::currentDate());
    if (!LoadUsers())
        return 0;

    SessionEndWatcher sessionEnd;
    {
        TLogonForm logon(UserObject);
        const auto endDuringLogon = QObject::connect(&sessionEnd, &SessionEndWatcher::sessionEnding,
                                                     &logon, &QDialog::reject);
        if (sessionEnd.sessionEnded() || logon.exec() != QDialog::Accepted)
            return 0;
        QObject::disconnect(endDuringLogon);
    }

    const TLoggedOnUser user{UserObject.CurrentUser(),
                             TUserObject::RoleName(UserObject.CurrentRole(), true),
                             UserObject.CurrentRole() == urAdmin};
    TMainForm mainForm(user);
    QObject::connect(&instance, &SingleInstance::activationRequested, &mainForm,
                     [&mainForm] { RestoreApplication(&mainForm); });
    // The session ends: no question, and restore.dat stays for the next start.
    QObject::connect(&sessionEnd, &SessionEndWatcher::sessionEnding, &mainForm, [&mainForm] {
        mainForm.ClearConfirmClose();
        mainForm.close();
    });
    if (!backup)
        mainForm.PostStatusAfterStart(backup.error);
    mainForm.show();
    app.exec();
    return 0;
}
