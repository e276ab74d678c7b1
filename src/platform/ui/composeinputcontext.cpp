#include "platform/ui/composeinputcontext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QVarLengthArray>
#include <clocale>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-keysyms.h>

ComposeInputContext::ComposeInputContext() = default;

ComposeInputContext::~ComposeInputContext()
{
    m_reading.reset();
    xkb_compose_state_unref(m_state);
    xkb_compose_table_unref(m_table);
}

bool ComposeInputContext::isValid() const
{
    return true;
}

void ComposeInputContext::setFocusObject(QObject *object)
{
    m_focusObject = object;
}

void ComposeInputContext::reset()
{
    // No state yet means no sequence begun: nothing to wait for.
    if (m_state)
        xkb_compose_state_reset(m_state);
}

ComposeInputContext *ComposeInputContext::ofApplication()
{
    const QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    return qobject_cast<ComposeInputContext *>(platform ? platform->inputContext() : nullptr);
}

void ComposeInputContext::startReading()
{
    if (m_read || m_reading)
        return;
    const QByteArray locale = std::setlocale(LC_CTYPE, nullptr);
    m_reading = std::make_unique<BackgroundTask>([this, locale] {
        // A context of its own: the application's is in use on the main thread meanwhile.
        xkb_context *context = xkb_context_new(
            xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        if (!context)
            return;
        m_table = xkb_compose_table_new_from_locale(context, locale.constData(),
                                                    XKB_COMPOSE_COMPILE_NO_FLAGS);
        xkb_context_unref(context);
    });
}

xkb_compose_state *ComposeInputContext::state()
{
    if (!m_read) {
        startReading();
        m_reading.reset();
        m_read = true;
        if (m_table)
            m_state = xkb_compose_state_new(m_table, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    return m_state;
}

bool ComposeInputContext::filterEvent(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !inputMethodAccepted())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Until the table is read no sequence has begun.
    if (!m_read && !mayBeginSequence(*key))
        return false;
    xkb_compose_state *compose = state();
    if (!compose)
        return false;
    // The platform gives the key's keysym as its native virtual key.
    xkb_compose_state_feed(compose, key->nativeVirtualKey());
    switch (xkb_compose_state_get_status(compose)) {
    case XKB_COMPOSE_COMPOSING:
        return true;
    case XKB_COMPOSE_COMPOSED: {
        QVarLengthArray<char, 32> text(xkb_compose_state_get_utf8(compose, nullptr, 0) + 1);
        xkb_compose_state_get_utf8(compose, text.data(), text.size());
        xkb_compose_state_reset(compose);
        commitText(QString::fromUtf8(text.data(), text.size() - 1));
        return true;
    }
    case XKB_COMPOSE_CANCELLED:
        // The key that broke the sequence is typed as it is.
        xkb_compose_state_reset(compose);
        return false;
    case XKB_COMPOSE_NOTHING:
        break;
    }
    return false;
}

// Sequences begin with the compose key or a dead key, or in a table of one's own with a key that
// types a character; never with a key that types no text.
bool ComposeInputContext::mayBeginSequence(const QKeyEvent &key)
{
    const quint32 keysym = key.nativeVirtualKey();
    if (keysym == XKB_KEY_Multi_key ||
        (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay))
        return true;
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint();
}

void ComposeInputContext::commitText(const QString &text)
{
    QObject *target = m_focusObject ? m_focusObject.data() : QGuiApplication::focusObject();
    if (!target || text.isEmpty())
        return;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(target, &commit);
}
