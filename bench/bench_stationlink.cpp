// 64 station agents linked to the desk's side of the link over TLS on 127.0.0.1. The agents run
// in a child process, so the desk's CPU time is its own: with 64 idle links, and the extra for 64
// open sessions (measured again without the link); and the time from "Spustit" to the agent's
// unlock. Targets: under 0.5 % of one core, under 100 ms.
#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "link/linkclient.h"
#include "link/linkserver.h"
#include "link/pairings.h"
#include "ui/stations/stationlink.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

// Station numbers run from 1 to Agents on both sides, and the folders s1 to s64 follow them.
constexpr int Agents = 64;
// Ten seconds of wall time for a reading: at the 0.5 % target that is 50 ms of CPU time.
constexpr int MeasureMs = 10000;

// Parent and child both stamp with this clock. On Linux it counts from one origin for the whole
// machine, so a time printed by the child can be subtracted from one taken here.
int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// User plus system time of this process with its threads. RUSAGE_SELF leaves out the child, which
// keeps the agents' work out of the desk's figures.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waits by running the event loop, not by sleeping, so that sockets, timers and the child's output
// are still served meanwhile.
void Spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core this process used over `ms` of its event loop.
double CpuPercent(int ms)
{
    const double before = CpuSeconds();
    Spin(ms);
    // Seconds over milliseconds, as a percentage: 0.05 s used in 10000 ms gives 0.05 * 100000 /
    // 10000 = 0.5.
    return (CpuSeconds() - before) * 100000.0 / ms;
}

// The child: 64 agents' links, each printing when the counter unlocks it.
int RunAgents(const QString &folder, quint16 port)
{
    QString error;
    const auto counter = LinkIdentity::LoadOrCreate(QDir(folder).filePath(QStringLiteral("desk")),
                                                    QStringLiteral("desk"), &error);
    // Each client is given a reference to its side. Held by pointer, a side keeps its address
    // while the vector grows, and being declared first, the sides outlive the clients.
    std::vector<std::unique_ptr<TStationSide>> sides;
    std::vector<std::unique_ptr<TLinkClient>> clients;
    for (int k = 1; k <= Agents; ++k) {
        const auto identity = LinkIdentity::LoadOrCreate(
            QDir(folder).filePath(QStringLiteral("s%1").arg(k)), QStringLiteral("s"), &error);
        if (!counter || !identity) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        sides.push_back(
            std::make_unique<TStationSide>(k, TStationSide::TSaved{}, QStringLiteral("b00d")));
        clients.push_back(std::make_unique<TLinkClient>(
            *identity, counter->certificate, QStringLiteral("127.0.0.1"), port, *sides.back()));
        TLinkClient *client = clients.back().get();
        QObject::connect(client, &TLinkClient::Act, client, [k, client](TStationSide::Action a) {
            if (a == TStationSide::Action::Unlock)
                std::printf("unlock %d %lld\n", k, static_cast<long long>(SteadyMs()));
            // Stdout is a pipe here and so fully buffered; unflushed, the line would reach the
            // parent late. The time in it is taken before the write, so the pipe's delay does not
            // count.
            std::fflush(stdout);
            // Answers with true for Lock and false for the other actions; Show gets no answer.
            if (a != TStationSide::Action::Show)
                client->Report(a == TStationSide::Action::Lock);
        });
        client->Start();
    }
    return QCoreApplication::exec();
}

} // namespace

// One executable plays both parts: with "--agents FOLDER PORT" it is the child, otherwise the desk
// that prepares the identities, starts the child and measures.
int main(int argc, char *argv[])
{
    // No window: the desk's side asks no question here.
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--agents")
        return RunAgents(QString::fromLocal8Bit(argv[2]), quint16(QByteArray(argv[3]).toUInt()));

    // Declared before the process object, so on each return the child is ended before its folder
    // is removed.
    QTemporaryDir folder;
    QString error;
    Pairings::TMap stations;
    for (int k = 1; k <= Agents; ++k) {
        const QString dir = folder.filePath(QStringLiteral("s%1").arg(k));
        QDir().mkpath(dir);
        const auto identity = LinkIdentity::LoadOrCreate(dir, QStringLiteral("s"), &error);
        if (!identity) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The child opens the same folders, so its agents should present the very certificates
        // paired here.
        stations[k] = identity->certificate;
    }
    const QString desk = folder.filePath(QStringLiteral("desk"));
    QDir().mkpath(desk);
    if (!Pairings::Save(QDir(desk).filePath(Pairings::DefaultFile), stations)) {
        std::fprintf(stderr, "stations.pem not written\n");
        return 1;
    }
    GoodsCatalogue goods;
    goods.AddItem(QStringLiteral("Káva"), 25.0);
    TSettings settings;
    settings.Stanic = Agents;
    TAccounts accounts(Agents, goods, settings);
    // Held by pointer so that it can be destroyed halfway, for the reading without the link.
    auto link = std::make_unique<TStationLink>(
        accounts, settings, nullptr, [] { return true; }, [](const QString &) {});
    if (!link->Start(desk, 0, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    QProcess agents;
    std::map<int, int64_t> unlocked;
    QObject::connect(&agents, &QProcess::readyReadStandardOutput, [&] {
        // One signal may bring several lines, and an unfinished one stays buffered until its end
        // arrives. "unlock 7 123456" sets unlocked[7] to 123456.
        while (agents.canReadLine()) {
            const QList<QByteArray> words = agents.readLine().trimmed().split(' ');
            if (words.size() == 3 && words[0] == "unlock")
                unlocked[words[1].toInt()] = words[2].toLongLong();
        }
    });
    agents.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agents.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--agents"), folder.path(), QString::number(link->Server().Port())});
    const int64_t deadline = SteadyMs() + 60000;
    const auto linked = [&] {
        for (int k = 1; k <= Agents; ++k) {
            if (link->LinkMark(k) != TStationLinkState::Mark::Connected)
                return false;
        }
        return true;
    };
    while (!linked()) {
        if (SteadyMs() > deadline) {
            std::fprintf(stderr, "the agents did not all connect\n");
            return 1;
        }
        Spin(100);
    }
    // Lets the work of connecting die down before the idle reading.
    Spin(1000);
    const double idle = CpuPercent(MeasureMs);

    std::map<int, int64_t> started;
    for (int k = 1; k <= Agents; ++k) {
        // Stamped before the call, so the latency includes the desk's own work in starting the
        // session.
        started[k] = SteadyMs();
        accounts.Station(k).StartSession();
        // One "Spustit" at a time, as a cashier presses them.
        Spin(20);
    }
    // Gives up 90 s after the child's start at the latest; stations still missing are caught by
    // the count below.
    while (int(unlocked.size()) < Agents && SteadyMs() < deadline + 30000)
        Spin(50);
    const double sessions = CpuPercent(MeasureMs);
    // The sessions stay open in the accounts, so the next reading is their cost alone, and the
    // difference is the link's share.
    link.reset();
    const double withoutLink = CpuPercent(MeasureMs);

    std::vector<int64_t> latencies;
    for (const auto &[k, at] : unlocked)
        latencies.push_back(at - started[k]);
    std::sort(latencies.begin(), latencies.end());
    // The agents' event loop has no end of its own.
    agents.kill();
    agents.waitForFinished();
    // Also makes sure that the list is not empty before its median and last element are read.
    if (latencies.size() != size_t(Agents)) {
        std::fprintf(stderr, "only %zu of %d agents were unlocked\n", latencies.size(), Agents);
        return 1;
    }
    std::printf("desk CPU, %d idle links:                %.3f %% of one core (target < 0.5 %%)\n",
                Agents, idle);
    std::printf("desk CPU, %d open sessions, with links: %.3f %%, without: %.3f %%, extra %.3f %% "
                "(target < 0.5 %%)\n",
                Agents, sessions, withoutLink, sessions - withoutLink);
    // With 64 values the median is element 32, the upper of the middle two.
    std::printf(
        "Spustit to the agent's unlock: median %lld ms, slowest %lld ms (target < 100 ms)\n",
        static_cast<long long>(latencies[latencies.size() / 2]),
        static_cast<long long>(latencies.back()));
    return 0;
}
