#include "platform/ui/messagebox.h"

#include "platform/ui/dialogframe.h"
#include "platform/ui/sessionend.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>

namespace {

// QMessageBox with the program's fixed frame, wide enough for its whole title.
class Box : public QMessageBox
{
public:
    Box(QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QWidget *parent)
        : QMessageBox(icon, title, text, buttons, parent, FixedDialogFlags)
    {
        // The box takes its size from its layout when it is shown; a strut keeps the title whole.
        if (auto *grid = qobject_cast<QGridLayout *>(layout()))
            grid->addItem(new QSpacerItem(TitleWidth(title), 0, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        // Before the main window is on screen (start-up, or while it is being created) the box
        // would go where the window manager puts new windows: it goes to the screen's centre.
        // Here its size is known and it is not mapped yet.
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible())
            CentreOnScreen(this);
    }
};

MessageBox::Responder &responder()
{
    static MessageBox::Responder instance;
    return instance;
}

QString captionOf(QWidget *parent)
{
    const QWidget *window = parent ? parent->window() : nullptr;
    return window && !window->windowTitle().isEmpty() ? window->windowTitle()
                                                      : QApplication::applicationDisplayName();
}

} // namespace

void MessageBox::setResponder(Responder value)
{
    responder() = std::move(value);
}

QMessageBox::StandardButton MessageBox::show(QWidget *parent, const Request &request,
                                             QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons)
{
    // Nobody is there to answer while the session ends: unanswered, and an error only logged.
    if (SessionEnd::ending()) {
        if (request.kind == Kind::Error)
            qWarning("%s", qUtf8Printable(request.text));
        return QMessageBox::NoButton;
    }
    QMessageBox::StandardButton answer;
    if (responder()) {
        answer = responder()(request);
    } else {
        Box box(icon, request.title, request.text, buttons, parent);
        if (request.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(request.defaultButton);
        answer = QMessageBox::StandardButton(box.exec());
    }
    // A box dismissed by the end of the session was not answered.
    return SessionEnd::ending() ? QMessageBox::NoButton : answer;
}

bool MessageBox::askYesNo(QWidget *parent, const QString &text,
                          QMessageBox::StandardButton defaultButton)
{
    const Request request{Kind::Question, captionOf(parent), text, defaultButton};
    return show(parent, request, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void MessageBox::askYesNoLater(QWidget *parent, const QString &text, QObject *context,
                               std::function<void(bool)> answered,
                               QMessageBox::StandardButton defaultButton)
{
    const Request request{Kind::Question, captionOf(parent), text, defaultButton};
    if (SessionEnd::ending() || responder()) {
        // Answered on the next turn of the loop, never inside the caller.
        QTimer::singleShot(0, context, [request, answered = std::move(answered)] {
            answered(!SessionEnd::ending() && responder() &&
                     responder()(request) == QMessageBox::Yes);
        });
        return;
    }
    auto *box = new Box(QMessageBox::Information, request.title, request.text,
                        QMessageBox::Yes | QMessageBox::No, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(defaultButton);
    QObject::connect(box, &QMessageBox::finished, context,
                     [answered = std::move(answered)](int result) {
                         answered(!SessionEnd::ending() && result == QMessageBox::Yes);
                     });
    // Its owner gone first takes the box with it; a context gone first leaves it unanswered.
    QObject::connect(context, &QObject::destroyed, box, [box] {
        QObject::disconnect(box, &QMessageBox::finished, nullptr, nullptr);
        box->close();
    });
    box->open();
}

void MessageBox::message(QWidget *parent, const QString &text)
{
    show(parent, {Kind::Message, QApplication::applicationDisplayName(), text}, QMessageBox::NoIcon,
         QMessageBox::Ok);
}

void MessageBox::error(QWidget *parent, const QString &text)
{
    show(parent, {Kind::Error, QApplication::applicationDisplayName(), text}, QMessageBox::Critical,
         QMessageBox::Ok);
}

void MessageBox::refuse(QWidget *parent, const QString &text)
{
    show(parent, {Kind::Refusal, captionOf(parent), text}, QMessageBox::Critical, QMessageBox::Ok);
}
