#pragma once

#include <QString>

#include <functional>
#include <utility>

class QWidget;

// What the error dialog shows of one exception.
struct ExceptionReport
{
    QString typeName; // the exception's type, demangled
    QString message;  // what() of a std::exception
    QString details;  // type, address, back-trace from where it was thrown, system, modules
};

// Shows an exception that escaped one of our handlers in a dialog "<title> - application error"
// with a Details report that Ctrl+C copies; the program then goes on.
class ExceptionReporter
{
public:
    using Responder = std::function<void(const ExceptionReport &)>;

    // Call inside a catch block: reports the exception being handled.
    static void reportCurrent(QWidget *parent = nullptr);
    // Call inside a catch block: the report of the exception being handled.
    static ExceptionReport currentReport();
    // The dialog itself, modal.
    static void showDialog(const ExceptionReport &report, QWidget *parent = nullptr);

    // Tests install a responder; while one is installed no dialog is shown.
    static void setResponder(Responder responder);
};

// Runs the body of a handler; an exception escaping it is reported and the program goes on.
// True when the body ran to its end.
template <class F>
bool Guarded(F &&body)
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        ExceptionReporter::reportCurrent();
        return false;
    }
}
