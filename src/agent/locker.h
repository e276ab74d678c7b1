#pragma once

#include <QObject>

// Locks and unlocks the customer's desktop. Done tells what the desktop is after the wish, never
// merely what was asked for; a newer wish replaces one still in progress.
class TLocker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual void Apply(bool lock) = 0;

signals:
    void Done(bool locked);
};
