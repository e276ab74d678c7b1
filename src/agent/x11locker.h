#pragma once

#include "agent/desktopuser.h"
#include "agent/locker.h"

#include <QTimer>

#include <optional>

class QProcess;

// Locks an X11 desktop that has no lock screen obeying the login manager: the helper
// velmorin-lock, run as the desktop's user (never as root) in that user's X session, covers every
// screen and holds the keyboard and the pointer while it runs, and says whether it does. Locked
// means the helper's last word, heard less than SilentMs ago, was "locked"; a helper that dies,
// says "unlocked" or falls silent while the station should be locked is reported as unlocked, and
// a dead or silent one is replaced.
class TX11Locker : public TLocker
{
    Q_OBJECT

public:
    struct TOptions
    {
        QString program = DefaultProgram();
        QString display = QStringLiteral(":0");
        // The desktop user's cookie file ("~/" is that user's home); unset, Xlib's default.
        QString xauthority;
        // The desktop's user; empty, the user of seat0's active session.
        QString user;
        // How long the helper may take to come up and say what it is.
        int settleMs = 5000;
    };

    // The helper speaks every half second: this long without a word and it counts as hung.
    static constexpr int SilentMs = 1500;

    // Beside the agent when it is there (a build), else where the package puts it.
    static QString DefaultProgram();

    TX11Locker(int station, const TOptions &options, const QDBusConnection &bus,
               QObject *parent = nullptr);
    // Ends the helper: a locker that is gone cannot unlock it later.
    ~TX11Locker() override;

    const TOptions &Options() const { return FOptions; }
    void Apply(bool lock) override;
    // The running helper's process id, 0 when there is none.
    qint64 HelperPid() const;

private:
    void Launch();
    void Spawn(std::optional<uid_t> user);
    // The helper could not be started or went away while wanted: told, and tried again later.
    void Failed();
    void Read(QProcess *process);
    void Ended(QProcess *process);
    // Done for the current wish, then only when the desktop's state changes.
    void Answer(bool locked);
    // Answers as soon as the caller of Apply has returned.
    void AnswerSoon();

    int FStation;
    TOptions FOptions;
    QProcess *FProcess = nullptr;
    bool FWant = true;
    // The helper said it holds the desktop.
    bool FLocked = false;
    // The helper was told to end.
    bool FStopping = false;
    // The desktop's user is being asked for.
    bool FFinding = false;
    bool FAnswered = false;
    bool FReported = false;
    int FGeneration = 0;
    int FBackOffMs = 0;
    TDesktopUser FDesktop;
    // Since the helper's last word.
    QTimer FQuiet;
    QTimer FRestart;
    QTimer FKill;
};
