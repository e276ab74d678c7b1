// The yardstick of the sessions benchmark: the least a Qt Widgets program does for the same job
// as the cash desk with every station open. 64 panels (caption, button, two labels) in a window
// of the given size, and 64 threads that wake every 200 ms and once a second set their panel's
// two label texts on the interface thread; a label repaints only when its text changes.
//   sessions_floor WIDTH HEIGHT
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int Stations = 64;

struct Panel
{
    QLabel *inet;
    QLabel *goods;
};

Panel makePanel(QWidget *parent, int station)
{
    auto *frame = new QFrame(parent);
    frame->setFixedSize(160, 80);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor(186, 228, 177));
    frame->setPalette(palette);
    auto *caption = new QLabel(QStringLiteral("PC %1").arg(station, 2, 10, QChar(u'0')), frame);
    caption->setGeometry(8, 6, 65, 24);
    auto *button = new QPushButton(QStringLiteral("Ukončit"), frame);
    button->setGeometry(75, 6, 75, 20);
    button->setFocusPolicy(Qt::NoFocus);
    auto *inet = new QLabel(frame);
    inet->setGeometry(8, 40, 150, 14);
    auto *goods = new QLabel(frame);
    goods->setGeometry(8, 55, 150, 14);
    return {inet, goods};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 1920;
    const int height = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1200;
    QWidget window;
    window.setWindowTitle(QStringLiteral("sessions_floor"));
    auto *grid = new QGridLayout(&window);
    const int columns = std::max(1, (width - 10) / 165);
    std::vector<Panel> panels;
    for (int i = 0; i < Stations; ++i) {
        panels.push_back(makePanel(&window, i + 1));
        grid->addWidget(panels.back().inet->parentWidget(), i / columns, i % columns);
    }
    window.resize(width, height);
    window.show();

    std::atomic<bool> stopping = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < Stations; ++i)
        threads.emplace_back([&, i] {
            const auto start = std::chrono::steady_clock::now();
            auto wake = start;
            for (int tick = 1; !stopping; ++tick) {
                wake += std::chrono::milliseconds(200);
                std::this_thread::sleep_until(wake);
                if (tick % 5)
                    continue;
                const auto seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(wake - start).count();
                QMetaObject::invokeMethod(&window, [&panels, i, seconds] {
                    panels[size_t(i)].inet->setText(
                        QStringLiteral("Internet: 0:%1 (%2,00 Kč)").arg(seconds).arg(seconds / 60));
                    panels[size_t(i)].goods->setText(QStringLiteral("Zboží: 10,00 Kč"));
                });
            }
        });
    const int status = app.exec();
    stopping = true;
    for (std::thread &thread : threads)
        thread.join();
    return status;
}
