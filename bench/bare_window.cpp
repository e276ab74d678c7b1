// The yardstick of the start-up benchmark: the least a Qt program does to show a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.resize(880, 600);
    window.show();
    return app.exec();
}
