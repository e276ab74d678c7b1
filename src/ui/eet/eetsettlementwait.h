#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class TEetDesk;

// The settlement's wait for the POK: "Odesílám do EET…" on the dialog's label for at most the
// set number of seconds, and `done` as soon as the sale's answer comes or the time is up. It
// runs in the dialog's own event loop: the window stays responsive and nothing nests.
class TEetSettlementWait : public QObject
{
    Q_OBJECT
public:
    TEetSettlementWait(TEetDesk &desk, QLabel *label, std::function<void()> done,
                       QObject *parent = nullptr);

    void Start(const QString &key, int seconds);
    bool Waiting() const { return m_timer.isActive(); }

private:
    void finish();

    TEetDesk &m_desk;
    QLabel *m_label;
    std::function<void()> m_done;
    QString m_key;
    QTimer m_timer;
};
