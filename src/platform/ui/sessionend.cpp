#include "platform/ui/sessionend.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace {

bool sessionEnding = false;

// A dialog that comes up while the session ends goes again at once.
class LateDialogs : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && sessionEnding)
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

bool SessionEnd::ending()
{
    return sessionEnding;
}

void SessionEnd::begin()
{
    if (!sessionEnding) {
        static LateDialogs lateDialogs;
        qApp->installEventFilter(&lateDialogs);
    }
    sessionEnding = true;
    // Each dialog's own loop ends; the code after its exec() sees ending() and does not act.
    QList<QPointer<QDialog>> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialogs << dialog;
    for (const QPointer<QDialog> &dialog : dialogs)
        if (dialog && dialog->isVisible())
            dialog->reject();
}

void SessionEnd::reset()
{
    sessionEnding = false;
}
