#include "platform/ui/composeinputplugin.h"

#include "platform/ui/composeinputcontext.h"

namespace {

const char ModuleVariable[] = "QT_IM_MODULE";
const QLatin1StringView Key("velmorin-compose");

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

QPlatformInputContext *ComposeInputPlugin::create(const QString &key, const QStringList &)
{
    return key.compare(Key, Qt::CaseInsensitive) == 0 ? new ComposeInputContext : nullptr;
}

ComposeInputChoice::ComposeInputChoice()
{
    if (!qEnvironmentVariableIsSet(ModuleVariable) && StartsOnX11())
        m_chosen = qputenv(ModuleVariable, QByteArray(Key.data(), Key.size()));
}

ComposeInputChoice::~ComposeInputChoice()
{
    undo();
}

void ComposeInputChoice::undo()
{
    if (m_chosen)
        qunsetenv(ModuleVariable);
    m_chosen = false;
}

// The plugin's registration needs its meta-object code in this file, built as a static plugin.
#include "moc_composeinputplugin.cpp"
