#pragma once

#include <qpa/qplatforminputcontextplugin_p.h>

// Offers ComposeInputContext to Qt under the key "velmorin-compose"; built into the program.
class ComposeInputPlugin : public QPlatformInputContextPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "composeinputplugin.json")
public:
    // As composeinputplugin.json names it.
    static constexpr char Key[] = "velmorin-compose";

    QPlatformInputContext *create(const QString &key, const QStringList &parameters) override;
};
