#include "platform/ui/composeinputplugin.h"

#include "platform/ui/composeinputcontext.h"

QPlatformInputContext *ComposeInputPlugin::create(const QString &key, const QStringList &)
{
    return key.compare(QLatin1StringView(Key), Qt::CaseInsensitive) == 0 ? new ComposeInputContext
                                                                         : nullptr;
}

// The plugin's registration needs its meta-object code in this file, built as a static plugin.
#include "moc_composeinputplugin.cpp"
