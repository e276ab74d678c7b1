// The yardstick of the start-up benchmark: the least a Qt program does to show a window of a
// given size with one line of text in the application's font.
//   bare_window WIDTH HEIGHT
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 880;
    const int height = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 600;
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Přihlášení uživatele"), &window));
    window.setFixedSize(width, height);
    window.show();
    return app.exec();
}
