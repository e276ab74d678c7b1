#include "app/commandline.h"
#include "app/consolerun.h"
#include "app/startupoptions.h"
#include "core/app/dailybackup.h"
#include "core/users/userobject.h"
#include "platform/core/instancelock.h"
#include "platform/core/programcommandline.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"
#include "platform/ui/sessionendwatcher.h"
#include "platform/ui/singleinstance.h"
#include "platform/ui/velmorinapplication.h"
#include "ui/app/mainform.h"
#include "ui/users/logonform.h"

#include "core/eventlog/eventlog.h"
#include "core/recovery/recoveryevents.h"
#include <QDir>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <cstdio>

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
        LogFileDamaged(TUserObject::DefaultFile, users.message);
        MessageBox::message(nullptr, users.message);
        if (!users.rewritten.ok)
            MessageBox::error(nullptr, users.rewritten.error);
        return true;
    }
    return true;
}

// The session-end rule: no question, restore.dat kept, the price list and the settings saved.
// Queued, so that the dialogs dismissed just now first leave their loops.
void EndSession(TMainForm &window)
{
    window.ClearConfirmClose();
    QMetaObject::invokeMethod(
        &window,
        [&window] {
            if (window.isVisible())
                window.close();
        },
        Qt::QueuedConnection);
}

// Keeps a second cash desk, and the console modes that change data files, off this data folder
// whatever their environments; false when another holds it. A lock that cannot be made is told
// and the start goes on.
bool LockDataFolder(InstanceLock &lock)
{
    switch (lock.tryTake()) {
    case InstanceLockState::Taken:
        return true;
    case InstanceLockState::Running: {
        const QString text =
            QStringLiteral("Pokladna s datovou složkou %1 už je spuštěna, nebo s ní pracuje "
                           "import ceníku.\n\nDruhou pokladnu nad stejnými daty spustit nelze.")
                .arg(QDir::toNativeSeparators(QDir::currentPath()));
        std::fprintf(stderr, "velmorin: %s\n", qPrintable(text));
        MessageBox::error(nullptr, text);
        return false;
    }
    case InstanceLockState::Foreign:
    case InstanceLockState::Unusable:
        MessageBox::error(nullptr, QStringLiteral("Datovou složku nelze zamknout: %1\n\nProgram "
                                                  "se spustí, ale nepozná druhou pokladnu ani "
                                                  "import ceníku nad stejnými daty.")
                                       .arg(lock.error()));
        return true;
    }
    return true;
}

// The event log is told once per run that it cannot be written; the sale goes on meanwhile.
void ReportEventLogFailure(const QString &error)
{
    std::fprintf(stderr, "velmorin: %s\n", qPrintable(error));
    QMetaObject::invokeMethod(
        qApp,
        [error] {
            MessageBox::error(QApplication::activeWindow(),
                              QStringLiteral("%1\nLog událostí nelze zapsat. Práce pokračuje, "
                                             "další chyby logu se do ukončení programu "
                                             "nehlásí.")
                                  .arg(error));
        },
        Qt::QueuedConnection);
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
    // Parsed before any application object: the console runs need no display.
    TCommandLine commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    if (IsConsoleRun(commandLine)) {
        const QCoreApplication console(argc, argv);
        return RunConsole(commandLine);
    }
    QApplication::setApplicationName(Title);
    VelmorinApplication app(argc, argv);
    // Qt's own options are known now: the application has taken them out of its arguments.
    if (commandLine.unknownOption)
        commandLine = ParseCommandLine(app.arguments());
    // The folders of settings.ini and of the data files, before any of them is read.
    if (const std::optional<int> status = ApplyStartupOptions(commandLine))
        return *status;
    QTranslator czech;
    LoadCzechTranslation(app, czech);

    // A second start shows nothing: it asks the running one to come to the front and ends.
    SingleInstance instance;
    if (!instance.tryRun())
        return 0;

    // From here a session end is never lost: whatever dialog is on screen gives way, and the main
    // window closes by the session-end rule as soon as it exists.
    SessionEndWatcher sessionEnd;
    TMainForm *mainWindow = nullptr;
    QObject::connect(&sessionEnd, &SessionEndWatcher::sessionEnding, [&mainWindow] {
        SessionEnd::begin();
        if (mainWindow)
            EndSession(*mainWindow);
    });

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
    // Held until the process ends, before any data file is read or written.
    InstanceLock dataFolderLock(DataFolderLockFile, InstanceLock::Owner::Anyone);
    if (!LockDataFolder(dataFolderLock))
        return 1;
    if (!instance.refusal().isEmpty())
        MessageBox::message(nullptr, instance.refusal());
    // Before anything writes the data files; a failure is told later and never stops the start.
    const FileResult backup =
        DailyBackup::MakeAtStart(commandLine.backupDays, QDate::currentDate());
    EventLog.SetFolder(QDir::currentPath());
    EventLog.SetFailureHandler(ReportEventLogFailure);
    EventLog.SetUserSource([] { return UserObject.CurrentUser(); });
    EventLog.Write(EventKind::ProgramStart);
    // A session end is told apart from a program closed by its user.
    auto logEnd = [&sessionEnd](bool loggedOn) {
        if (loggedOn)
            EventLog.Write(EventKind::Logoff);
        EventLog.Write(sessionEnd.sessionEnded() ? EventKind::SystemSessionEnd
                                                 : EventKind::ProgramEnd);
    };
    if (!LoadUsers()) {
        logEnd(false);
        return 0;
    }

    std::optional<TLogonForm> logon(std::in_place, UserObject);
    if (sessionEnd.sessionEnded() || logon->exec() != QDialog::Accepted) {
        logEnd(false);
        return 0;
    }

    const TLoggedOnUser user{UserObject.CurrentUser(),
                             TUserObject::RoleName(UserObject.CurrentRole(), true),
                             UserObject.CurrentRole() == urAdmin};
    TMainForm mainForm(user);
    // A session end that came while the window was being created (a message about a damaged
    // file on screen) is acted on now.
    if (sessionEnd.sessionEnded()) {
        mainForm.ClearConfirmClose();
        mainForm.close();
        logEnd(true);
        return 0;
    }
    mainWindow = &mainForm;
    QObject::connect(&instance, &SingleInstance::activationRequested, &mainForm,
                     [&mainForm] { RestoreApplication(&mainForm); });
    if (!backup)
        mainForm.PostStatusAfterStart(backup.error);
    mainForm.show();
    // The logon goes while the X server maps the main window.
    logon.reset();
    app.exec();
    logEnd(true);
    return 0;
}
