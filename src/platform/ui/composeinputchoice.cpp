#include "platform/ui/composeinputchoice.h"

#include "platform/ui/composeinputplugin.h"

#include <QByteArray>

namespace {

const char ModuleVariable[] = "QT_IM_MODULE";

// The platform Qt will choose: X11 unless told otherwise or inside a Wayland session, where
// the compositor's input method is the one to keep.
bool StartsOnX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qgetenv("XDG_SESSION_TYPE") != "wayland";
}

} // namespace

ComposeInputChoice::ComposeInputChoice()
{
    if (!qEnvironmentVariableIsSet(ModuleVariable) && StartsOnX11())
        m_chosen = qputenv(ModuleVariable, QByteArray(ComposeInputPlugin::Key));
}

ComposeInputChoice::~ComposeInputChoice()
{
    undo();
}

void ComposeInputChoice::applicationMade()
{
    undo();
}

void ComposeInputChoice::undo()
{
    if (m_chosen)
        qunsetenv(ModuleVariable);
    m_chosen = false;
}
