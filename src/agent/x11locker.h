#pragma once

#include "agent/locker.h"

#include <QTimer>

class QProcess;

// Locks an X11 desktop that has no lock screen obeying the login manager: the helper
// velmorin-lock covers every screen and holds the keyboard and the pointer while it runs. Locked
// means the helper said so; a helper that dies while the station should be locked is reported
// and started again.
class TX11Locker : public TLocker
{
    Q_OBJECT

public:
    struct TOptions
    {
        QString program = DefaultProgram();
        QString display = QStringLiteral(":0");
        // The display manager's cookie file, for an agent that is not the desktop's user.
        QString xauthority;
        // How long the helper may take to come up and take its grabs.
        int settleMs = 5000;
    };

    // Beside the agent when it is there (a build), else where the package puts it.
    static QString DefaultProgram();

    TX11Locker(int station, const TOptions &options, QObject *parent = nullptr);
    // Ends the helper: a locker that is gone cannot unlock it later.
    ~TX11Locker() override;

    const TOptions &Options() const { return FOptions; }
    void Apply(bool lock) override;
    // The running helper's process id, 0 when there is none.
    qint64 HelperPid() const;

private:
    void Launch();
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
    bool FAnswered = false;
    bool FReported = false;
    int FGeneration = 0;
    int FBackOffMs = 0;
    QTimer FSettle;
    QTimer FRestart;
    QTimer FKill;
};
