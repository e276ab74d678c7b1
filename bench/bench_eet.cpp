#include "core/eet/eetjournal.h"
#include "eet/eetcertificate.h"
#include "eet/eetservicefixture.h"
#include "ui/eet/eetdesk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

// Settlements with EET on against a local test service that answers at once: the interface
// thread's longest stall while the sender signs and sends (target under 16 ms), and the time
// from handing a paid sale over to its POK (target under 100 ms).
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Sales = 50;

    EetServiceFixture service;
    if (!service.makeCertificates() || !service.start({QStringLiteral("--no-verify")})) {
        std::fprintf(stderr, "bench_eet: the test service did not start\n");
        return 1;
    }
    QTemporaryDir folder;
    const QByteArray p12 = [&] {
        QFile file(service.path(QStringLiteral("till.p12")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (!ImportEetCertificate(p12, EetServiceFixture::Password, folder.path()).ok())
        return 1;
    TEetSettings settings;
    settings.Zapnuto = true;
    settings.DIC = EetServiceFixture::Eic;
    settings.Provozovna = QStringLiteral("11");
    settings.Adresa = service.address();
    settings.CA = service.caFile();
    TEetDesk desk(folder.path(), settings);

    // The longest gap between two turns of the interface thread's event loop.
    qint64 longestStall = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });

    std::vector<double> latencies;
    QElapsedTimer sale;
    QString key;
    int next = 0;
    qint64 longestRegister = 0;
    const auto settle = [&] {
        key = QStringLiteral("2027-%1").arg(++next, 6, 10, QLatin1Char('0'));
        sale.start();
        QElapsedTimer call;
        call.start();
        desk.Register({key, QDateTime::currentDateTime(), 4150, {}, {}});
        longestRegister = std::max(longestRegister, call.nsecsElapsed());
    };
    QObject::connect(&desk, &TEetDesk::outcome, [&](const TEetOutcome &outcome) {
        if (outcome.key != key || outcome.status != TEetStatus::Confirmed)
            return;
        latencies.push_back(sale.nsecsElapsed() / 1e6);
        if (next < Sales)
            QTimer::singleShot(20, settle);
        else
            app.quit();
    });
    // A first sale loads the key and opens the libraries; it is not counted.
    QTimer::singleShot(0, [&] {
        tick.start();
        settle();
    });
    QTimer::singleShot(60000, &app, [&] { app.exit(1); });
    if (app.exec() != 0) {
        std::fprintf(stderr, "bench_eet: only %zu POKs came\n", latencies.size());
        return 1;
    }
    latencies.erase(latencies.begin());
    std::sort(latencies.begin(), latencies.end());
    std::printf("EET, %d sales: sale to POK median %.1f ms, worst %.1f ms (target < 100 ms); "
                "interface thread's longest stall %.1f ms (target < 16 ms), of it the journal's "
                "synced line %.1f ms\n",
                Sales - 1, latencies[latencies.size() / 2], latencies.back(), longestStall / 1e6,
                longestRegister / 1e6);
    return 0;
}
