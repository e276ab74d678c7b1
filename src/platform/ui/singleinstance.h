#pragma once

#include "platform/core/instancelock.h"

#include <QObject>
#include <QString>

#include <memory>

// One instance per user: a lock file and a local socket in the user's runtime folder. A later
// start connects to the socket, which asks the first instance to come to the front, and quits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static inline const QString DefaultName = InstanceName;

    explicit SingleInstance(const QString &name = DefaultName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when we are the first instance (we then listen for later starts); false when another
    // one runs and has been asked to come to the front: the caller quits. Also true when the
    // guard cannot be trusted (its lock or socket belongs to another user): refusal() says why.
    bool tryRun();

    // What the user should be told after tryRun(): empty when the guard works.
    QString refusal() const { return m_refusal; }

    QString lockPath() const { return m_path + QStringLiteral(".lock"); }
    QString socketPath() const { return m_path; }

Q_SIGNALS:
    // In the first instance, when a later one has started.
    void activationRequested();

private:
    void listen();
    bool activateRunning();
    void refuseForeign(const QString &path, uid_t owner);

    QString m_path;
    QString m_refusal;
    std::unique_ptr<InstanceLock> m_lock;
    int m_listener = -1; // the listening socket
};
