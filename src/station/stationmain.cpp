// velmorin-station: the station's small window in the customer's desktop session.
#include "station/stationwindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

// Exit status 2 means bad arguments; after the help it is 0, otherwise the event loop's result.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmorin-station"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Okno stanice kavárny Velmorin"));
    parser.addHelpOption();
    const QCommandLineOption socket(QStringLiteral("socket"),
                                    QStringLiteral("Soket agenta stanice."), QStringLiteral("PATH"),
                                    TStationWindow::DefaultSocket);
    parser.addOption(socket);
    // parse() only reports, where process() would print and exit by itself with its own status.
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    // The parser collects stray arguments without an error, so they are refused here.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "Neznámý argument: %s\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    // showHelp() ends the program, so no window is created.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);

    // The constructor already starts connecting; the answers are handled once exec() runs.
    TStationWindow window(parser.value(socket));
    window.show();
    return QApplication::exec();
}
