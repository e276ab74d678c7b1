#include "ui/eet/eetsettlementwait.h"

#include "ui/eet/eetdesk.h"

TEetSettlementWait::TEetSettlementWait(TEetDesk &desk, std::function<void(const QString &)> show,
                                       std::function<void()> done, QObject *parent)
    : QObject(parent), m_desk(desk), m_show(std::move(show)), m_done(std::move(done))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TEetSettlementWait::finish);
    connect(&m_desk, &TEetDesk::outcome, this, [this](const TEetOutcome &outcome) {
        // A resend of an older sale says nothing about this one; -1 or no answer waits on.
        if (Waiting() && outcome.key == m_key && outcome.status != TEetStatus::Waiting)
            finish();
    });
}

void TEetSettlementWait::Start(const QString &key, int seconds)
{
    m_key = key;
    m_waiting = true;
    m_show(Text);
    m_timer.start(seconds * 1000);
    // The answer may have come already: the sender was quicker than this call.
    if (m_desk.Answered(key))
        QTimer::singleShot(0, this, &TEetSettlementWait::finish);
}

void TEetSettlementWait::finish()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_timer.stop();
    m_done();
}
