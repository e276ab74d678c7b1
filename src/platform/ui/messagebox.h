#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through here, so that tests can answer them in advance.
class MessageBox
{
public:
    enum class Kind
    {
        Question,
        Message,
        Error,
        Refusal
    };
    struct Request
    {
        Kind kind;
        QString title;
        QString text;
        // The button that Enter answers; for a question, Yes or No.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    using Responder = std::function<QMessageBox::StandardButton(const Request &)>;

    // A question with Yes and No, the information icon and the asking window's caption as title.
    // A question whose Yes gives up money defaults to No: an Enter pressed by habit keeps it.
    static bool askYesNo(QWidget *parent, const QString &text,
                         QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
    // The same question without an event loop of its own: the box opens and this returns at once;
    // `answered` runs with the answer once the box is closed (false when the session ends
    // first), unless `context` is gone by then. For questions that a network event raises.
    static void askYesNoLater(QWidget *parent, const QString &text, QObject *context,
                              std::function<void(bool)> answered,
                              QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
    // A plain message titled with the application's title.
    static void message(QWidget *parent, const QString &text);
    // An error the user must know of (a file that cannot be read or written).
    static void error(QWidget *parent, const QString &text);
    // A refusal inside a dialog: the error icon and the dialog's caption as title.
    static void refuse(QWidget *parent, const QString &text);

    // Tests install a responder; while one is installed no box is shown.
    static void setResponder(Responder responder);

private:
    static QMessageBox::StandardButton show(QWidget *parent, const Request &request,
                                            QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons);
};
