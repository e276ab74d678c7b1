#pragma once

#include "platform/core/backgroundtask.h"

#include <QByteArray>
#include <QPointer>
#include <memory>
#include <qpa/qplatforminputcontext.h>

struct xkb_compose_state;
struct xkb_compose_table;

// Dead keys and the compose key: the keys of a sequence are held back and its character is
// committed to the focused field, as the desktop's compose table for the locale says. The table
// is read on another core while the program starts; read at the first key, it held up that key
// (at the logon, the Return that opens the main window) by a few milliseconds.
class ComposeInputContext : public QPlatformInputContext
{
    Q_OBJECT
public:
    ComposeInputContext();
    ~ComposeInputContext() override;

    bool isValid() const override;
    void setFocusObject(QObject *object) override;
    void reset() override;
    bool filterEvent(const QEvent *event) override;

    // Starts reading the table if it is not being read yet; the context starts it by itself at
    // the first pass of the event loop.
    void startReading();

private:
    xkb_compose_state *state();
    void commitText(const QString &text);

    std::unique_ptr<BackgroundTask> m_reading;
    bool m_read = false;
    xkb_compose_table *m_table = nullptr;
    xkb_compose_state *m_state = nullptr;
    QPointer<QObject> m_focusObject;
};
