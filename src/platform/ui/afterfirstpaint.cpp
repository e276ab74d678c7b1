/*
 * Defers work until a widget has been painted once. A watcher filters the widget's events,
 * detaches at the first paint, queues the work to itself and is deleted after running it.
 */
#include "platform/ui/afterfirstpaint.h"

#include <QEvent>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject
{
public:
    // The widget is the parent and so owns the watcher; destroying it also discards a queued call.
    FirstPaintWatcher(QWidget &widget, std::function<void()> work)
        : QObject(&widget), m_work(std::move(work))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the paint is under way and reaches the screen first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_work();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // The event is passed on, so the widget still paints.
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void AfterFirstPaint(QWidget &widget, std::function<void()> work)
{
    new FirstPaintWatcher(widget, std::move(work));
}
