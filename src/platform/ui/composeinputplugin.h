#pragma once

#include <QByteArray>
#include <qpa/qplatforminputcontextplugin_p.h>

// Offers ComposeInputContext to Qt under the key "velmorin-compose"; built into the program.
class ComposeInputPlugin : public QPlatformInputContextPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "composeinputplugin.json")
public:
    QPlatformInputContext *create(const QString &key, const QStringList &parameters) override;
};

// Asks the application about to be made for ComposeInputContext where it would use the
// platform's compose input method: on X11, when no input method is named (QT_IM_MODULE unset). The
// choice is undone once the application exists, so that nothing the program starts inherits it.
class ComposeInputChoice
{
public:
    ComposeInputChoice();
    ~ComposeInputChoice();
    ComposeInputChoice(const ComposeInputChoice &) = delete;
    ComposeInputChoice &operator=(const ComposeInputChoice &) = delete;

    void undo();

private:
    bool m_chosen = false;
};
