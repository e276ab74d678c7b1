#pragma once

#include "platform/core/backgroundtask.h"

#include <QByteArray>
#include <QPointer>
#include <memory>
#include <qpa/qplatforminputcontext.h>

class QKeyEvent;
struct xkb_compose_state;
struct xkb_compose_table;

// Dead keys and the compose key: the keys of a sequence are held back and its character is
// committed to the focused field, as the desktop's compose table for the locale says. Reading the
// table takes a few milliseconds: it is read on another core when the program asks (once its
// main window is on screen), or at the first key that may begin a sequence, which waits for it.
// A key that types no text (Enter, Tab, the arrows) begins none and never waits: at the logon,
// the Return that opens the main window would have.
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

    // The application's input context when it is this one; null otherwise.
    static ComposeInputContext *ofApplication();
    // Starts reading the table on another core, unless it is being read or has been.
    void startReading();
    // Whether a key has needed the table and it has been read for it.
    bool tableRead() const { return m_read; }

private:
    static bool mayBeginSequence(const QKeyEvent &key);
    xkb_compose_state *state();
    void commitText(const QString &text);

    std::unique_ptr<BackgroundTask> m_reading;
    bool m_read = false;
    xkb_compose_table *m_table = nullptr;
    xkb_compose_state *m_state = nullptr;
    QPointer<QObject> m_focusObject;
};
