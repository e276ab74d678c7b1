// velmorin-agent: the station agent service, and its one-time pairing with the counter.
#include "agent/agent.h"
#include "core/stationlink/linkmessage.h"
#include "link/linkclient.h"
#include "link/linkidentity.h"
#include "link/pairingcrypto.h"
#include "platform/core/inifile.h"
#include "platform/core/programcommandline.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// The code the desk shows, typed at the station: read from standard input, never from the
// command line, which every local user can read in the process list.
std::optional<QString> AskCode()
{
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    // Someone at a terminal gets three tries. Piped input gets one, as nobody is there to correct
    // it, and the end of input gives up at once.
    for (int tries = 0; tries < 3; ++tries) {
        std::fprintf(stderr, "Kód párování (na pokladně Stanice › Přidat stanici…): ");
        std::fflush(stderr);
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        if (const auto code = PairingCrypto::ReadCode(QString::fromLocal8Bit(line)))
            return code;
        std::fprintf(stderr, "Kód má 12 znaků, například K7QX-M2PD-9WTE.\n");
        if (!terminal)
            return std::nullopt;
    }
    return std::nullopt;
}

// HOST[:PORT] of --pair; nothing for a port that is not one.
std::optional<std::pair<QString, quint16>> Target(const QString &target)
{
    // Splits at the last colon: `pokladna:7000` gives host `pokladna` and port 7000, and
    // `pokladna` alone keeps the default port. An IPv6 address has to stand in brackets; a closing
    // bracket at the end means that no port follows, so its inner colons are left alone.
    QString host = target;
    quint16 port = LinkMessage::DefaultPort;
    const qsizetype colon = target.lastIndexOf(u':');
    if (colon > 0 && !target.endsWith(u']')) {
        bool ok = false;
        const uint number = target.mid(colon + 1).toUInt(&ok);
        // The range is checked before the cast to quint16, which would turn 70000 into 4464. An
        // empty port, as in `pokladna:`, fails the conversion and is refused too.
        if (!ok || number == 0 || number > 65535)
            return std::nullopt;
        host = target.left(colon);
        port = quint16(number);
    }
    // The brackets go only now, because the test above needs them. What remains may be empty,
    // which main refuses.
    host.remove(u'[').remove(u']');
    return std::pair{host, port};
}

// Returns the exit status: 0 when paired and saved, 2 when no code was read, 1 for other failures.
// The folders and the identity come before the question for the code, so that a folder that cannot
// be written shows up before anyone types it.
int Pair(const TAgent::TOptions &options, const QString &host, quint16 port)
{
    if (!QDir().mkpath(options.configDir)) {
        std::fprintf(stderr, "Nelze vytvořit složku %s\n", qPrintable(options.configDir));
        return 1;
    }
    // The folder holds the agent's keys, and mkpath alone would leave its permissions to the
    // umask. They are set on a folder that already exists as well.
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
    const std::optional<QString> code = AskCode();
    if (!code) {
        std::fprintf(stderr, "Párování se nezdařilo: chybí kód.\n");
        return 2;
    }
    TPairingClient client(*identity);
    // Starts as a failure, so that only the last step of a saved pairing turns it into 0.
    int status = 1;
    QObject::connect(&client, &TPairingClient::Checking, [] {
        std::printf("Ověřuji kód…\n");
        std::fflush(stdout);
    });
    // The lambda holds references to locals of Pair. They stay valid because the event loop runs
    // inside this function and the client is destroyed before they are.
    QObject::connect(
        &client, &TPairingClient::Finished,
        [&](bool paired, const QSslCertificate &counter, int station, const QString &why) {
            if (!paired) {
                std::fprintf(stderr, "Párování se nezdařilo: %s\n", qPrintable(why));
                QCoreApplication::exit(1);
                return;
            }
            const QDir folder(options.stateDir);
            IniFile config(QDir(options.configDir).filePath(TAgent::ConfigFile));
            // The result is carried through the steps below: after a failed load neither file is
            // written, and the new values stay in memory.
            FileResult saved = config.load();
            const QString section = QStringLiteral("Agent");
            config.writeString(section, QStringLiteral("Counter"), host);
            config.writeString(section, QStringLiteral("Port"), QString::number(port));
            config.writeString(section, QStringLiteral("Station"), QString::number(station));
            // The certificate is written first and agent.ini last. If the second write fails at a
            // first pairing, agent.ini still names no counter and Create reports the station as
            // not paired.
            if (saved)
                saved = WriteFileAtomically(folder.filePath(TAgent::CounterFile), counter.toPem(),
                                            FileAccess::OwnerOnly);
            if (saved)
                saved = config.save();
            if (!saved) {
                std::fprintf(stderr, "%s\n", qPrintable(saved.error));
                QCoreApplication::exit(1);
                return;
            }
            std::printf("Spárováno s pokladnou %s jako PC %02d (otisk pokladny %s).\n",
                        qPrintable(host), station, qPrintable(LinkIdentity::Fingerprint(counter)));
            status = 0;
            QCoreApplication::exit(0);
        });
    client.Pair(host, port, *code);
    // The loop's return value is dropped, since `status` already carries the result.
    QCoreApplication::exec();
    return status;
}

} // namespace

// Runs in one of two ways: with `--pair` it pairs the station and ends, otherwise it creates the
// agent and serves until the event loop stops.
int main(int argc, char *argv[])
{
    TProgramCommandLine commandLine(QStringLiteral("velmorin-agent"),
                                    QStringLiteral("Agent stanice kavárny Velmorin."));
    const QCommandLineOption pair(
        QStringLiteral("pair"),
        QStringLiteral("Spáruje stanici s pokladnou; kód z pokladny se čte ze vstupu."),
        QStringLiteral("počítač[:port]"));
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
    commandLine.AddOptions({pair, stateDir, configDir, bootId, runtimeDir});
    // A status from Parse ends the program here, before an application object is made.
    if (const std::optional<int> status = commandLine.Parse(argc, argv))
        return *status;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmorin-agent"));

    TAgent::TOptions options;
    // One `--state-dir` moves both folders. `--config-dir` has to be applied after it: with state
    // folder A and configuration folder B the result is A and B, while in the other order A would
    // replace B.
    if (commandLine.IsSet(stateDir))
        options.stateDir = options.configDir = commandLine.Value(stateDir);
    if (commandLine.IsSet(configDir))
        options.configDir = commandLine.Value(configDir);
    if (commandLine.IsSet(bootId))
        options.bootIdFile = commandLine.Value(bootId);
    if (commandLine.IsSet(runtimeDir))
        options.runtimeDir = commandLine.Value(runtimeDir);
    if (commandLine.IsSet(pair)) {
        const auto target = Target(commandLine.Value(pair));
        // An empty host is refused here, because Target lets it through.
        if (!target || target->first.isEmpty())
            return commandLine.Refuse(QStringLiteral("Chybná pokladna %1: zadejte počítač[:port].")
                                          .arg(commandLine.Value(pair)));
        return Pair(options, target->first, target->second);
    }

    QString error;
    // Declared after `app`, so the agent and its Qt objects are destroyed while the application
    // still exists.
    const std::unique_ptr<TAgent> agent = TAgent::Create(options, &error);
    if (!agent) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    agent->Start();
    return QCoreApplication::exec();
}
