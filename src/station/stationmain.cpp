// velmorin-station: the station's small window in the customer's desktop session.
#include "platform/core/programcommandline.h"
#include "station/stationwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before the application object: the help and a refusal need no display.
    TProgramCommandLine commandLine(QStringLiteral("velmorin-station"),
                                    QStringLiteral("Okno stanice kavárny Velmorin."));
    const QCommandLineOption socket(QStringLiteral("socket"),
                                    QStringLiteral("Soket agenta stanice (%1, když není zadán).")
                                        .arg(TStationWindow::DefaultSocket),
                                    QStringLiteral("cesta"), TStationWindow::DefaultSocket);
    commandLine.AddOptions({socket});
    if (const std::optional<int> status = commandLine.Parse(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmorin-station"));
    TStationWindow window(commandLine.Value(socket));
    window.show();
    return QApplication::exec();
}
