#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class TEetDesk;

// The settlement's wait for the POK: `show` puts "Odesílám do EET…" on the dialog for at most the
// set number of seconds, and `done` runs as soon as the sale's answer comes or the time is up. It
// runs in the dialog's own event loop: the window stays responsive and nothing nests.
class TEetSettlementWait : public QObject
{
    Q_OBJECT
public:
    TEetSettlementWait(TEetDesk &desk, std::function<void(const QString &)> show,
                       std::function<void()> done, QObject *parent = nullptr);

    static inline const QString Text = QStringLiteral("Odesílám do EET…");

    void Start(const QString &key, int seconds);
    bool Waiting() const { return m_waiting; }

private:
    void finish();

    TEetDesk &m_desk;
    std::function<void(const QString &)> m_show;
    std::function<void()> m_done;
    QString m_key;
    QTimer m_timer;
    bool m_waiting = false;
};
