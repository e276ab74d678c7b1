// velmorin-agent: the station agent service, and its one-time pairing with the counter.
#include "agent/agent.h"
#include "core/stationlink/linkmessage.h"
#include "link/linkclient.h"
#include "platform/core/inifile.h"
#include "platform/core/programcommandline.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

int Pair(const TAgent::TOptions &options, const QString &target, int station)
{
    QString host = target;
    quint16 port = LinkMessage::DefaultPort;
    const qsizetype colon = target.lastIndexOf(u':');
    if (colon > 0 && !target.endsWith(u']')) {
        bool ok = false;
        const uint number = target.mid(colon + 1).toUInt(&ok);
        if (!ok || number == 0 || number > 65535) {
            std::fprintf(stderr, "Chybný port: %s\n", qPrintable(target));
            return 2;
        }
        host = target.left(colon);
        port = quint16(number);
    }
    host.remove(u'[').remove(u']');
    if (!QDir().mkpath(options.configDir)) {
        std::fprintf(stderr, "Nelze vytvořit složku %s\n", qPrintable(options.configDir));
        return 1;
    }
    if (!QDir().mkpath(options.stateDir) ||
        !QFile::setPermissions(options.stateDir,
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        std::fprintf(stderr, "Nelze vytvořit složku %s\n", qPrintable(options.stateDir));
        return 1;
    }
    QString error;
    const auto identity =
        LinkIdentity::LoadOrCreate(options.stateDir, QStringLiteral("velmorin-station"), &error);
    if (!identity) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TPairingClient client(*identity, station);
    int status = 1;
    QObject::connect(&client, &TPairingClient::CodeReady,
                     [](const QString &code, const QString &fingerprint) {
                         std::printf("Kód párování: %s\nOtisk stanice: %s\n"
                                     "Potvrďte párování na pokladně.\n",
                                     qPrintable(code), qPrintable(fingerprint));
                         std::fflush(stdout);
                     });
    QObject::connect(&client, &TPairingClient::Finished,
                     [&](bool paired, const QSslCertificate &counter, const QString &why) {
                         if (!paired) {
                             std::fprintf(stderr, "Párování se nezdařilo: %s\n", qPrintable(why));
                             QCoreApplication::exit(1);
                             return;
                         }
                         const QDir folder(options.stateDir);
                         IniFile config(QDir(options.configDir).filePath(TAgent::ConfigFile));
                         FileResult saved = config.load();
                         const QString section = QStringLiteral("Agent");
                         config.writeString(section, QStringLiteral("Counter"), host);
                         config.writeString(section, QStringLiteral("Port"), QString::number(port));
                         config.writeString(section, QStringLiteral("Station"),
                                            QString::number(station));
                         if (saved)
                             saved = WriteFileAtomically(folder.filePath(TAgent::CounterFile),
                                                         counter.toPem(), FileAccess::OwnerOnly);
                         if (saved)
                             saved = config.save();
                         if (!saved) {
                             std::fprintf(stderr, "%s\n", qPrintable(saved.error));
                             QCoreApplication::exit(1);
                             return;
                         }
                         std::printf("Spárováno s pokladnou %s (otisk %s).\n", qPrintable(host),
                                     qPrintable(LinkIdentity::Fingerprint(counter)));
                         status = 0;
                         QCoreApplication::exit(0);
                     });
    client.Pair(host, port);
    QCoreApplication::exec();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    TProgramCommandLine commandLine(QStringLiteral("velmorin-agent"),
                                    QStringLiteral("Agent stanice kavárny Velmorin."));
    const QCommandLineOption pair(QStringLiteral("pair"),
                                  QStringLiteral("Spáruje stanici s pokladnou."),
                                  QStringLiteral("počítač[:port]"));
    const QCommandLineOption station(QStringLiteral("station"),
                                     QStringLiteral("Číslo stanice (1 až 64) pro párování."),
                                     QStringLiteral("číslo"));
    const QCommandLineOption stateDir(QStringLiteral("state-dir"),
                                      QStringLiteral("Složka stavu a klíčů agenta."),
                                      QStringLiteral("složka"));
    const QCommandLineOption configDir(
        QStringLiteral("config-dir"),
        QStringLiteral("Složka agent.ini (bez ní /etc/velmorin-agent, s --state-dir tatáž)."),
        QStringLiteral("složka"));
    const QCommandLineOption bootId(QStringLiteral("boot-id-file"),
                                    QStringLiteral("Soubor s identifikátorem startu systému."),
                                    QStringLiteral("soubor"));
    const QCommandLineOption runtimeDir(QStringLiteral("runtime-dir"),
                                        QStringLiteral("Složka soketu okna stanice."),
                                        QStringLiteral("složka"));
    commandLine.AddOptions({pair, station, stateDir, configDir, bootId, runtimeDir});
    if (const std::optional<int> status = commandLine.Parse(argc, argv))
        return *status;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmorin-agent"));

    TAgent::TOptions options;
    if (commandLine.IsSet(stateDir))
        options.stateDir = options.configDir = commandLine.Value(stateDir);
    if (commandLine.IsSet(configDir))
        options.configDir = commandLine.Value(configDir);
    if (commandLine.IsSet(bootId))
        options.bootIdFile = commandLine.Value(bootId);
    if (commandLine.IsSet(runtimeDir))
        options.runtimeDir = commandLine.Value(runtimeDir);
    if (commandLine.IsSet(pair)) {
        bool ok = false;
        const int number = commandLine.Value(station).toInt(&ok);
        if (!ok || number < 1 || number > LinkMessage::MaxStation)
            return commandLine.Refuse(
                QStringLiteral("Zadejte --station N (1 až %1).").arg(LinkMessage::MaxStation));
        return Pair(options, commandLine.Value(pair), number);
    }

    QString error;
    const std::unique_ptr<TAgent> agent = TAgent::Create(options, &error);
    if (!agent) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    agent->Start();
    return QCoreApplication::exec();
}
