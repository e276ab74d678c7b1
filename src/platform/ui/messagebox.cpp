#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QWidget>

namespace {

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
    if (responder())
        return responder()(request);
    QMessageBox box(icon, request.title, request.text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

bool MessageBox::askYesNo(QWidget *parent, const QString &text)
{
    const Request request{Kind::Question, captionOf(parent), text};
    return show(parent, request, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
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
